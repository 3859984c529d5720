// The processing page's interface towards the main window.
#include "processing/CapturePage.h"

#include "video/CameraPlayThread.h"

#include <QtDebug>

CapturePage::CapturePage(QWidget *parent)
    : QWidget(parent)
{
}

void CapturePage::setWorkThread(QSharedPointer<QThread> thread)
{
    if (!thread) {
        qWarning("CapturePage set work thread failed!");
        return;
    }
    m_workThread = thread;
}

void CapturePage::updateFunctionTabs() {}
void CapturePage::updateTranslations() {}
void CapturePage::connectToPlayThread(QSharedPointer<CameraPlayThread>) {}
void CapturePage::setLiveModesEnabled(bool, bool, bool) {}
void CapturePage::applyFunctionTabOptions(const QMap<int, QVariant> &) {}
void CapturePage::setCellLength(double) {}
void CapturePage::onStopStitch() {}
void CapturePage::onStopFusion() {}
void CapturePage::onStopColorComposite() {}
void CapturePage::onStopCount() {}
void CapturePage::onResolutionChanged(CameraResolution) {}
void CapturePage::onRecvColorCompositeImages(QMap<QString, QPixmap>) {}
void CapturePage::onRecvStaticStitchImages(QMap<QString, QPixmap>) {}
void CapturePage::onRecvStaticFusionImages(QMap<QString, QPixmap>) {}
void CapturePage::onRecvCountImages(QMap<QString, QPixmap>) {}
void CapturePage::onRecvFocusValue(int) {}
void CapturePage::onSetPrevVideoBlackBalanceR(int, int) {}
void CapturePage::onSetPrevVideoBlackBalanceG(int, int) {}
void CapturePage::onSetPrevVideoBlackBalanceB(int, int) {}
void CapturePage::onSetPrevVideoNegative(bool) {}
void CapturePage::onSetPrevVideoFFCStatus(bool) {}
void CapturePage::onSetPrevVideoFFCAverageFrame(VideoFrame) {}
void CapturePage::onSetPrevVideoHistogramStatus(bool) {}
void CapturePage::setPrevVideoHistogramBoundaries(std::vector<HistogramBoundaryInfo>, int) {}
void CapturePage::onSetPrevVideoDye(bool, int, int, int, int) {}
void CapturePage::onRecvVideoFrame(VideoFrame) {}

#include "moc_CapturePage.cpp"
