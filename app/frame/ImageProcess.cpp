// CPU corrections and frame statistics. The per-channel steps after the flat
// field (black balance, negative, stretch, dye) map each byte to a byte, so
// they are folded into one 256-entry table per channel and each pixel byte
// costs one look-up.
#include "frame/ImageProcess.h"

#include <QDebug>
#include <QMetaObject>
#include <QMutexLocker>
#include <QTimer>

#include <algorithm>
#include <array>
#include <cstring>

#include "frame/I420Buffer.h"
#include "frame/VideoFrameConversions.h"

namespace {

constexpr int HistogramIntervalMs = 350;

// Truncates instead of rounding: 195.5 becomes 195, -0.5 becomes 0 and 300 becomes 255.
std::uint8_t clampByte(float value)
{
    // Integer part first, then limited to the byte range.
    return static_cast<std::uint8_t>(std::clamp(static_cast<int>(value), 0, 255));
}

// An RGB24 buffer of the frame's picture to work on: a conversion of an I420
// frame or a copy of an RGB24 frame; null for other kinds.
std::shared_ptr<RGB24Buffer> workingCopy(const VideoFrame &frame)
{
    const auto source = frame.videoFrameBuffer();
    if (!source)
        return nullptr;
    if (const I420BufferInterface *yuv = source->GetI420())
        return i420ToRGB24Buffer(*yuv);
    if (source->type() == VideoFrameBuffer::Type::RGB24) {
        const auto &rgb = static_cast<const RGB24BufferInterface &>(*source);
        // The copy takes the source's stride, so one memcpy carries all rows, padding included.
        auto copy = RGB24Buffer::Create(rgb.width(), rgb.height(), rgb.Stride());
        if (copy && rgb.size() > 0)
            std::memcpy(copy->MutableData(), rgb.Data(), static_cast<std::size_t>(rgb.size()));
        return copy;
    }
    return nullptr;
}

// An RGB24 view of the frame for reading: the buffer itself, or a conversion
// of an I420 frame; null for other kinds.
std::shared_ptr<const RGB24BufferInterface> readableRgb(const VideoFrame &frame)
{
    const auto source = frame.videoFrameBuffer();
    if (!source)
        return nullptr;
    // An RGB24 frame comes back as the shared buffer itself, so callers must not write to it; code
    // that changes pixels starts from workingCopy.
    if (const I420BufferInterface *yuv = source->GetI420())
        return i420ToRGB24Buffer(*yuv);
    if (source->type() == VideoFrameBuffer::Type::RGB24)
        return std::static_pointer_cast<const RGB24BufferInterface>(source);
    return nullptr;
}

} // namespace

ImageProcess::ImageProcess()
    : m_boundaries{{0, 0, 255}, {1, 0, 255}, {2, 0, 255}}
    , m_histogramTimer(new QTimer(this))
{
    // A child, so that it follows the object into its worker thread.
    m_histogramTimer->setInterval(HistogramIntervalMs);
    m_histogramTimer->setSingleShot(false);
    connect(m_histogramTimer, &QTimer::timeout, this, &ImageProcess::onActiveHistogramCalc);
}

ImageProcess::~ImageProcess()
{
    m_histogramTimer->stop();
}

// The caller holds m_mutex. Offsets below 1 count as off, and an enabled flat field counts even
// before there is an average frame.
bool ImageProcess::anyCorrectionActiveLocked() const
{
    return m_negative || m_blackBalance[0] >= 1 || m_blackBalance[1] >= 1 || m_blackBalance[2] >= 1 || m_ffcEnabled
        || m_histogramEnabled || m_dyeEnabled;
}

// Checks under the lock whether anything is switched on, then corrects a private copy, so others
// sharing the input's pixels see no change. A corrected frame is RGB24 even for an I420 input and
// keeps the time stamp.
VideoFrame ImageProcess::processVideoFrame(const VideoFrame &in)
{
    {
        QMutexLocker lock(&m_mutex);
        if (!anyCorrectionActiveLocked())
            return in;
    }
    if (in.isEmpty())
        return in;
    // The conversion runs unlocked; settings changed meanwhile apply from the
    // next frame on.
    auto working = workingCopy(in);
    if (!working)
        return in;
    QMutexLocker lock(&m_mutex);
    applyCorrectionsLocked(*working, AllSteps);
    return VideoFrame(std::move(working), in.timestampUs());
}

