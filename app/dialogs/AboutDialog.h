// AboutDialog: the about box. The title bar runs it modally; its content
// arrives with the preferences, diagnosis and about dialogs.
#pragma once

#include <QDialog>

class AboutDialog : public QDialog
{
    Q_OBJECT

public:
    explicit AboutDialog(QWidget *parent = nullptr);
};
