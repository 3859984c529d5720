// ReportFiles: how the report page writes files the user owns: into a
// temporary file beside the target, renamed over it only on success, with
// the permissions the user's umask allows.
#pragma once

#include <QString>

namespace ReportFiles {

// 0666 less the process umask.
int userFileMode();
// Gives path the mode of a new file of the user.
bool applyUserMode(const QString &path);
// A path beside target that does not exist yet (same folder, same suffix,
// so that a half-written file is never mistaken for the result).
QString temporaryPathBeside(const QString &target);
// Renames temp over target in one step (the old target stays until then).
bool replaceFile(const QString &temp, const QString &target, QString *error);
// Copies source to a new temporary file beside target; "" on failure.
QString copyToTemporary(const QString &source, const QString &target, QString *error);

} // namespace ReportFiles
