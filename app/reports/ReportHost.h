// ReportHost: what the report page needs of the window that shows it: the
// capture thread of the open camera, the tab widget and the view of the
// current tab, and the report-editor tabs it opens and closes. The main window implements it; the page never includes the
// main window.
#pragma once

#include <QSharedPointer>

class CameraPlayThread;
class QString;
class QTabWidget;
class VideoWidget;

class ReportHost
{
public:
    virtual ~ReportHost() = default;

    virtual QSharedPointer<CameraPlayThread> cameraPlayThread() const = 0;
    virtual QTabWidget *videoTabWidget() const = 0;
    virtual VideoWidget *currentVideoWidget() const = 0;
    // Activates the report-editor tab of path, else opens one and makes it current.
    virtual void openReportEditorTab(const QString &path) = 0;
    // Removes and deletes the last report-editor tab of path, if any.
    virtual void closeReportEditorTab(const QString &path) = 0;
};
