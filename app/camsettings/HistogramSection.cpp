// CamSettings: the live histogram section. The plot shows the red, green
// and blue histograms the camera pipeline computes; one cursor pair and two
// spin boxes set the stretch bounds per channel ("RGB" sets all three).
#include "camsettings/CamSettings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QSpinBox>

#include <algorithm>
#include <cmath>

#include "camsettings/CamSettingsForm.h"
#include "foundation/ECustomPlot.h"

namespace {
constexpr int kAllChannels = 3;
} // namespace

int CamSettings::histogramChannel() const
{
    return ui->get<QComboBox>("histogramChannel_comboBox")->currentData().toInt();
}

void CamSettings::storeHistogramBounds(int lower, int upper)
{
    const int channel = histogramChannel();
    for (HistogramBoundaryInfo &entry : m_histogramBoundaries) {
        if (channel == kAllChannels || entry.channel == channel) {
            entry.lower = lower;
            entry.upper = upper;
        }
    }
}

void CamSettings::placeHistogramCursors()
{
    auto *plot = ui->get<ECustomPlot>("histogram_customPlot");
    while (plot->graphCount() < 3)
        plot->addGraph();
    if (plot->cursorPairCount() == 0)
        plot->addCursorPair(0.0, 3.0, QColor(255, 110, 40, 255));
    const int channel = histogramChannel();
    int lower = 0;
    int upper = 0;
    const auto it = std::find_if(m_histogramBoundaries.begin(), m_histogramBoundaries.end(),
                                 [channel](const HistogramBoundaryInfo &e) {
                                     return channel == kAllChannels || e.channel == channel;
                                 });
    if (it != m_histogramBoundaries.end()) {
        lower = it->lower;
        upper = it->upper;
    }
    plot->setCursorKey(0, true, lower);
    plot->setCursorKey(0, false, upper);
}

void CamSettings::sendHistogramBoundaries(const char *spinName)
{
    Q_EMIT setHistogramBoundaries(m_histogramBoundaries, ui->get<QSpinBox>(spinName)->maximum());
}

void CamSettings::requestHistogram(bool visible)
{
    Q_EMIT calcHistogramInfos(visible, HistogramChannel(histogramChannel()),
                              HistogramDisplayMode(ui->get<QComboBox>("histogramDisplayMode_comboBox")->currentData().toInt()));
}

void CamSettings::on_histogramEnable_checkBox_toggled(bool checked)
{
    ui->get<ECustomPlot>("histogram_customPlot")->setCursorsVisible(checked);
    for (const char *name : {"histogramOnce_btn", "histogramLeft_spinBox", "histogramRight_spinBox"})
        w(name)->setEnabled(checked);
    Q_EMIT setHistogramStatus(checked);
}

void CamSettings::on_histogramChannel_comboBox_currentIndexChanged(int)
{
    auto *left = ui->get<QSpinBox>("histogramLeft_spinBox");
    auto *right = ui->get<QSpinBox>("histogramRight_spinBox");
    const int channel = histogramChannel();
    if (channel == kAllChannels) {
        storeHistogramBounds(left->value(), right->value());
    } else {
        for (const HistogramBoundaryInfo &entry : m_histogramBoundaries) {
            if (entry.channel == channel) {
                left->setValue(entry.lower);
                right->setValue(entry.upper);
                break;
            }
        }
    }
    placeHistogramCursors();
    requestHistogram(w("histogram_customPlot")->isVisible());
    sendHistogramBoundaries("histogramLeft_spinBox");
}

void CamSettings::on_histogramDisplayMode_comboBox_currentIndexChanged(int)
{
    requestHistogram(w("histogram_customPlot")->isVisible());
}

void CamSettings::onHistogramHiddenStatusChanged(bool isHidden) { requestHistogram(!isHidden); }

void CamSettings::histogramBoundsEdited(const char *spinName)
{
    auto *left = ui->get<QSpinBox>("histogramLeft_spinBox");
    auto *right = ui->get<QSpinBox>("histogramRight_spinBox");
    int lower = left->value();
    int upper = right->value();
    if (upper < lower) {
        std::swap(lower, upper);
        const QSignalBlocker blockLeft(left);
        const QSignalBlocker blockRight(right);
        left->setValue(lower);
        right->setValue(upper);
    }
    storeHistogramBounds(lower, upper);
    placeHistogramCursors();
    sendHistogramBoundaries(spinName);
}

