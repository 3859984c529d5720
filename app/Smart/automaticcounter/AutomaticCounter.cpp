// AutomaticCounter: slots, state and the recount behind them.
#include "Smart/automaticcounter/AutomaticCounter.h"

#include "frame/MatConversions.h"

#include <QDebug>
#include <QElapsedTimer>
#include <QMutexLocker>

#include <exception>

// Slots store the picture and the parameters, and most of them then ask reCalcResultImg for a new
// result. That recount does nothing until onStart has set m_running and a picture is present, so
// both may arrive in either order. It works from a mask in Fast mode and from the cell run in
// HighQuality mode, and answers by signals: the end of the recount first, then either a failure or
// the new pixmap. Only the mode settings are guarded by a mutex; the other state relies on the
// slots running one at a time.
AutomaticCounter::AutomaticCounter(QObject *parent) : QObject(parent) {}

AutomaticCounter::~AutomaticCounter() = default;

void AutomaticCounter::setCountBaseInfo(const CountBaseInfo &info)
{
    QMutexLocker lock(&m_countBaseInfoMutex);
    m_countBaseInfo = info;
}

// Returns a copy, so the lock is held no longer than the copying. Two calls may see different
// settings, which is why reCalcResultImg reads the mode once per recount.
AutomaticCounter::CountBaseInfo AutomaticCounter::countBaseInfo() const
{
    QMutexLocker lock(&m_countBaseInfoMutex);
    return m_countBaseInfo;
}

// Both bounds are exclusive: with min 10 and max 20 a value of 10 is dropped and 10.5 is kept. An
// enabled filter left at 0 and 0 admits nothing.
bool AutomaticCounter::passesFilter(const FilterInfo &filter, float value)
{
    return !filter.enabled || (static_cast<float>(filter.min) < value && value < static_cast<float>(filter.max));
}

void AutomaticCounter::onStart()
{
    if (m_running)
        return;
    m_running = true;
    if (countBaseInfo().mode == Fast) {
        // The histogram has its own try block, so its failure is logged and the count below still
        // runs.
        try {
            updateHistogram();
        } catch (const std::exception &e) {
            qWarning().noquote() << "Count histogram failed:" << e.what();
        }
    }
    reCalcResultImg();
}

void AutomaticCounter::onStop()
{
    if (!m_running)
        return;
    m_running = false;
    // The colour pick, the picture and the accumulated selection go, while method, ranges, filters
    // and colours stay for the next start. With m_originImage released, no recount runs until a
    // picture is set again.
    m_blockColor = QColor();
    m_blockRange = QColor();
    m_originImage.release();
    m_colorMask.release();
    clearCellCache();
}

void AutomaticCounter::onSetOriginImage(QPixmap image)
{
    m_contourInfos.clear();
    clearCellCache(); // labels of another picture must never be drawn on this one
    // One fixed format drops alpha and palettes, whatever the pixmap held.
    const QImage picture = image.toImage().convertToFormat(QImage::Format_RGB888);
    try {
        m_originImage = QImageToMat(picture);
    } catch (const std::exception &e) {
        // Out of memory for the copy: this picture cannot be counted.
        m_originImage.release();
        m_colorMask.release();
        qWarning().noquote() << "Count failed:" << e.what();
        // A picture may also arrive before the start; the failure is signalled only while a count
        // is running.
        if (m_running) {
            emit signalStopCountDetecte();
            emit signalCountFailed();
        }
        return;
    }
    // A selection made on a picture of another size cannot be combined with
    // picks on this one.
    if (!m_colorMask.empty() && m_colorMask.size() != m_originImage.size())
        m_colorMask.release();
    reCalcResultImg();
}

// Stores the method without a recount. It takes effect with the next slot that recounts or with
// onStart, and only onStart sends the histogram for it.
void AutomaticCounter::onSetMethod(AutomaticCounter::Method method)
{
    m_method = method;
}

