// The report-editor tab's interface towards the main window.
#include "reports/ReportEditorTab.h"

ReportEditorTab::ReportEditorTab(const QString &templatePath, QWidget *parent)
    : QWidget(parent)
    , m_templatePath(templatePath)
{
    setFocusPolicy(Qt::StrongFocus);
}

void ReportEditorTab::setModified(bool modified)
{
    if (m_modified == modified)
        return;
    m_modified = modified;
    Q_EMIT signalModifiedChanged(modified);
}

bool ReportEditorTab::saveReport(const QString &)
{
    // No editor content yet: nothing can be written.
    return false;
}

void ReportEditorTab::focusEditor() { setFocus(); }

#include "moc_ReportEditorTab.cpp"
