// The about box, as far as the title bar needs it.
#include "dialogs/AboutDialog.h"

#include "foundation/TranslationManager.h"

AboutDialog::AboutDialog(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("AboutDialog"));
    setWindowTitle(TranslationManager::instance()->translate(QStringLiteral("id_about")));
}

#include "moc_AboutDialog.cpp"
