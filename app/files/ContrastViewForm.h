// ContrastViewForm: the comparison page (a live picture beside a still).
// This is its interface towards the main window; the view arrives with the
// image-files subsystem.
#pragma once

#include <QString>
#include <QWidget>

#include <vector>

#include "frame/HistogramInfo.h"
#include "frame/VideoFrame.h"

class ContrastViewForm : public QWidget
{
    Q_OBJECT

public:
    explicit ContrastViewForm(QWidget *parent = nullptr);

Q_SIGNALS:
    void signalStartGetVideoFrame();
    void signalSnapImage();
    void signalOpenImage(QString path);

public Q_SLOTS:
    void onRecvPrevFrame(VideoFrame frame, int index);
    void onSetBlackBalanceRedValue(int value, int max);
    void onSetBlackBalanceGreenValue(int value, int max);
    void onSetBlackBalanceBlueValue(int value, int max);
    void onSetNegativeStatus(bool enable);
    void onSetHistogramStatus(bool enable);
    void onSetHistogramBoundaries(std::vector<HistogramBoundaryInfo> boundaries, int max);
    void onSetFFCStatus(bool enable);
    void onSetFFCAverageFrame(VideoFrame frame);
    void onSetDye(bool enable, int red, int green, int blue, int alpha);
};
