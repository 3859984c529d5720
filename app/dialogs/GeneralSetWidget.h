// GeneralSetWidget: the batch page of the measurement settings dialog. It
// edits a line colour and width, a text colour and size and the guide-line
// options, and the tools (by their property panel's class name) to which
// the dialog copies them on apply. The page only edits: it shows a drawing
// group map, reports every change without a value and hands back its eight
// values on request.
#pragma once

#include <QColor>
#include <QMap>
#include <QStringList>
#include <QVariant>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QSpinBox;
class QToolButton;

class GeneralSetWidget : public QWidget
{
    Q_OBJECT

public:
    explicit GeneralSetWidget(QWidget *parent = nullptr);
    ~GeneralSetWidget() override;

    // 669 to 673, 677, 678 and 679, read from the controls now.
    QMap<int, QVariant> collectDrawProperties();
    // Shows the map's values; a missing number shows its fallback.
    void loadDrawProperties(const QMap<int, QVariant> &properties);

    // The 32 tool panel class names in row order (the settings format of
    // "GeneralCheckedGraphics").

Q_SIGNALS:
    void signalDrawPropertyChange();

public Q_SLOTS:
    void on_lineColor_tBtn_clicked();
    void on_textColor_tBtn_clicked();
    void on_selectAll_checkBox_clicked(bool checked);
    void slotAllCheckBoxClicked(bool);

private:
    void setupForm();
    void retranslateTexts();
    static void showColour(QToolButton *button, const QColor &colour);

    QToolButton *m_lineColorButton = nullptr;
    QToolButton *m_textColorButton = nullptr;
    QSpinBox *m_lineWidth = nullptr;
    QSpinBox *m_textSize = nullptr;
    QComboBox *m_guideMode = nullptr;
    QCheckBox *m_referenceGuide = nullptr;
    QCheckBox *m_mergeGuide = nullptr;
    QCheckBox *m_selectAll = nullptr;
    QList<QCheckBox *> m_toolBoxes; // row order
    QColor m_lineColor;
    QColor m_textColor;
    QStringList m_checkedGraphics;
};
