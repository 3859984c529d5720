// ReportHost: what the report page needs of the window that shows it: the
// capture thread of the open camera, the tab widget, the view of the
// current tab and the report-editor tabs. The main window implements it;
// the page never includes the main window.
#pragma once

#include <QSharedPointer>
#include <QString>

class CameraPlayThread;
class QTabWidget;
class VideoWidget;

class ReportHost
{
public:
    virtual ~ReportHost() = default;

    virtual QSharedPointer<CameraPlayThread> cameraPlayThread() const = 0;
    virtual QTabWidget *videoTabWidget() const = 0;
    virtual VideoWidget *currentVideoWidget() const = 0;
    // Activates the editor tab of path, or opens one.
    virtual void openReportEditorTab(const QString &path) = 0;
    // Removes the last editor tab of path, if any.
    virtual void closeReportEditorTab(const QString &path) = 0;
};
