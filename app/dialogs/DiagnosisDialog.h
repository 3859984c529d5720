// DiagnosisDialog: the diagnosis table window. The title bar runs it modally; its content
// arrives with the preferences, diagnosis and about dialogs.
#pragma once

#include <QDialog>

class DiagnosisDialog : public QDialog
{
    Q_OBJECT

public:
    explicit DiagnosisDialog(QWidget *parent = nullptr);
};
