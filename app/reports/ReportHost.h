// ReportHost: what the report page needs of the window that shows it: the
// capture thread of the open camera, the tab widget and the view of the
// current tab. The main window implements it; the page never includes the
// main window.
#pragma once

#include <QSharedPointer>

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
};
