// RecordSettings: the recording settings dialog (group "record"). This is
// the dialog's interface towards the main window; its controls arrive with
// the capture settings.
#pragma once

#include <QDialog>

class RecordSettings : public QDialog
{
    Q_OBJECT

public:
    explicit RecordSettings(QWidget *parent = nullptr);

    void retranslateTexts();
public Q_SLOTS:
    // Refreshes the resolution choice from a text such as 1920x1080.
    void onChangeRecordRes(const QString &text);
};
