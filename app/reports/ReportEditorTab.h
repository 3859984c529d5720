// ReportEditorTab: a tab page that edits one report template. This is the
// interface the main window's tabs use (template path, modified flag, save);
// the editor itself arrives with the report editor.
#pragma once

#include <QString>
#include <QWidget>

class ReportEditorTab : public QWidget
{
    Q_OBJECT

public:
    explicit ReportEditorTab(const QString &templatePath, QWidget *parent = nullptr);

    QString templatePath() const { return m_templatePath; }
    bool isModified() const { return m_modified; }
    void setModified(bool modified);
    // Writes the template to path; true on success.
    bool saveReport(const QString &path);
    // Gives the keyboard focus to the editor.
    void focusEditor();

Q_SIGNALS:
    void signalModifiedChanged(bool modified);

private:
    QString m_templatePath;
    bool m_modified = false;
};
