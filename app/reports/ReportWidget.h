// ReportWidget: the report page of the main window (object name
// "reportPage_widget"). This is the page's interface towards the main
// window; templates and export arrive with the report page itself.
#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

class QToolButton;
class ReportEditorTab;
class ReportHost;

class ReportWidget : public QWidget
{
    Q_OBJECT

public:
    explicit ReportWidget(QWidget *parent = nullptr);

    // Keeps the main window whose tabs the page reports on.
    void setMainWindow(ReportHost *window);
    ReportHost *mainWindow() const;
    void updateTranslations();
    // The tab text (without a trailing "*") becomes the report's source name.
    void setCurrentTabName(const QString &text);
    QString currentTabName() const { return m_currentTabName; }

    // The main window's current tab when it is a report-editor tab.
    ReportEditorTab *currentReportTab() const;

public Q_SLOTS:
    void on_refresh_btn_clicked();
    // Opens the selected report template in its report-editor tab.
    void on_open_btn_clicked();
    // Output of the report in the current report-editor tab.
    void on_exportReportPdfDoc_tBtn_clicked();
    void on_Print_tBtn_clicked();
    void on_printPreview_tBtn_clicked();

private:
    ReportHost *m_mainWindow = nullptr;
    // Guards m_mainWindow: empty once that window is gone.
    QPointer<QObject> m_mainWindowObject;
    QString m_currentTabName;
    QString m_exportDir;
    QToolButton *m_openButton = nullptr;
    QToolButton *m_exportPdfButton = nullptr;
    QToolButton *m_printButton = nullptr;
    QToolButton *m_printPreviewButton = nullptr;
};
