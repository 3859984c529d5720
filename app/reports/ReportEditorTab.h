// ReportEditorTab: the main-window tab that shows one report as a white A4
// page (the ReportEditor, 595 x 842 units) in a graphics scene, scaled to
// the tab's width and scrolled vertically. Carries the dynamic property
// "kt_tab_kind" = "report_editor"; the main window adds "kt_template_path".
#pragma once

#include <QString>
#include <QWidget>

class QGraphicsProxyWidget;
class QGraphicsScene;
class QGraphicsView;
class ReportEditor;

class ReportEditorTab : public QWidget
{
    Q_OBJECT

public:
    // Opens the report at filePath; an empty or missing path shows the
    // specialty template, a damaged file an empty page and one warning.
    explicit ReportEditorTab(const QString &filePath, QWidget *parent = nullptr);

    ReportEditor *editor() const { return m_editor; }
    QString filePath() const { return m_filePath; }
    QString templatePath() const { return m_filePath; }
    // After a Save As: the tab now stands for path.
    void setTemplatePath(const QString &path) { m_filePath = path; }
    double viewScale() const { return m_scale; }
    QGraphicsView *view() const { return m_view; }

    // The editor's modified flag, for the main window's tab title and prompt.
    bool isModified() const;
    void setModified(bool modified);
    // Writes the report to path (atomically); true on success.
    bool saveReport(const QString &path);
    // Why the last save failed (the system's reason).
    QString saveError() const;
    // Reads the tab's file again, or the specialty template when it is gone.
    void reloadTemplate();
    // Gives the keyboard focus, through view and proxy, to the editor.
    void focusEditor();

Q_SIGNALS:
    void signalModifiedChanged(bool modified);

protected:
    void focusInEvent(QFocusEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void setupPage();
    void fitPageToWidth();
    void loadFile();

    ReportEditor *m_editor = nullptr;
    QGraphicsView *m_view = nullptr;
    QGraphicsScene *m_scene = nullptr;
    QGraphicsProxyWidget *m_proxy = nullptr;
    QString m_filePath;
    double m_scale = -1;
};