// The caller holds m_mutex and must be the buffer's only user. The flat field runs first and apart
// from the rest because its factor differs from pixel to pixel, while the later steps depend only
// on channel and byte value and so fit in a table.
void ImageProcess::applyCorrectionsLocked(RGB24Buffer &buffer, int steps) const
{
    const int width = buffer.width();
    const int height = buffer.height();
    const int stride = buffer.Stride();
    std::uint8_t *data = buffer.MutableData();
    if (!data || width <= 0 || height <= 0)
        return;

    if ((steps & FlatField) && m_ffcEnabled && !m_ffcAverageFrame.isEmpty()) {
        const auto average = std::static_pointer_cast<const RGB24BufferInterface>(m_ffcAverageFrame.videoFrameBuffer());
        // Only an average frame of exactly this byte layout is applied.
        if (average->size() == buffer.size() && average->Stride() == stride) {
            for (int y = 0; y < height; ++y) {
                std::uint8_t *p = data + static_cast<std::ptrdiff_t>(y) * stride;
                const std::uint8_t *a = average->Data() + static_cast<std::ptrdiff_t>(y) * stride;
                // Each byte is scaled by the channel mean over the average at that spot, which
                // evens out shading. With a mean of 120, a byte of 100 becomes 200 where the
                // average is 60, and 50 where it is 240.
                for (int i = 0; i < width * 3; ++i) {
                    // Average bytes are at least 1 when captured here; a
                    // loaded frame may hold 0, which leaves the byte alone.
                    if (a[i] != 0)
                        p[i] = clampByte(p[i] * m_ffcMean[i % 3] / a[i]);
                }
            }
        }
    }

    // One table per channel for the byte-to-byte steps, in their order.
    const bool anyTableStep = ((steps & BlackBalance) && (m_blackBalance[0] > 0 || m_blackBalance[1] > 0 || m_blackBalance[2] > 0))
        || ((steps & Negative) && m_negative) || ((steps & Stretch) && m_histogramEnabled)
        || ((steps & Dye) && m_dyeEnabled);
    if (!anyTableStep)
        return;
    int lower[3] = {0, 0, 0};
    int upper[3] = {255, 255, 255};
    // Channels missing from the list keep 0 to 255, entries with a channel outside 0 to 2 are
    // skipped, and the last entry wins when a channel appears twice.
    for (const HistogramBoundaryInfo &b : m_boundaries) {
        if (b.channel >= 0 && b.channel < 3) {
            lower[b.channel] = b.lower;
            upper[b.channel] = b.upper;
        }
    }
    std::array<std::array<std::uint8_t, 256>, 3> table;
    // The order matters, as each step reads the result of the one before. With offset 10, negative
    // on, bounds 50 to 200 and dye 0.5, byte 100 goes to 90, 165, 195 and then 97.
    for (int c = 0; c < 3; ++c) {
        for (int v = 0; v < 256; ++v) {
            int p = v;
            if ((steps & BlackBalance) && m_blackBalance[c] > 0)
                p = p > m_blackBalance[c] ? p - m_blackBalance[c] : 0;
            if ((steps & Negative) && m_negative)
                p = 255 - p;
            if ((steps & Stretch) && m_histogramEnabled) {
                // Equal bounds leave nothing to stretch over: the byte becomes 0.
                p = upper[c] == lower[c]
                    ? 0
                    : clampByte(static_cast<float>(p - lower[c]) / static_cast<float>(upper[c] - lower[c]) * 255.f);
            }
            if ((steps & Dye) && m_dyeEnabled)
                p = clampByte(static_cast<float>(p) * m_dye[c]);
            table[c][v] = static_cast<std::uint8_t>(p);
        }
    }
    for (int y = 0; y < height; ++y) {
        std::uint8_t *p = data + static_cast<std::ptrdiff_t>(y) * stride;
        for (int x = 0; x < width; ++x, p += 3) {
            p[0] = table[0][p[0]];
            p[1] = table[1][p[1]];
            p[2] = table[2][p[2]];
        }
    }
}

void ImageProcess::onSetNegative(bool negative)
{
    QMutexLocker lock(&m_mutex);
    m_negative = negative;
}

void ImageProcess::onSetBlackBalance(int red, int green, int blue)
{
    QMutexLocker lock(&m_mutex);
    m_blackBalance[0] = red;
    m_blackBalance[1] = green;
    m_blackBalance[2] = blue;
}

