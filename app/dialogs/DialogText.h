// Texts and warnings of the dialogs built in code, in the loaded language.
#pragma once

#include <QMessageBox>
#include <QString>

#include "foundation/TranslationManager.h"

namespace DialogText {

inline QString tr_(const char *id)
{
    return TranslationManager::instance()->translate(QLatin1String(id));
}

// A modal warning with one OK button.
inline void warn(const char *id)
{
    QMessageBox box(QMessageBox::Warning, tr_("id_warning"), tr_(id), QMessageBox::NoButton);
    box.addButton(tr_("id_ok"), QMessageBox::AcceptRole);
    box.exec();
}

} // namespace DialogText
