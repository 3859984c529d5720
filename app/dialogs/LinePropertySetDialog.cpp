// LinePropertySetDialog: the placeholder's window.
#include "dialogs/LinePropertySetDialog.h"

LinePropertySetDialog::LinePropertySetDialog(QWidget *parent) : QDialog(parent)
{
    setModal(true);
}
