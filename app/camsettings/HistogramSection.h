// HistogramSection: the live histogram section of the camera settings panel.
// The plot shows the red, green and blue histograms the camera pipeline
// computes; one cursor pair and two spin boxes set the stretch bounds per
// channel ("RGB" sets all three). The panel owns it and hands it its slots;
// requests leave as the section's signals, which the panel passes on as its
// own.
#pragma once

#include <QObject>

#include <QList>

#include <vector>

#include "frame/HistogramInfo.h"

class CamSettingsForm;
class ECustomPlot;
class QSpinBox;
class QWidget;
struct CameraInfo;

class HistogramSection : public QObject
{
    Q_OBJECT

public:
    HistogramSection(QObject *parent, CamSettingsForm *form);

    const std::vector<HistogramBoundaryInfo> &boundaries() const { return m_boundaries; }
    // Axes, graphs and the cursor pair of a newly made plot.
    static void initPlot(ECustomPlot *plot);
    // The section as a camera record says: bounds, channel and state.
    void applyRecord(const CameraInfo &info);

    void enableToggled(bool checked);
    void channelChanged();
    void displayModeChanged();
    void hiddenChanged(bool isHidden);
    void boundsEdited(const QSpinBox *edited);
    void cursorChanged(int index, bool leftCursor, double key);
    void receiveBoundaries(std::vector<HistogramBoundaryInfo> infos);
    void receiveHistograms(const std::vector<HistogramChannelInfo> &infos);

Q_SIGNALS:
    void setHistogramBoundaries(std::vector<HistogramBoundaryInfo> boundaries, int max);
    void calcHistogramInfos(bool start, HistogramChannel channel, HistogramDisplayMode mode);
    void setHistogramStatus(bool enable);

private:
    int channel() const;
    // Stores bounds in the current channel's entry (every entry for "RGB").
    void storeBounds(int lower, int upper);
    void placeCursors();
    void sendBoundaries(const QSpinBox *spin);
    // The once button and the two bound boxes, enabled with the histogram.
    QList<QWidget *> controls() const;
    void request(bool visible);
    bool plotVisible() const;

    CamSettingsForm *m_form;
    std::vector<HistogramBoundaryInfo> m_boundaries;
};
