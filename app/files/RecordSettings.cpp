// The recording settings dialog's interface towards the main window.
#include "files/RecordSettings.h"

RecordSettings::RecordSettings(QWidget *parent)
    : QDialog(parent)
{
}

void RecordSettings::retranslateTexts() {}

void RecordSettings::onChangeRecordRes(const QString &) {}

#include "moc_RecordSettings.cpp"
