// The photo settings dialog's interface towards the main window.
#include "files/PhotoSettings.h"

PhotoSettings::PhotoSettings(QWidget *parent)
    : QDialog(parent)
{
}

void PhotoSettings::retranslateTexts() {}

void PhotoSettings::setLiveOptionsVisible(bool visible) { m_liveOptionsVisible = visible; }

#include "moc_PhotoSettings.cpp"
