// CapturePage: the acquisition and image processing page of the main window
// (object name "capturePage_widget"). This is the page's interface the main
// window wires (engine results, image requests, stop requests, the work
// thread); the function tabs and engines' controls arrive with the page.
#pragma once

#include <QImage>
#include <QMap>
#include <QPixmap>
#include <QRect>
#include <QSharedPointer>
#include <QString>
#include <QThread>
#include <QWidget>

#include <vector>

#include "camera/CameraResolution.h"
#include "frame/HistogramInfo.h"
#include "frame/VideoFrame.h"

class CameraPlayThread;

class CapturePage : public QWidget
{
    Q_OBJECT

public:
    explicit CapturePage(QWidget *parent = nullptr);

    // Keeps the shared work thread, on which the page's engines run.
    void setWorkThread(QSharedPointer<QThread> thread);
    QSharedPointer<QThread> workThread() const { return m_workThread; }
    void updateFunctionTabs();
    void updateTranslations();
    void connectToPlayThread(QSharedPointer<CameraPlayThread> thread);
    void setLiveModesEnabled(bool stitching, bool fusion, bool colorComposite);
    void applyFunctionTabOptions(const QMap<int, QVariant> &options);
    void setCellLength(double length);

Q_SIGNALS:
    void showStitchDstImg(QImage image, QRect rect, bool globalRefresh, bool newWindow);
    void stitchEnd();
    void showStitchCurRect(QRect rect, QColor color);
    void showStitchRefRect(QRect rect, QColor color);
    void showFusionDstPix(QPixmap pixmap, bool newWindow);
    void fusionEnd();
    void showColorCompositeDstPix(QPixmap pixmap, bool newWindow);
    void showCountDstPix(QPixmap pixmap, bool newWindow);
    void setModeForStitch(bool start);
    void getColorCompositeImages();
    void signalGetCellLength(bool checked);
    void getStaticStitchImages();
    void getStaticFusionImages();
    void getCountImages();
    void countImageSelected(QString path);
    void setFocusRegionAndGetValue();
    void changeFocusValue(int value);
    void changeFocusMode(int mode);
    void setDye(bool enable, int red, int green, int blue, int alpha);
    void getVideoFrame();

public Q_SLOTS:
    void onStopStitch();
    void onStopFusion();
    void onStopColorComposite();
    void onStopCount();
    void onResolutionChanged(CameraResolution resolution);
    void onRecvColorCompositeImages(QMap<QString, QPixmap> images);
    void onRecvStaticStitchImages(QMap<QString, QPixmap> images);
    void onRecvStaticFusionImages(QMap<QString, QPixmap> images);
    void onRecvCountImages(QMap<QString, QPixmap> images);
    void onRecvFocusValue(int value);
    void onSetPrevVideoBlackBalanceR(int value, int max);
    void onSetPrevVideoBlackBalanceG(int value, int max);
    void onSetPrevVideoBlackBalanceB(int value, int max);
    void onSetPrevVideoNegative(bool enable);
    void onSetPrevVideoFFCStatus(bool enable);
    void onSetPrevVideoFFCAverageFrame(VideoFrame frame);
    void onSetPrevVideoHistogramStatus(bool enable);
    void setPrevVideoHistogramBoundaries(std::vector<HistogramBoundaryInfo> boundaries, int max);
    void onSetPrevVideoDye(bool enable, int red, int green, int blue, int alpha);
    void onRecvVideoFrame(VideoFrame frame);

private:
    QSharedPointer<QThread> m_workThread;
};
