// PictureStitch, live run: one frame registered and placed, the canvas and
// its growth, and the feathered seam that blends a placed frame in.
#include "Smart/PictureStitch.h"

#include "frame/AlignedMalloc.h"

#include <QDebug>

#include <opencv2/imgproc.hpp>

#ifdef _OPENMP
#include <omp.h>
#endif

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <cmath>
#include <cstring>

namespace {

std::atomic<PictureStitch::CanvasAllocator> g_canvasAllocator{nullptr};

void *allocateBlock(std::size_t bytes)
{
    PictureStitch::CanvasAllocator allocator = g_canvasAllocator.load();
    return allocator ? allocator(bytes, 64) : AlignedMalloc(bytes, 64);
}

void freeBlock(void *block)
{
    AlignedFree(block);
}

// A view of the RGB888 canvas as an 8-bit three-channel matrix.
cv::Mat canvasMat(QImage &canvas)
{
    return cv::Mat(canvas.height(), canvas.width(), CV_8UC3, canvas.bits(),
                   static_cast<std::size_t>(canvas.bytesPerLine()));
}

} // namespace

void PictureStitch::setCanvasAllocator(CanvasAllocator allocator)
{
    g_canvasAllocator = allocator;
}

// Replaces the canvas by a width x height block, zero-filled unless the
// caller fills it; the old canvas is left untouched when the block cannot be
// had.
bool PictureStitch::allocateCanvas(int width, int height, bool zeroFill)
{
    const std::int64_t rowBytes = 3 * static_cast<std::int64_t>(width);
    const std::int64_t bytes = rowBytes * height;
    if (width <= 0 || height <= 0 || rowBytes > kMaxCanvasBytes || bytes > kMaxCanvasBytes) {
        qDebug() << "canvas of" << width << "x" << height << "is too large";
        return false;
    }
    void *block = allocateBlock(static_cast<std::size_t>(bytes));
    if (!block) {
        qDebug() << "canvas allocation of" << bytes << "bytes failed";
        return false;
    }
    if (zeroFill)
        std::memset(block, 0, static_cast<std::size_t>(bytes));
    QImage image(static_cast<uchar *>(block), width, height, static_cast<int>(rowBytes), QImage::Format_RGB888,
                 freeBlock, block);
    if (image.isNull()) {
        freeBlock(block);
        qDebug() << "canvas image of" << width << "x" << height << "refused";
        return false;
    }
    m_canvas = image;
    return true;
}

PictureStitch::StitchResult PictureStitch::processPic()
{
    const cv::Mat &frame = m_frames[m_frameSlot];
    cv::Mat gray;
    cv::cvtColor(frame, gray, cv::COLOR_BGR2GRAY);

    if (m_firstFrame)
        return initCanvas(frame, gray);

    if (!m_refGray.empty()) {
        if (m_refGray.rows != gray.rows || m_refGray.cols != gray.cols) {
            qDebug() << "processPic failed. Inconsistent image resolution";
            return ERROR_INCONSISTENT_RESOLUTION;
        }
        const int code = coarseMatch(gray, m_refGray);
        m_curPos = m_refPos + m_offset;
        if (code == 0) {
            if (frameDifference(m_prevGray, gray) > m_stillThreshold) {
                m_rectColorIndex = 1;
            } else {
                if (m_stitchMode == HIGH_QUALITY && fineMatch(gray, m_refGray) != 0) {
                    qDebug() << "fine match fail...";
                    m_rectColorIndex = 2;
                    return ERROR_FINE_MATCH;
                }
                m_refGray = gray;
                m_refPos += m_offset;
                m_curPos = m_refPos;

                cv::Point shift(0, 0);
                const int expanded = expandCanvas(m_refPos, frame, shift);
                // A canvas that grew but still cannot hold the frame has moved
                // too: the bounds follow so that the final crop stays right.
                m_curPos += shift;
                m_bounds.x0 += shift.x;
                m_bounds.x1 += shift.x;
                m_bounds.y0 += shift.y;
                m_bounds.y1 += shift.y;
                if (expanded == -1) {
                    qDebug() << "expand canvas fail...";
                    return ERROR_EXPAND_CANVAS;
                }
                if (expanded == 1)
                    qDebug() << "expand canvas success...";
                if (optimizeSeam(frame, m_refPos) != 0) {
                    qDebug() << "optimize seam fail...";
                    return ERROR_OPTIMIZE_SEAM;
                }
                const int x = m_refPos.x, y = m_refPos.y, w = frame.cols, h = frame.rows;
                m_bounds.x0 = std::min(m_bounds.x0, x);
                m_bounds.y0 = std::min(m_bounds.y0, y);
                m_bounds.x1 = std::max(m_bounds.x1, x + w);
                m_bounds.y1 = std::max(m_bounds.y1, y + h);
                m_offset = cv::Point(0, 0);
                m_scaledOffset = cv::Point(0, 0);
                m_frameSlot ^= 1;
                const QRect rect(x, y, w, h);
                // The view must keep what it was sent while the canvas is
                // written in place: the placed part is copied; a grown canvas
                // goes out shared, and the next write into it copies it only
                // if the view still holds it (QImage detaches on write).
                emit showDstImg(expanded == 1 ? m_canvas : m_canvas.copy(rect), rect, expanded == 1);
                emit showRefRect(rect, Qt::blue);
            }
        }
    }
    m_prevGray = gray;
    return STITCH_SUCCESS;
}