void CamSettings::on_histogramLeft_spinBox_editingFinished() { histogramBoundsEdited("histogramLeft_spinBox"); }
void CamSettings::on_histogramRight_spinBox_editingFinished() { histogramBoundsEdited("histogramRight_spinBox"); }

void CamSettings::onHistogramCursorChanged(int index, bool leftCursor, double key)
{
    if (index != 0)
        return;
    auto *left = ui->get<QSpinBox>("histogramLeft_spinBox");
    auto *right = ui->get<QSpinBox>("histogramRight_spinBox");
    const int k = int(std::lround(key));
    const int lower = leftCursor ? k : left->value();
    const int upper = leftCursor ? right->value() : k;
    left->setValue(lower);
    right->setValue(upper);
    storeHistogramBounds(lower, upper);
    sendHistogramBoundaries("histogramLeft_spinBox");
}

void CamSettings::on_histogramOnce_btn_clicked() { Q_EMIT setHistogramCalcBoundariesOnce(); }

void CamSettings::onRecvHistogramBoundaries(std::vector<HistogramBoundaryInfo> infos)
{
    m_histogramBoundaries = std::move(infos);
    const int channel = histogramChannel();
    for (const HistogramBoundaryInfo &entry : m_histogramBoundaries) {
        if (channel == kAllChannels || entry.channel == channel) {
            ui->get<QSpinBox>("histogramLeft_spinBox")->setValue(entry.lower);
            ui->get<QSpinBox>("histogramRight_spinBox")->setValue(entry.upper);
            break;
        }
    }
    placeHistogramCursors();
    sendHistogramBoundaries("histogramLeft_spinBox");
}

void CamSettings::onRecvHistogramInfos(std::vector<HistogramChannelInfo> infos)
{
    auto *plot = ui->get<ECustomPlot>("histogram_customPlot");
    while (plot->graphCount() < 3)
        plot->addGraph();
    const int channel = histogramChannel();
    for (int i = 0; i < 3; ++i)
        plot->graph(i)->setVisible(channel == kAllChannels || channel == i);
    int largest = 0;
    for (const HistogramChannelInfo &info : infos) {
        if (info.channel < 0 || info.channel > 2)
            continue;
        QVector<double> keys;
        QVector<double> values;
        keys.reserve(int(info.histogram.size()));
        values.reserve(int(info.histogram.size()));
        for (const auto &[key, value] : info.histogram) {
            keys.append(key);
            values.append(value);
            largest = qMax(largest, int(value));
        }
        plot->graph(info.channel)->setData(keys, values, true);
    }
    if (largest != int(plot->yAxis->range().upper))
        plot->yAxis->setRange(0, largest);
    plot->replot(QCustomPlot::rpQueuedReplot);
}

void CamSettings::applyHistogramRecord(const CameraInfo &info)
{
    auto *left = ui->get<QSpinBox>("histogramLeft_spinBox");
    left->setRange(0, 255);
    left->setValue(0);
    auto *right = ui->get<QSpinBox>("histogramRight_spinBox");
    right->setRange(0, 255);
    right->setValue(255);
    if (!info.histogramSupported) {
        hideControls({"histogram_btn", "histogram_widget", "histogram_line"});
        return;
    }
    m_histogramBoundaries = info.histogramBoundaries;
    auto *channels = ui->get<QComboBox>("histogramChannel_comboBox");
    channels->setCurrentIndex(channels->findData(kAllChannels));
    const bool enabled = info.histogramEnabled;
    ui->get<ECustomPlot>("histogram_customPlot")->setCursorsVisible(enabled);
    for (const char *name : {"histogramOnce_btn", "histogramLeft_spinBox", "histogramRight_spinBox"})
        w(name)->setEnabled(enabled);
    Q_EMIT setHistogramStatus(enabled);
    ui->get<QCheckBox>("histogramEnable_checkBox")->setChecked(enabled);
}
