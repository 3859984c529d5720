// Names of the messages exchanged between the program and its plug-ins
// through IPlugin::handleMessage and the plug-in's sendMessage signal.
// A message matches only by exact, case-sensitive name.
#pragma once

#include <QString>

namespace PluginMessageNames {
namespace {
const QString getCurrentUser = QStringLiteral("getCurrentUser");
const QString getCurrentUserRole = QStringLiteral("getCurrentUserRole");
const QString isLoggedIn = QStringLiteral("isLoggedIn");
const QString logout = QStringLiteral("logout");
const QString showLogin = QStringLiteral("showLogin");
const QString hasPermission = QStringLiteral("hasPermission");
const QString showUserSettings = QStringLiteral("showUserSettings");
const QString userLogin = QStringLiteral("userLogin");
const QString uiPermissionsChanged = QStringLiteral("uiPermissionsChanged");
const QString getUiPermissions = QStringLiteral("getUiPermissions");
const QString userOperation = QStringLiteral("userOperation");
const QString userPhoto = QStringLiteral("userPhoto");
const QString userLoggedOut = QStringLiteral("userLoggedOut");
const QString languageChanged = QStringLiteral("languageChanged");
const QString themeChanged = QStringLiteral("themeChanged");
} // namespace
} // namespace PluginMessageNames