void ImageProcess::onSetBlackBalanceR(int red)
{
    QMutexLocker lock(&m_mutex);
    m_blackBalance[0] = red;
}

void ImageProcess::onSetBlackBalanceG(int green)
{
    QMutexLocker lock(&m_mutex);
    m_blackBalance[1] = green;
}

void ImageProcess::onSetBlackBalanceB(int blue)
{
    QMutexLocker lock(&m_mutex);
    m_blackBalance[2] = blue;
}

void ImageProcess::onSetBlackBalanceRegion(bool enable, int x, int y, int width, int height)
{
    QMutexLocker lock(&m_mutex);
    m_blackBalanceRegionEnabled = enable;
    m_regionX = x;
    m_regionY = y;
    m_regionWidth = width;
    m_regionHeight = height;
}

void ImageProcess::onCalcBlackBalance()
{
    QMutexLocker lock(&m_mutex);
    // Requests are flags: the flag is set first, then a frame is asked for, and
    // onRecvVideoFrameForProcess does the work when it arrives. The signal goes out with the
    // non-recursive m_mutex held, so a slot that calls back into this object needs a queued
    // connection.
    m_blackBalanceRequested = true;
    Q_EMIT getVideoFrameForProcess();
}

void ImageProcess::onSetFFCStatus(bool enable)
{
    QMutexLocker lock(&m_mutex);
    m_ffcEnabled = enable;
}

// Drops an unfinished run by clearing its count and sums. With num at 0 or below, the count is not
// under the target and no frame is added.
void ImageProcess::onStartFFCCapture(int num)
{
    QMutexLocker lock(&m_mutex);
    m_ffcTarget = num;
    m_ffcCaptured = 0;
    std::fill(std::begin(m_ffcMean), std::end(m_ffcMean), 0.f);
    m_ffcAccumulator.clear();
    Q_EMIT getVideoFrameForProcess();
}

// An empty frame is accepted and makes the flat field do nothing, since applyCorrectionsLocked
// checks for it; the old means then stay but are not used.
void ImageProcess::onSetFFCAverageFrame(VideoFrame frame)
{
    QMutexLocker lock(&m_mutex);
    m_ffcAverageFrame = frame;
    computeFlatFieldMeansLocked();
}

// Averages each channel over the visible pixels, leaving row padding out. It must run after
// m_ffcAverageFrame changes, because the correction divides by that frame and multiplies by these
// means.
void ImageProcess::computeFlatFieldMeansLocked()
{
    if (m_ffcAverageFrame.isEmpty() || m_ffcAverageFrame.bufferType() != int(VideoFrameBuffer::Type::RGB24))
        return;
    const auto &rgb = static_cast<const RGB24BufferInterface &>(*m_ffcAverageFrame.videoFrameBuffer());
    float sum[3] = {0.f, 0.f, 0.f};
    for (int y = 0; y < rgb.height(); ++y) {
        const std::uint8_t *p = rgb.Data() + static_cast<std::ptrdiff_t>(y) * rgb.Stride();
        for (int x = 0; x < rgb.width(); ++x, p += 3) {
            sum[0] += p[0];
            sum[1] += p[1];
            sum[2] += p[2];
        }
    }
    const float pixels = static_cast<float>(rgb.width()) * static_cast<float>(rgb.height());
    for (int c = 0; c < 3; ++c)
        m_ffcMean[c] = sum[c] / pixels;
}

void ImageProcess::onCalcHistogramBoundariesOnce()
{
    QMutexLocker lock(&m_mutex);
    m_boundariesRequested = true;
    Q_EMIT getVideoFrameForProcess();
}

void ImageProcess::onSetHistogramStatus(bool enable)
{
    QMutexLocker lock(&m_mutex);
    m_histogramEnabled = enable;
}

void ImageProcess::onSetHistogramBoundaries(std::vector<HistogramBoundaryInfo> infos)
{
    QMutexLocker lock(&m_mutex);
    m_boundaries = std::move(infos);
}

void ImageProcess::onCalcHistogramInfos(bool start, HistogramChannel channel, HistogramDisplayMode mode)
{
    {
        QMutexLocker lock(&m_mutex);
        m_histogramChannel = channel;
        m_histogramDisplayMode = mode;
    }
    // The timer belongs to the worker thread; start and stop it there.
    QMetaObject::invokeMethod(m_histogramTimer, start ? "start" : "stop", Qt::QueuedConnection);
}

