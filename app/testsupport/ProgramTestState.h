// Test helpers for tests that build the program's windows in their own
// process: the English texts and the program's data folder, as a start of
// the program has them, and every display option on (every control of the
// camera settings panel offered).
#pragma once

#include <QDir>
#include <QStandardPaths>
#include <QString>

#include "foundation/SettingIni.h"
#include "foundation/TranslationManager.h"

// False when the English texts cannot be loaded.
inline bool useEnglishTextsAndDataFolder()
{
    if (!TranslationManager::instance()->loadXml(QStringLiteral(":/Language/lang_en.xml")))
        return false;
    QDir().mkpath(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
    return true;
}

inline void offerEveryDisplayOption()
{
    for (int key = 2; key <= 42; ++key)
        SettingIni::instance()->setDisplayOptionProperty(DisplayOptionProperty(key), true);
}
