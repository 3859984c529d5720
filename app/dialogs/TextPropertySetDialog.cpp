// The TextPropertySetDialog as far as the annotation page needs it.
#include "dialogs/TextPropertySetDialog.h"

TextPropertySetDialog::TextPropertySetDialog(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("TextPropertySetDialog"));
}

#include "moc_TextPropertySetDialog.cpp"
