// HotkeysPage: the preferences page of the eleven main-window shortcuts and
// the mouse-wheel function. Keys are captured by pressing them in a field;
// a key that two commands share is marked on both and may not be saved.
#pragma once

#include "dialogs/PreferencesPage.h"

#include <QStringList>

class QAction;
class QButtonGroup;
class QGroupBox;
class QPushButton;
class QRadioButton;
class QTableWidget;

class HotkeysPage : public PreferencesPage
{
    Q_OBJECT

public:
    explicit HotkeysPage(QWidget *parent = nullptr);

    void load() override;
    bool save() override;
    void retranslateTexts() override;
    Watched watched() const override;

    QStringList hotkeyHeaderLabels() const;
    QStringList hotkeyCommandNames() const;
    void setHotkeyTexts(const QStringList &texts);
    QStringList hotkeyTexts() const;
    // Shows the shared-key marker on every field whose key another field
    // has too; true when there is one.
    bool checkSharedHotkeys();
    QLineEdit *keyField(int row) const { return m_fields.value(row); }
    bool isSharedMarkerShown(int row) const;

    // The mouse-wheel buttons a camera record shows or hides.
    void setWheelChoicesShown(bool focus, bool zoom);
    void selectZoomVideoWindow();

    bool eventFilter(QObject *watched, QEvent *event) override;

public Q_SLOTS:
    void on_hotkeyReset_btn_clicked();

private:
    void initHotkeyTable();

    QGroupBox *m_wheelGroup = nullptr;
    QGroupBox *m_keysGroup = nullptr;
    QRadioButton *m_none = nullptr;
    QRadioButton *m_adjustFocus = nullptr;
    QRadioButton *m_adjustZoom = nullptr;
    QRadioButton *m_zoomWindow = nullptr;
    QTableWidget *m_table = nullptr;
    QPushButton *m_reset = nullptr;
    QList<QLineEdit *> m_fields;
    QList<QAction *> m_markers;
};
