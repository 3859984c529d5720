// The time-lapse settings dialog's interface towards the main window.
#include "files/BurstModeSettings.h"

BurstModeSettings::BurstModeSettings(QWidget *parent)
    : QDialog(parent)
{
}

void BurstModeSettings::retranslateTexts() {}


#include "moc_BurstModeSettings.cpp"