PictureStitch::StitchResult PictureStitch::initCanvas(const cv::Mat &frame, const cv::Mat &gray)
{
    qDebug() << "initial canvas...";
    const int w = frame.cols, h = frame.rows;
    const double area = static_cast<double>(w) * h;
    m_frameWidth = w;
    m_frameHeight = h;
    m_matchScale = std::min(1.0, std::sqrt(m_matchArea / area));
    m_fineMatchThreshold = static_cast<float>(m_fineMatchThreshold / m_matchScale);
    m_diffScale = std::min(1.0, std::sqrt(m_diffArea / area));
    m_seamScale = std::min(1.0, std::sqrt(m_seamArea / area));
    qDebug() << "scale factor:" << m_matchScale << ", fine match threshold:" << m_fineMatchThreshold
             << ", opti scale factor:" << m_seamScale;

    const int x = static_cast<int>(1.5 * w), y = static_cast<int>(1.5 * h);
    m_refPos = m_curPos = cv::Point(x, y);
    m_offset = m_scaledOffset = cv::Point(0, 0);
    m_bounds = {x, y, x + w, y + h};

    if (!allocateCanvas(4 * w, 4 * h)) {
        m_canvas = QImage();
        return ERROR_EXPAND_CANVAS;
    }
    // The canvas keeps red, green, blue; frames come blue, green, red.
    cv::Mat target = canvasMat(m_canvas)(cv::Rect(x, y, w, h));
    cv::cvtColor(frame, target, cv::COLOR_BGR2RGB);

    m_refGray = gray;
    m_frameSlot ^= 1;
    m_firstFrame = false;
    emit showDstImg(m_canvas, QRect(x, y, w, h), true); // shared, as a grown canvas
    emit showRefRect(QRect(x, y, w, h), Qt::blue);
    m_prevGray = gray;
    return STITCH_SUCCESS;
}

int PictureStitch::expandCanvas(cv::Point &pos, const cv::Mat &frame, cv::Point &shift)
{
    const int cols = frame.cols, rows = frame.rows;
    const int oldW = m_canvas.width(), oldH = m_canvas.height();
    if (pos.x >= 0 && pos.y >= 0 && pos.x + cols <= oldW && pos.y + rows <= oldH)
        return 0;
    std::int64_t newH = oldH, newW = oldW;
    if (pos.y < 0) {
        const int g = (3 * rows) / 4;
        newH += g;
        pos.y += g;
        shift.y += g;
    }
    if (pos.x < 0) {
        const int g = (3 * cols) / 4;
        newW += g;
        pos.x += g;
        shift.x += g;
    }
    if (pos.x + cols > oldW)
        newW += (3 * cols) / 4;
    if (pos.y + rows > oldH)
        newH += (3 * rows) / 4;

    const QImage old = m_canvas;
    if (newW > kMaxCanvasBytes / 3 || newH > kMaxCanvasBytes || !allocateCanvas(int(newW), int(newH), false)) {
        // Nothing was painted: leave the positions where they were.
        pos -= shift;
        shift = cv::Point(0, 0);
        qDebug() << " still out of range: " << "canvas cannot grow";
        return -1;
    }
    // The old canvas lands at the shift; only the margins around it are
    // zeroed, not the whole block first.
    const cv::Mat src(oldH, oldW, CV_8UC3, const_cast<uchar *>(old.constBits()),
                      static_cast<std::size_t>(old.bytesPerLine()));
    cv::Mat dst = canvasMat(m_canvas);
    const int W = dst.cols, H = dst.rows;
    dst.rowRange(0, shift.y).setTo(cv::Scalar::all(0));
    dst.rowRange(shift.y + oldH, H).setTo(cv::Scalar::all(0));
    cv::Mat band = dst.rowRange(shift.y, shift.y + oldH);
    band.colRange(0, shift.x).setTo(cv::Scalar::all(0));
    band.colRange(shift.x + oldW, W).setTo(cv::Scalar::all(0));
    src.copyTo(band.colRange(shift.x, shift.x + oldW));

    if (pos.x >= 0 && pos.y >= 0 && pos.x + cols <= m_canvas.width() && pos.y + rows <= m_canvas.height())
        return 1;
    qDebug() << " still out of range: " << pos.x << pos.y;
    return -1;
}

