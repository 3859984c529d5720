// The spreadsheet workbook of the batch export. It lies in the template
// folder beside the user's templates but is never listed among them.
// Included by the report page's source file.
#pragma once

#include <QString>

namespace {
const QString ReportTemplateFileName = QStringLiteral("report_template1.xlsx");
} // namespace