void ImageProcess::onSetDye(bool enable, float red, float green, float blue)
{
    QMutexLocker lock(&m_mutex);
    m_dyeEnabled = enable;
    m_dye[0] = red;
    m_dye[1] = green;
    m_dye[2] = blue;
}

void ImageProcess::onActiveHistogramCalc()
{
    QMutexLocker lock(&m_mutex);
    // A tick is dropped while the previous request still waits for its frame, so slow delivery
    // does not pile up requests.
    if (m_histogramInfosRequested)
        return;
    m_histogramInfosRequested = true;
    Q_EMIT getVideoFrameForProcess();
}

// One frame can serve several waiting requests. The first test comes before the conversion, so
// frames nobody asked for cost little; an empty or unreadable frame leaves the requests pending
// for a later one.
void ImageProcess::onRecvVideoFrameForProcess(VideoFrame frame)
{
    QMutexLocker lock(&m_mutex);
    if (!m_blackBalanceRequested && m_ffcCaptured >= m_ffcTarget && !m_histogramInfosRequested
        && !m_boundariesRequested)
        return;
    if (frame.isEmpty())
        return;
    const auto rgb = readableRgb(frame);
    if (!rgb)
        return;
    // The const is cast away only to build a VideoFrame. The buffer may be shared with the
    // incoming frame, so the methods called below read it or work on a copy.
    const VideoFrame rgbFrame(std::const_pointer_cast<RGB24BufferInterface>(rgb), frame.timestampUs());
    if (m_blackBalanceRequested)
        calcBlackBalanceLocked(*rgb);
    if (m_ffcCaptured < m_ffcTarget)
        accumulateFlatFieldLocked(rgbFrame);
    if (m_histogramInfosRequested || m_boundariesRequested)
        calcHistogramWithLock(rgbFrame);
}

// Takes the mean of each channel, over the region or the whole picture, as its new offset. The
// frame is the uncorrected one, so the result replaces the old offsets instead of adding to them.
void ImageProcess::calcBlackBalanceLocked(const RGB24BufferInterface &frame)
{
    // Cleared before the checks, so a bad region uses up the request instead of being tried again
    // with the next frame.
    m_blackBalanceRequested = false;
    if (m_blackBalanceRegionEnabled && (m_regionX < 0 || m_regionY < 0 || m_regionWidth < 1 || m_regionHeight < 1))
        return;
    int x0 = 0, y0 = 0, x1 = frame.width(), y1 = frame.height();
    if (m_blackBalanceRegionEnabled) {
        x0 = m_regionX;
        y0 = m_regionY;
        // The region is cut at the right and bottom edges: x 600 with width 100 in a 640-pixel
        // picture covers 600 to 639.
        x1 = std::min(m_regionX + m_regionWidth, frame.width());
        y1 = std::min(m_regionY + m_regionHeight, frame.height());
    }
    std::int64_t sum[3] = {0, 0, 0};
    std::int64_t count = 0;
    for (int y = y0; y < y1; ++y) {
        const std::uint8_t *p = frame.Data() + static_cast<std::ptrdiff_t>(y) * frame.Stride() + 3 * x0;
        for (int x = x0; x < x1; ++x, p += 3) {
            sum[0] += p[0];
            sum[1] += p[1];
            sum[2] += p[2];
            ++count;
        }
    }
    // A region wholly outside the picture measures nothing: keep the old
    // offsets and send nothing.
    if (count == 0) {
        qDebug() << "calcBlackBalance: the region covers no pixel";
        return;
    }
    for (int c = 0; c < 3; ++c)
        m_blackBalance[c] = static_cast<int>(sum[c] / count);
    Q_EMIT sendBlackBalance(m_blackBalance[0], m_blackBalance[1], m_blackBalance[2]);
}