void PictureStitch::chamferDistance(cv::Mat &m)
{
    CV_Assert(m.type() == CV_8UC1);
    const int rows = m.rows, cols = m.cols;
    for (int r = 1; r < rows; ++r) {
        uchar *cur = m.ptr<uchar>(r);
        const uchar *up = m.ptr<uchar>(r - 1);
        for (int c = 1; c < cols - 1; ++c) {
            int v = cur[c];
            v = std::min({v, cur[c - 1] + 1, up[c] + 1, up[c - 1] + 2, up[c + 1] + 2});
            cur[c] = static_cast<uchar>(v);
        }
    }
    for (int r = rows - 2; r >= 0; --r) {
        uchar *cur = m.ptr<uchar>(r);
        const uchar *down = m.ptr<uchar>(r + 1);
        for (int c = cols - 2; c >= 1; --c) {
            int v = cur[c];
            v = std::min({v, cur[c + 1] + 1, down[c] + 1, down[c + 1] + 2, down[c - 1] + 2});
            cur[c] = static_cast<uchar>(v);
        }
    }
}

int PictureStitch::optimizeSeam(const cv::Mat &frame, cv::Point pos)
{
    const int w = frame.cols, h = frame.rows;
    if (pos.x < 0 || pos.y < 0 || pos.x + w > m_canvas.width() || pos.y + h > m_canvas.height())
        return -1;
    cv::Mat canvas = canvasMat(m_canvas)(cv::Rect(pos.x, pos.y, w, h));

    // Painted mask: any canvas pixel that is not pure black.
    cv::Mat painted(h, w, CV_8UC1, cv::Scalar(0));
#ifdef _OPENMP
    omp_set_num_threads(4);
#endif
#pragma omp parallel for
    for (int r = 0; r < h; ++r) {
        const cv::Vec3b *c = canvas.ptr<cv::Vec3b>(r);
        uchar *p = painted.ptr<uchar>(r);
        for (int x = 0; x < w; ++x)
            p[x] = (c[x][0] | c[x][1] | c[x][2]) ? 255 : 0;
    }

    cv::Mat p;
    cv::resize(painted, p, cv::Size(), m_seamScale, m_seamScale, cv::INTER_LINEAR);
    // Frame weights grow away from the frame borders that lie on painted
    // canvas; canvas weights grow away from the unpainted part.
    cv::Mat q(p.size(), CV_8UC1, cv::Scalar(255));
    const int pr = p.rows, pc = p.cols;
    for (int c = 0; c < pc; ++c) {
        q.at<uchar>(0, c) = 255 - p.at<uchar>(0, c);
        q.at<uchar>(pr - 1, c) = 255 - p.at<uchar>(pr - 1, c);
    }
    for (int r = 0; r < pr; ++r) {
        q.at<uchar>(r, 0) = 255 - p.at<uchar>(r, 0);
        q.at<uchar>(r, pc - 1) = 255 - p.at<uchar>(r, pc - 1);
    }
    chamferDistance(p);
    chamferDistance(q);
    cv::Mat canvasWeight, frameWeight;
    cv::resize(p, canvasWeight, cv::Size(w, h), 0, 0, cv::INTER_LINEAR);
    cv::resize(q, frameWeight, cv::Size(w, h), 0, 0, cv::INTER_LINEAR);

    // The weighted mean divides by a + b (1 to 510) three times a pixel: a
    // multiplication by the rounded-up reciprocal gives the same quotient
    // (numerators stay below 2^17, so the error never reaches the next
    // integer).
    static const std::array<std::uint64_t, 511> reciprocal = [] {
        std::array<std::uint64_t, 511> t{};
        for (std::uint64_t d = 1; d < t.size(); ++d)
            t[d] = ((std::uint64_t(1) << 32) + d - 1) / d;
        return t;
    }();
#pragma omp parallel for
    for (int r = 0; r < h; ++r) {
        cv::Vec3b *c = canvas.ptr<cv::Vec3b>(r);
        const cv::Vec3b *f = frame.ptr<cv::Vec3b>(r);
        const uchar *wf = frameWeight.ptr<uchar>(r);
        const uchar *wc = canvasWeight.ptr<uchar>(r);
        for (int x = 0; x < w; ++x) {
            cv::Vec3b &C = c[x];
            const cv::Vec3b &F = f[x];
            if ((C[0] | C[1] | C[2]) == 0) {
                C = cv::Vec3b(F[2], F[1], F[0]);
                continue;
            }
            const unsigned a = wf[x], b = wc[x];
            if (a + b == 0)
                continue;
            const std::uint64_t m = reciprocal[a + b];
            for (int ch = 0; ch < 3; ++ch)
                C[ch] = static_cast<uchar>((std::uint64_t(F[2 - ch] * a + C[ch] * b) * m) >> 32);
        }
    }
    return 0;
}
