// The grid-line dialog as far as the annotation page needs it.
#include "dialogs/GridlinesSetDialog.h"

GridlinesSetDialog::GridlinesSetDialog(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("GridlinesSetDialog"));
}

void GridlinesSetDialog::initControls() {}

#include "moc_GridlinesSetDialog.cpp"
