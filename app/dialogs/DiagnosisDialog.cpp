// The diagnosis table window, as far as the title bar needs it.
#include "dialogs/DiagnosisDialog.h"

#include "foundation/TranslationManager.h"

DiagnosisDialog::DiagnosisDialog(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("DiagnosisDialog"));
    setWindowTitle(TranslationManager::instance()->translate(QStringLiteral("id_diagnosis")));
}

#include "moc_DiagnosisDialog.cpp"
