// TextPropertySetDialog: modal dialog for the text annotation's
// appearance. When accepted it has stored its values in the drawing
// settings itself; its controls arrive with the shape property dialogs.
#pragma once

#include <QDialog>

class TextPropertySetDialog : public QDialog
{
    Q_OBJECT

public:
    explicit TextPropertySetDialog(QWidget *parent = nullptr);
};
