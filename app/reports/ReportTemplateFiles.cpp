// Generating the built-in report templates into the template library.
#include "reports/ReportTemplateFiles.h"

#include "foundation/SettingIni.h"
#include "reports/ReportEditor.h"

#include <QDir>
#include <QFileInfo>

namespace ReportTemplateFiles {

// Names the library folder and its two generated documents, and creates whichever of them is
// missing by building it in a temporary ReportEditor and saving it. The path functions only join
// strings and touch no disk. generateBuiltins works on the folder it is given, which need not be
// the one folder returns.
QString folder()
{
    return SettingIni::dataFolder() + QStringLiteral("/templates");
}

QString simplePath(const QString &folder)
{
    return folder + QStringLiteral("/report_template_simple.rpt");
}

QString specialtyPath(const QString &folder)
{
    return folder + QStringLiteral("/report_template_specialty.rpt");
}

void generateBuiltins(const QString &folder)
{
    QDir().mkpath(folder);
    const QString specialty = specialtyPath(folder);
    // Each file is checked by itself, so a deleted one comes back while the other keeps the user's
    // edits.
    if (!QFileInfo::exists(specialty)) {
        ReportEditor editor;
        editor.buildSpecialtyTemplate();
        if (!editor.saveReport(specialty))
            qWarning() << "Failed to generate default rpt template:" << specialty;
    }
    const QString simple = simplePath(folder);
    if (!QFileInfo::exists(simple)) {
        ReportEditor editor;
        editor.buildSimpleTemplate();
        if (!editor.saveReport(simple))
            qWarning() << "Failed to generate simple rpt template:" << simple;
    }
}

} // namespace ReportTemplateFiles
