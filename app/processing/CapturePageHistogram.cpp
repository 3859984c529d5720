// The count tab's histogram ranges and colour picking on the counted image.
#include "processing/CapturePage.h"

#include "foundation/ECustomPlot.h"
#include "foundation/SpinBoxIgnoreScroll.h"
#include "foundation/TranslationManager.h"
#include "processing/CapturePageForm.h"
#include "processing/ProcessingRules.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QSignalBlocker>
#include <QSpinBox>

#include <cmath>

// Keeps three views of one channel's range in step on the count tab: the two spin boxes, cursor
// pair 0 of the plot and a stored vector per histogram method. A new histogram replaces the stored
// ranges with thresholds from ProcessingRules, while cursor drags, edited boxes and channel
// changes all end in applyChannelRange, which stores the change, sends it on and moves the
// cursors. The counting method picks the vector and the signal, so other methods leave this path
// early. Mouse positions on the counted image take a separate path through countColorAt, which
// feeds the colour labels and, for the colour cube method, the colour settings that are sent out.
std::vector<HistogramBoundaryInfo> *CapturePage::rangesFor(int method)
{
    switch (method) {
    case AutomaticCounter::GrayHistogram:
        return &m_grayRanges;
    case AutomaticCounter::RgbHistogram:
        return &m_rgbRanges;
    case AutomaticCounter::HsvHistogram:
        return &m_hsvRanges;
    default:
        return nullptr;
    }
}

// Read-only counterpart of rangesFor that needs no null test: a method without ranges gets the
// empty vector. That vector is static because a reference to a local one would dangle after the
// return. The methods are compared as plain numbers here, so they have to stay in agreement with
// the enumerators used in rangesFor.
const std::vector<HistogramBoundaryInfo> &CapturePage::rangesOf(int method) const
{
    static const std::vector<HistogramBoundaryInfo> none;
    return method == 2 ? m_grayRanges : method == 3 ? m_rgbRanges : method == 4 ? m_hsvRanges : none;
}

// Sends the whole vector of the method, not just the channel that changed. It reads the members,
// so a caller must store its new values before calling.
void CapturePage::emitRanges(int method)
{
    if (method == AutomaticCounter::GrayHistogram)
        emit countGrayHistogramSettingsChanged(m_grayRanges);
    else if (method == AutomaticCounter::RgbHistogram)
        emit countRGBHistogramSettingsChanged(m_rgbRanges);
    else if (method == AutomaticCounter::HsvHistogram)
        emit countHSVHistogramSettingsChanged(m_hsvRanges);
}

void CapturePage::replotHistogram() { ui->countHistogram_customPlot->replot(); }

// Each arriving histogram overwrites the ranges stored for the current method, including ones set
// by hand. For a method without a histogram the data is dropped.
void CapturePage::onRecvHistogramInfo(std::vector<HistogramChannelInfo> histogramInfos)
{
    const int method = countMethod();
    std::vector<HistogramBoundaryInfo> *ranges = rangesFor(method);
    if (!ranges)
        return;
    ECustomPlot *plot = ui->countHistogram_customPlot;
    const char *const rgb[] = {"r", "g", "b"};
    const char *const hsv[] = {"h", "s", "v"};
    for (int i = 0; i < 3 && i < plot->graphCount(); ++i) {
        if (method == AutomaticCounter::GrayHistogram)
            plot->setGraphName(i, i == 0 ? text("id_gray_lower") : QString());
        else
            plot->setGraphName(i, QLatin1String(method == AutomaticCounter::RgbHistogram ? rgb[i] : hsv[i]));
        // Gray has a single curve, so graphs 1 and 2 are hidden and carry an empty name.
        if (method == AutomaticCounter::GrayHistogram && i > 0)
            plot->setGraphVisible(i, false);
    }
    plot->show();
    // With no current item, currentData is an invalid variant and toInt gives 0, so channel 0
    // counts as selected.
    const int current = ui->chSelectedChannel_comboBox->currentData().toInt();
    double largest = 0;
    std::vector<HistogramBoundaryInfo> proposed;
    for (std::size_t i = 0; i < histogramInfos.size(); ++i) {
        const HistogramChannelInfo &info = histogramInfos[i];
        QVector<double> keys;
        QVector<double> counts;
        std::vector<std::pair<double, double>> points;
        for (const auto &point : info.histogram) {
            keys << point.first;
            counts << point.second;
            points.emplace_back(point.first, point.second);
            largest = std::max(largest, point.second);
        }
        if (info.channel >= 0 && info.channel < plot->graphCount())
            plot->setGraphData(info.channel, keys, counts);
        const int threshold = ProcessingRules::histogramThreshold(points);
        // The proposed range runs from 0 to the threshold, and its channel number is the position
        // in the list. That number is later compared with the item data of the channel box.
        proposed.push_back(HistogramBoundaryInfo{int(i), 0, threshold});
        if (int(i) == current) {
            // setValue emits valueChanged; the blockers keep this programmatic update from being
            // announced as a user's change.
            const QSignalBlocker lower(ui->chLower_spinBox);
            const QSignalBlocker upper(ui->chUpper_spinBox);
            ui->chLower_spinBox->setValue(0);
            ui->chUpper_spinBox->setValue(threshold);
        }
        if (int(i) < plot->graphCount())
            plot->setGraphVisible(int(i), int(i) == current);
    }
    plot->setCursorKey(0, true, ui->chLower_spinBox->value());
    plot->setCursorKey(0, false, ui->chUpper_spinBox->value());
    // The tallest bin over all channels sets the scale, so switching channels does not rescale the
    // plot. The cast drops any fraction.
    plot->setValueRange(0, double(qint64(largest)));
    replotHistogram();
    *ranges = proposed;
    // Comes after the assignment because emitRanges reads the stored vector.
    emitRanges(method);
}