void AutomaticCounter::onSetShownImgType(bool preview, QColor color)
{
    if (preview == m_preview && color == m_previewColor)
        return;
    m_preview = preview;
    m_previewColor = color;
    reCalcResultImg();
}

void AutomaticCounter::onSetGrayHistParams(std::vector<HistogramBoundaryInfo> histogramRangeInfos)
{
    m_grayRanges = std::move(histogramRangeInfos);
    reCalcResultImg();
}

void AutomaticCounter::onSetRGBHistParams(std::vector<HistogramBoundaryInfo> histogramRangeInfos)
{
    m_rgbRanges = std::move(histogramRangeInfos);
    reCalcResultImg();
}

void AutomaticCounter::onSetHSVHistParams(std::vector<HistogramBoundaryInfo> histogramRangeInfos)
{
    m_hsvRanges = std::move(histogramRangeInfos);
    reCalcResultImg();
}

void AutomaticCounter::onSetColorBlockingParams(AutomaticCounter::ColorBlockingInfo info)
{
    // Each recount with ColorCube applies this pick to m_colorMask. Applying the same pick again
    // changes nothing, since adding and removing pixels are both repeatable.
    m_blockColor = info.color;
    m_blockRange = info.range;
    m_blockAdd = info.add;
    reCalcResultImg();
}

void AutomaticCounter::onSetCountProcessParams(AutomaticCounter::FilterInfo areaFilterInfo,
                                               AutomaticCounter::FilterInfo perimeterFilterInfo, QColor outlineColor,
                                               QColor labelColor)
{
    m_areaFilter = areaFilterInfo;
    m_perimeterFilter = perimeterFilterInfo;
    m_outlineColor = outlineColor;
    m_labelColor = labelColor;
    // The values are stored before this check, so settings made ahead of the start are used by the
    // first count.
    if (!m_running || m_originImage.empty())
        return;
    if (countBaseInfo().mode == Fast) {
        reCalcResultImg();
    } else {
        // New colours on the cached cells, without running the model again.
        cv::Mat result;
        try {
            result = renderCells();
        } catch (const std::exception &e) {
            qWarning().noquote() << "Count redraw failed:" << e.what();
        }
        // An incomplete cache gives an empty result; then no new picture is sent, only the stop
        // signal.
        if (!result.empty())
            emit showDstPix(QPixmap::fromImage(matToQImage(result)));
    }
    emit signalStopCountDetecte();
}

void AutomaticCounter::onGetContourInfos()
{
    emit sendContourInfos(m_contourInfos);
}

void AutomaticCounter::reCalcResultImg()
{
    if (!m_running || m_originImage.empty())
        return;
    QElapsedTimer timer;
    timer.start();

    cv::Mat result;
    try {
        const CountMode mode = countBaseInfo().mode;
        if (mode == HighQuality) {
            // Without a model the recount ends with the stop signal alone; signalCountFailed is
            // not sent.
            if (!m_modelLoaded) {
                qWarning() << "No Model";
                emit signalStopCountDetecte();
                return;
            }
            result = detectCells(m_originImage);
        } else if (mode == Fast) {
            const cv::Mat mask = fastMask();
            // An empty mask ends differently in the two branches: the preview returns nothing and
            // the count fails, while countContours returns the plain picture.
            if (m_preview)
                result = previewImage(mask);
            else
                result = countContours(m_originImage, mask, m_areaFilter, m_perimeterFilter, m_outlineColor,
                                       m_labelColor);
        }
    } catch (const std::exception &e) {
        // An image-library error must not leave the slot: the recount fails.
        qWarning().noquote() << "Count failed:" << e.what();
        // Leads into the same failure branch below as a run without a result.
        result.release();
    }

    emit signalStopCountDetecte();
    if (result.empty()) {
        emit signalCountFailed();
        return;
    }
    const QPixmap pix = QPixmap::fromImage(matToQImage(result));
    qDebug().nospace() << "reCalcResultImg Method" << static_cast<int>(m_method) << ", using time=" << timer.elapsed();
    emit showDstPix(pix);
}

#include "moc_AutomaticCounter.cpp"