// Adds one frame to the sums and asks for the next until the target is reached, then stores and
// sends the average. It sums size() bytes, padding included, so the average keeps the byte layout
// that applyCorrectionsLocked compares.
void ImageProcess::accumulateFlatFieldLocked(const VideoFrame &frame)
{
    if (frame.isEmpty() || frame.bufferType() != int(VideoFrameBuffer::Type::RGB24) || m_ffcTarget < 1)
        return;
    const auto &rgb = static_cast<const RGB24BufferInterface &>(*frame.videoFrameBuffer());
    const std::size_t n = static_cast<std::size_t>(rgb.size());
    if (m_ffcAccumulator.size() != n)
        m_ffcAccumulator.assign(n, 0);
    const std::uint8_t *bytes = rgb.Data();
    for (std::size_t i = 0; i < n; ++i)
        m_ffcAccumulator[i] += bytes[i];
    ++m_ffcCaptured;
    Q_EMIT sendFFCCurrentCaptureNum(m_ffcCaptured);

    if (m_ffcCaptured < m_ffcTarget) {
        Q_EMIT getVideoFrameForProcess();
        return;
    }
    auto average = RGB24Buffer::Create(rgb.width(), rgb.height(), rgb.Stride());
    if (!average)
        return;
    std::uint8_t *out = average->MutableData();
    const auto target = static_cast<std::uint32_t>(m_ffcTarget);
    // Integer division truncates, so a sum of 1003 over 4 frames gives 250. The floor of 1 keeps
    // dark bytes usable as divisors, where a 0 would leave that byte uncorrected.
    for (std::size_t i = 0; i < n; ++i)
        out[i] = static_cast<std::uint8_t>(std::max<std::uint32_t>(m_ffcAccumulator[i] / target, 1));
    m_ffcAverageFrame = VideoFrame(average, frame.timestampUs());
    computeFlatFieldMeansLocked();
    // Swapping with an empty vector releases the memory, which clear() alone would keep.
    std::vector<std::uint32_t>().swap(m_ffcAccumulator);
    Q_EMIT sendFFCAverageFrame(m_ffcAverageFrame);
}

void ImageProcess::calcHistogramWithLock(const VideoFrame &frame)
{
    auto working = workingCopy(frame);
    if (!working)
        return;
    // Stretch and dye are left out: the bounds found here feed the stretch, so they must describe
    // the values that enter it.
    applyCorrectionsLocked(*working, FlatField | BlackBalance | Negative);

    std::array<std::uint64_t, 256> luminance{}, red{}, green{}, blue{};
    // Cleared only once a working copy exists, so a failed copy leaves the request standing.
    m_histogramInfosRequested = false;
    const bool boundaries = m_boundariesRequested;
    for (int y = 0; y < working->height(); ++y) {
        const std::uint8_t *p = working->Data() + static_cast<std::ptrdiff_t>(y) * working->Stride();
        for (int x = 0; x < working->width(); ++x, p += 3) {
            ++red[p[0]];
            ++green[p[1]];
            ++blue[p[2]];
            if (boundaries)
                ++luminance[clampByte(0.299f * p[0] + 0.587f * p[1] + 0.114f * p[2])];
        }
    }
    auto toInfo = [](int channel, const std::array<std::uint64_t, 256> &counts) {
        HistogramChannelInfo info;
        info.channel = channel;
        for (int v = 0; v < 256; ++v) {
            if (counts[v] > 0)
                info.histogram.emplace_back(double(v), double(counts[v]));
        }
        return info;
    };
    // Sent for a bounds request too. Receivers must go by the channel number, as blue (2) comes
    // before green (1).
    Q_EMIT sendHistogramInfos({toInfo(0, red), toInfo(2, blue), toInfo(1, green)});

    if (!boundaries)
        return;
    m_boundariesRequested = false;
    // Each bound is the first value, from below or from above, at which the running count reaches
    // a thousandth of the pixels, so a few stray pixels do not set it. 1920 x 1080 gives 2073;
    // under 1000 pixels the threshold is 0 and the bounds are 0 and 255.
    const auto threshold = static_cast<std::uint64_t>(
        static_cast<double>(working->width()) * static_cast<double>(working->height()) * 0.001);
    int lower = 0;
    std::uint64_t running = 0;
    for (int v = 0; v < 256; ++v) {
        running += luminance[v];
        if (running >= threshold) {
            lower = v;
            break;
        }
    }
    int upper = 255;
    running = 0;
    for (int v = 255; v >= 0; --v) {
        running += luminance[v];
        if (running >= threshold) {
            upper = v;
            break;
        }
    }
    qDebug().nospace() << "calcHistogramWithLock boundary lower=" << lower << ", upper=" << upper;
    // The listed channels all get the same luminance bounds. They are only sent out here;
    // m_boundaries changes when they come back through onSetHistogramBoundaries.
    std::vector<HistogramBoundaryInfo> result = m_boundaries;
    for (HistogramBoundaryInfo &b : result) {
        b.lower = lower;
        b.upper = upper;
    }
    Q_EMIT sendHistogramBoundaries(result);
}

#include "moc_ImageProcess.cpp"
