// The MarkingSetDialog as far as the annotation page needs it.
#include "dialogs/MarkingSetDialog.h"

MarkingSetDialog::MarkingSetDialog(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("MarkingSetDialog"));
}

#include "moc_MarkingSetDialog.cpp"
