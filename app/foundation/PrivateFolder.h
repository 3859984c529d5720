// PrivateFolder: the program's data folder holds the user's settings,
// calibrations, logs and the audit database: it is the user's alone.
#pragma once

#include <QString>

namespace PrivateFolder {

// Creates the folder (and its parents) with the owner's rights only
// (0700), or takes wider rights away from an existing one. False, with a
// log line, when it cannot be made so.
bool ensure(const QString &path);

} // namespace PrivateFolder
