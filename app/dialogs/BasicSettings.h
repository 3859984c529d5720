// BasicSettings: the preferences dialog (appearance, page edit, hot keys,
// watermark, miscellaneous). This is the dialog's interface towards the
// main window: its page list, its signals and the page-edit switch; the
// pages' controls arrive with the preferences subsystem.
#pragma once

#include <QDialog>

#include "camera/CameraInfo.h"

class QListWidget;

class BasicSettings : public QDialog
{
    Q_OBJECT

public:
    explicit BasicSettings(QWidget *parent = nullptr);

    void showPageEditOptions();
    void hidePageEditOptions();
    bool pageEditOptionsVisible() const { return m_pageEditVisible; }
    // Reloads the page-edit options from the display options in force.
    void loadPageEditSettings();
    void loadWatermarkSettings();
    void retranslateTexts();
    // The list of pages; the watermark page is row 3.
    QListWidget *pageList() const { return m_pageList; }

public Q_SLOTS:
    void onRecvCameraAllInfo(CameraInfo info);

Q_SIGNALS:
    void appearanceSettingsChanged();
    void pageEditSettingsChanged();
    void hotkeySettingsChanged();
    void watermarkSettingsChanged();
    void needRestartToTakeEffect();

private:
    QListWidget *m_pageList = nullptr;
    bool m_pageEditVisible = true;
};
