// BurstModeSettings: the time-lapse settings dialog (group "burst_mode").
// This is the dialog's interface towards the main window; its controls
// arrive with the capture settings.
#pragma once

#include <QDialog>

class BurstModeSettings : public QDialog
{
    Q_OBJECT

public:
    explicit BurstModeSettings(QWidget *parent = nullptr);

    void retranslateTexts();

};