// Changes the stored range of the selected channel and then redraws. The cursors are moved even if
// the range is unchanged or no entry has this channel.
void CapturePage::applyChannelRange(int lower, int upper)
{
    const int method = countMethod();
    std::vector<HistogramBoundaryInfo> *ranges = rangesFor(method);
    if (!ranges)
        return;
    const int channel = ui->chSelectedChannel_comboBox->currentData().toInt();
    for (HistogramBoundaryInfo &range : *ranges) {
        if (range.channel != channel)
            continue;
        // Only a real change is emitted. A spin box also reports editingFinished when it merely
        // loses focus, and that must not send the same settings again.
        if (range.lower != lower || range.upper != upper) {
            range.lower = lower;
            range.upper = upper;
            emitRanges(method);
        }
        break;
    }
    // The left cursor moves second when the range widens to the left, so
    // that it never has to cross its partner.
    ECustomPlot *plot = ui->countHistogram_customPlot;
    plot->setCursorKey(0, false, upper);
    plot->setCursorKey(0, true, lower);
    // Repeats the first move because the left cursor may have been in its way. Going from 10..50
    // to 2..5, the first call asks for 5 while the left cursor is still at 10; once that is at 2,
    // the upper cursor can settle at 5.
    plot->setCursorKey(0, false, upper);
    replotHistogram();
}

void CapturePage::onCountHistogramCustomPlotCursorChanged(int index, bool leftCursor, double key)
{
    if (index != 0)
        return;
    QSpinBox *box = leftCursor ? static_cast<QSpinBox *>(ui->chLower_spinBox) : ui->chUpper_spinBox;
    {
        const QSignalBlocker blocker(box);
        // lround rounds to the nearest whole number, halves away from zero, so 127.5 becomes 128.
        // The box then limits the value to its own range, and applyChannelRange uses the limited
        // value.
        box->setValue(int(std::lround(key)));
    }
    applyChannelRange(ui->chLower_spinBox->value(), ui->chUpper_spinBox->value());
}

void CapturePage::on_chLower_spinBox_editingFinished()
{
    // Crossed limits are swapped rather than rejected. With lower 200 and upper 120, low keeps
    // 120, upper becomes 200 and lower becomes 120; without low, the old upper value would be lost
    // in the first setValue.
    if (ui->chLower_spinBox->value() > ui->chUpper_spinBox->value()) {
        const QSignalBlocker lower(ui->chLower_spinBox);
        const QSignalBlocker upper(ui->chUpper_spinBox);
        const int low = ui->chUpper_spinBox->value();
        ui->chUpper_spinBox->setValue(ui->chLower_spinBox->value());
        ui->chLower_spinBox->setValue(low);
    }
    applyChannelRange(ui->chLower_spinBox->value(), ui->chUpper_spinBox->value());
}

// The swap treats both boxes alike, so it does not matter which one was edited.
void CapturePage::on_chUpper_spinBox_editingFinished() { on_chLower_spinBox_editingFinished(); }

