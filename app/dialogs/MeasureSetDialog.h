// MeasureSetDialog: the measurement settings dialog. 34 pages edit the
// drawing group: the batch page, the other settings page and one property
// panel per measuring tool. Nothing is written while the operator edits:
// the dialog keeps the group as saved (what the store holds) and pending
// (saved plus the pages' unapplied edits); apply is enabled while the two
// differ and writes the pending map. Cancel and close revert every page to
// the store; closing with unapplied edits asks first.
// Implementation: MeasureSetDialog.cpp (form, pages, texts),
// MeasureSetDialogApply.cpp (change tracking, apply, cancel, close, show).
#pragma once

#include <QDialog>
#include <QList>
#include <QMap>
#include <QVariant>

#include <array>

class DrawSetWidget;
class GeneralSetWidget;
class OtherSetWidget;
class QButtonGroup;
class QPushButton;
class QStackedWidget;
class QToolButton;

class MeasureSetDialog : public QDialog
{
    Q_OBJECT

public:
    static constexpr int ToolPageCount = 32;

    explicit MeasureSetDialog(QWidget *parent = nullptr);
    ~MeasureSetDialog() override;

    void retranslateTexts();

    GeneralSetWidget *generalPage() const { return m_generalPage; }
    const QList<DrawSetWidget *> &toolPanels() const { return m_drawSetWidgets; }
    QStackedWidget *stack() const { return m_stack; }
    QMap<int, QVariant> savedProperties() const { return m_savedProperties; }

Q_SIGNALS:
    // The pending values are in the store.
    void signalDrawChange();

public Q_SLOTS:
    void onDrawPropertyChange();
    void on_apply_btn_clicked();
    void on_cancel_btn_clicked();
    void on_commonSet_btn_clicked();
    void on_generalSet_btn_clicked();

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void setupForm();
    void createDrawSetWidgets();
    void showToolPage(int page);
    void mergeProperties(const QMap<int, QVariant> &map);
    void updateApplyButton();
    void applyGeneralSettings(DrawSetWidget *panel, const QMap<int, QVariant> &general);
    void revertToStore();
    void connectPages(bool on);

    GeneralSetWidget *m_generalPage = nullptr;
    OtherSetWidget *m_otherPage = nullptr;
    QStackedWidget *m_stack = nullptr;
    QButtonGroup *m_buttonGroup = nullptr;
    QPushButton *m_applyButton = nullptr;
    QPushButton *m_cancelButton = nullptr;
    QList<QToolButton *> m_toolButtons; // list positions 3 to 34
    QList<DrawSetWidget *> m_drawSetWidgets;
    std::array<DrawSetWidget *, ToolPageCount> m_toolPanels{};
    QMap<int, QVariant> m_savedProperties;
    QMap<int, QVariant> m_pendingProperties;
};
