// The report documents of the template library: the folder "templates" in
// the user's data folder and the two built-in ".rpt" templates generated
// into it when missing (existing files are never overwritten).
#pragma once

#include <QString>

namespace ReportTemplateFiles {

// The template library folder below the data folder.
QString folder();
QString simplePath(const QString &folder);
QString specialtyPath(const QString &folder);
// Creates the folder when missing and writes each missing built-in report
// template; a template that cannot be written is logged and skipped.
void generateBuiltins(const QString &folder);

} // namespace ReportTemplateFiles
