// The plug-in's visible texts: a translation id looked up in the plug-in's
// own translation manager at the moment of use.
#pragma once

#include "foundation/TranslationManager.h"

#include <QString>

inline QString tbText(const char *id)
{
    return TranslationManager::instance()->translate(QString::fromLatin1(id));
}