void CapturePage::on_chSelectedChannel_comboBox_currentIndexChanged(int index)
{
    const int method = countMethod();
    std::vector<HistogramBoundaryInfo> *ranges = rangesFor(method);
    // A combo box reports index -1 when it is cleared, and there is no channel to load then.
    if (!ranges || index < 0)
        return;
    const int channel = ui->chSelectedChannel_comboBox->itemData(index).toInt();
    for (const HistogramBoundaryInfo &range : *ranges)
        if (range.channel == channel) {
            // The boxes take the stored range before applyChannelRange runs, so that call finds
            // nothing changed, emits nothing and only moves the cursors.
            const QSignalBlocker lower(ui->chLower_spinBox);
            const QSignalBlocker upper(ui->chUpper_spinBox);
            ui->chLower_spinBox->setValue(range.lower);
            ui->chUpper_spinBox->setValue(range.upper);
            break;
        }
    ECustomPlot *plot = ui->countHistogram_customPlot;
    const bool all = ui->chShowAll_checkBox->isChecked() && method != AutomaticCounter::GrayHistogram;
    for (int i = 0; i < plot->graphCount(); ++i)
        plot->setGraphVisible(i, i == channel || all);
    replotHistogram();
    applyChannelRange(ui->chLower_spinBox->value(), ui->chUpper_spinBox->value());
}

// The state is 0 only for an unchecked box. Just the visibility of the curves changes; the ranges
// stay as they are.
void CapturePage::on_chShowAll_checkBox_stateChanged(int state)
{
    ECustomPlot *plot = ui->countHistogram_customPlot;
    const int channel = ui->chSelectedChannel_comboBox->currentData().toInt();
    for (int i = 0; i < plot->graphCount(); ++i)
        plot->setGraphVisible(i, i == channel || state != 0);
    replotHistogram();
}

// Returns an invalid colour when no counting is under way or there is no image, so callers have to
// test isValid before using the result.
QColor CapturePage::countColorAt(const QPointF &pos) const
{
    if (!m_counting || m_countImage.isNull())
        return QColor();
    // The item data is a radius around the point: 0 gives a side of 1, 1 gives 3 and 2 gives 5.
    // The side is thus odd and has a middle.
    const int side = 1 + 2 * ui->countColorSize_comboBox->currentData().toInt();
    return ProcessingRules::colorAt(m_countImage, pos, countMethod(), side);
}

void CapturePage::onRecvCountMouseMovePos(QPointF pos)
{
    // An invalid colour leaves the last readout standing.
    const QColor color = countColorAt(pos);
    if (!color.isValid())
        return;
    const QString rgb = QStringLiteral("RGB: %1, %2, %3");
    switch (countMethod()) {
    case AutomaticCounter::GrayHistogram:
    case AutomaticCounter::RgbHistogram:
        ui->chRGB_label->setText(rgb.arg(color.red()).arg(color.green()).arg(color.blue()));
        break;
    case AutomaticCounter::HsvHistogram:
        ui->chRGB_label->setText(QStringLiteral("HSV: %1, %2, %3")
                                     .arg(ProcessingRules::hueReadout(color))
                                     .arg(color.hsvSaturation())
                                     .arg(color.value()));
        break;
    case AutomaticCounter::ColorCube:
        ui->countColorRGB_label->setText(rgb.arg(color.red()).arg(color.green()).arg(color.blue()));
        break;
    default:
        break;
    }
}

void CapturePage::onRecvCountMousePressedPos(QPointF pos)
{
    if (countMethod() != AutomaticCounter::ColorCube)
        return;
    const QColor color = countColorAt(pos);
    if (!color.isValid())
        return;
    m_colorBlocking.color = color;
    // A QColor serves here as a holder for three tolerances. Its constructor accepts components
    // from 0 to 255 only, which is the range initPage gives these boxes.
    m_colorBlocking.range = QColor(ui->countColorToleranceR_spinBox->value(), ui->countColorToleranceG_spinBox->value(),
                                   ui->countColorToleranceB_spinBox->value(), 255);
    m_colorBlocking.add = m_colorAddMode;
    ui->countColorRGB_label->setText(
        QStringLiteral("RGB: %1, %2, %3").arg(color.red()).arg(color.green()).arg(color.blue()));
    emit countColorBlockingSettingsChanged(m_colorBlocking);
}

// Add and remove share an exclusive group, so unchecked means remove. Toggling sends nothing; the
// mode is copied into the settings at the next press on the image.
void CapturePage::on_countColorAdd_btn_toggled(bool checked) { m_colorAddMode = checked; }
