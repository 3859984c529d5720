// HistogramSection: the live histogram section.
#include "camsettings/HistogramSection.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPen>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>

#include <algorithm>
#include <cmath>

#include "camsettings/CamSettingsForm.h"
#include "foundation/ECustomPlot.h"

namespace {
constexpr int kAllChannels = 3;
} // namespace

HistogramSection::HistogramSection(QObject *parent, CamSettingsForm *form)
    : QObject(parent), m_form(form)
{
    setObjectName(QStringLiteral("histogramSection"));
    for (int channel = 0; channel < 3; ++channel) {
        HistogramBoundaryInfo boundary;
        boundary.channel = channel;
        boundary.lower = 0;
        boundary.upper = 255;
        m_boundaries.push_back(boundary);
    }
}

void HistogramSection::initPlot(ECustomPlot *plot)
{
    plot->setHistogramLook();
    while (plot->graphCount() < 3)
        plot->addGraph();
    plot->addCursorPair(0.0, 3.0, QColor(255, 110, 40));
    const QColor pens[] = {QColor(255, 0, 0), QColor(0, 255, 0), QColor(0, 0, 255)};
    const char *names[] = {"R", "G", "B"};
    for (int i = 0; i < 3; ++i) {
        plot->setGraphPen(i, QPen(pens[i]));
        plot->setGraphName(i, QLatin1String(names[i]));
    }
}

int HistogramSection::channel() const
{
    return m_form->histogramChannel_comboBox()->currentData().toInt();
}

bool HistogramSection::plotVisible() const { return m_form->histogram_customPlot()->isVisible(); }

void HistogramSection::storeBounds(int lower, int upper)
{
    const int current = channel();
    for (HistogramBoundaryInfo &entry : m_boundaries) {
        if (current == kAllChannels || entry.channel == current) {
            entry.lower = lower;
            entry.upper = upper;
        }
    }
}

void HistogramSection::placeCursors()
{
    auto *plot = m_form->histogram_customPlot();
    while (plot->graphCount() < 3)
        plot->addGraph();
    if (plot->cursorPairCount() == 0)
        plot->addCursorPair(0.0, 3.0, QColor(255, 110, 40, 255));
    const int current = channel();
    int lower = 0;
    int upper = 0;
    const auto it = std::find_if(m_boundaries.begin(), m_boundaries.end(), [current](const HistogramBoundaryInfo &e) {
        return current == kAllChannels || e.channel == current;
    });
    if (it != m_boundaries.end()) {
        lower = it->lower;
        upper = it->upper;
    }
    plot->setCursorKey(0, true, lower);
    plot->setCursorKey(0, false, upper);
}

void HistogramSection::sendBoundaries(const QSpinBox *spin)
{
    Q_EMIT setHistogramBoundaries(m_boundaries, spin->maximum());
}

QList<QWidget *> HistogramSection::controls() const
{
    return {m_form->histogramOnce_btn(), m_form->histogramLeft_spinBox(), m_form->histogramRight_spinBox()};
}

void HistogramSection::request(bool visible)
{
    Q_EMIT calcHistogramInfos(
        visible, HistogramChannel(channel()),
        HistogramDisplayMode(m_form->histogramDisplayMode_comboBox()->currentData().toInt()));
}

void HistogramSection::enableToggled(bool checked)
{
    m_form->histogram_customPlot()->setCursorsVisible(checked);
    for (QWidget *control : controls())
        control->setEnabled(checked);
    Q_EMIT setHistogramStatus(checked);
}

void HistogramSection::channelChanged()
{
    auto *left = m_form->histogramLeft_spinBox();
    auto *right = m_form->histogramRight_spinBox();
    const int current = channel();
    if (current == kAllChannels) {
        storeBounds(left->value(), right->value());
    } else {
        for (const HistogramBoundaryInfo &entry : m_boundaries) {
            if (entry.channel == current) {
                left->setValue(entry.lower);
                right->setValue(entry.upper);
                break;
            }
        }
    }
    placeCursors();
    request(plotVisible());
    sendBoundaries(m_form->histogramLeft_spinBox());
}

void HistogramSection::displayModeChanged() { request(plotVisible()); }

void HistogramSection::hiddenChanged(bool isHidden) { request(!isHidden); }

void HistogramSection::boundsEdited(const QSpinBox *edited)
{
    auto *left = m_form->histogramLeft_spinBox();
    auto *right = m_form->histogramRight_spinBox();
    int lower = left->value();
    int upper = right->value();
    if (upper < lower) {
        std::swap(lower, upper);
        const QSignalBlocker blockLeft(left);
        const QSignalBlocker blockRight(right);
        left->setValue(lower);
        right->setValue(upper);
    }
    storeBounds(lower, upper);
    placeCursors();
    sendBoundaries(edited);
}

void HistogramSection::cursorChanged(int index, bool leftCursor, double key)
{
    if (index != 0)
        return;
    auto *left = m_form->histogramLeft_spinBox();
    auto *right = m_form->histogramRight_spinBox();
    const int k = int(std::lround(key));
    const int lower = leftCursor ? k : left->value();
    const int upper = leftCursor ? right->value() : k;
    left->setValue(lower);
    right->setValue(upper);
    storeBounds(lower, upper);
    sendBoundaries(m_form->histogramLeft_spinBox());
}

void HistogramSection::receiveBoundaries(std::vector<HistogramBoundaryInfo> infos)
{
    m_boundaries = std::move(infos);
    const int current = channel();
    for (const HistogramBoundaryInfo &entry : m_boundaries) {
        if (current == kAllChannels || entry.channel == current) {
            m_form->histogramLeft_spinBox()->setValue(entry.lower);
            m_form->histogramRight_spinBox()->setValue(entry.upper);
            break;
        }
    }
    placeCursors();
    sendBoundaries(m_form->histogramLeft_spinBox());
}

void HistogramSection::receiveHistograms(const std::vector<HistogramChannelInfo> &infos)
{
    auto *plot = m_form->histogram_customPlot();
    while (plot->graphCount() < 3)
        plot->addGraph();
    const int current = channel();
    for (int i = 0; i < 3; ++i)
        plot->setGraphVisible(i, current == kAllChannels || current == i);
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
        plot->setGraphData(info.channel, keys, values, true);
    }
    if (largest != int(plot->valueUpper()))
        plot->setValueRange(0, largest);
    plot->replot();
}

void HistogramSection::applyRecord(const CameraInfo &info)
{
    auto *left = m_form->histogramLeft_spinBox();
    left->setRange(0, 255);
    left->setValue(0);
    auto *right = m_form->histogramRight_spinBox();
    right->setRange(0, 255);
    right->setValue(255);
    if (!info.histogramSupported) {
        for (QWidget *control : QWidgetList{m_form->histogram_btn(), m_form->histogram_widget(),
                                            m_form->histogram_line()})
            if (QWidget *widget = control)
                widget->hide();
        return;
    }
    m_boundaries = info.histogramBoundaries;
    auto *channels = m_form->histogramChannel_comboBox();
    channels->setCurrentIndex(channels->findData(kAllChannels));
    const bool enabled = info.histogramEnabled;
    m_form->histogram_customPlot()->setCursorsVisible(enabled);
    for (QWidget *control : controls())
        control->setEnabled(enabled);
    Q_EMIT setHistogramStatus(enabled);
    m_form->histogramEnable_checkBox()->setChecked(enabled);
}
