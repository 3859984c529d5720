// Frame conversions: frames from camera and decoder records (whole and
// cropped, every accepted format), crop and rotation, and the bridges to
// QImage and OpenCV, checked pixel by pixel against libyuv and OpenCV.
#include <QtTest>

#include <libyuv.h>
#include <opencv2/imgproc.hpp>

#include <cstdint>
#include <vector>

#include "frame/NetDecoderPicture.h"
#include "frame/I420Buffer.h"
#include "frame/RGB24Buffer.h"
#include "frame/MatConversions.h"
#include "frame/VideoFrameConversions.h"

namespace {

// A deterministic I420 picture with rows wider than the picture.
struct PlanarSource
{
    // Members are initialised in declaration order, so the strides must stand before the vectors
    // sized from them, and u before v. For 32 by 18 the strides are 39 and 21, giving 702 luma
    // bytes and 189 bytes in each chroma plane.
    int width, height, strideY, strideC;
    std::vector<std::uint8_t> y, u, v;
    PlanarSource(int w, int h)
        : width(w), height(h), strideY(w + 7), strideC((w + 1) / 2 + 5)
        , y(size_t(strideY) * h), u(size_t(strideC) * ((h + 1) / 2)), v(u.size())
    {
        // The fill runs over the row padding too. Values stay within 16 to 235 and repeat after
        // 220 bytes, so code that takes the width for the stride reads different numbers and fails
        // the comparison.
        for (size_t i = 0; i < y.size(); ++i)
            y[i] = std::uint8_t(16 + (i * 7) % 220);
        // U and V get different steps and offsets (40 and 60 at index 0, 53 and 89 at index 1), so
        // swapped chroma planes show up.
        for (size_t i = 0; i < u.size(); ++i) {
            u[i] = std::uint8_t(40 + (i * 13) % 180);
            v[i] = std::uint8_t(60 + (i * 29) % 160);
        }
    }
    // The record only points into the vectors, so the source has to outlive it and must not be
    // resized while the record is in use. The casts remove const because the record's pointers are
    // not const.
    SdkFrame sdk(int format) const
    {
        SdkFrame f{};
        f.data[0] = const_cast<std::uint8_t *>(y.data());
        f.data[1] = const_cast<std::uint8_t *>(u.data());
        f.data[2] = const_cast<std::uint8_t *>(v.data());
        f.stride[0] = strideY;
        f.stride[1] = f.stride[2] = strideC;
        f.width = width;
        f.height = height;
        f.format = format;
        // The same value is expected later from timestampUs(), so pts has to pass through
        // unscaled.
        f.pts = 4242;
        return f;
    }
};

// Packed 3-byte pixels with a row stride of its own.
struct PackedSource
{
    // Rows carry 5 bytes of padding: a 13 pixel row takes 39 bytes in a stride of 44.
    int width, height, stride;
    std::vector<std::uint8_t> data;
    PackedSource(int w, int h) : width(w), height(h), stride(3 * w + 5), data(size_t(stride) * h)
    {
        // Neighbouring bytes differ by 31 modulo 256, so the three bytes of a pixel are distinct
        // and an exchange of the first and third cannot go unnoticed.
        for (size_t i = 0; i < data.size(); ++i)
            data[i] = std::uint8_t((i * 31 + 7) % 256);
    }
    // No bounds check. With 13 pixels per row, pixel(2, 3) is at byte 3 * 44 + 6 = 138.
    const std::uint8_t *pixel(int x, int yy) const { return data.data() + yy * stride + 3 * x; }
};

// Use the reference only while the frame is alive; the callers hold the frame in a local variable.
const I420BufferInterface &yuvOf(const VideoFrame &f)
{
    return *f.videoFrameBuffer()->GetI420();
}

// The cast is unchecked, so the frame must hold an RGB24 buffer. packedRecords() compares
// bufferType() with 8 before it comes here.
const RGB24BufferInterface &rgbOf(const VideoFrame &f)
{
    return static_cast<const RGB24BufferInterface &>(*f.videoFrameBuffer());
}

// The timestamp differs from the 77 of rgbFrame() and from a default of zero, so crop and rotation
// have to carry it over for their checks to pass.
VideoFrame i420Frame(const PlanarSource &s)
{
    return VideoFrame(I420Buffer::Copy(s.width, s.height, s.y.data(), s.strideY, s.u.data(), s.strideC, s.v.data(),
                                       s.strideC),
                      99);
}

VideoFrame rgbFrame(const PackedSource &s)
{
    return VideoFrame(RGB24Buffer::Copy(s.width, s.height, s.data.data(), s.stride), 77);
}

} // namespace

// Qt Test runs the private slots as test functions. A slot with a partner ending in _data runs
// once per row of that table, and QFETCH reads the columns by name.
class FrameConversionsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void planarRecords_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("y");
        QTest::addColumn<int>("w");
        QTest::addColumn<int>("h");
        QTest::addColumn<bool>("whole");
        // A width of 0 tells planarRecords() to call the converter that takes the whole record.
        QTest::newRow("yuv420p whole") << 0 << 0 << 0 << 0 << 0 << true;
        QTest::newRow("yuvj420p whole") << 1 << 0 << 0 << 0 << 0 << true;
        // With origin 3, 5 the chroma starts at column 1 and row 2, which pins down the rounding
        // of odd origins.
        QTest::newRow("crop at odd origin") << 0 << 3 << 5 << 10 << 6 << false;
        // 1 + 32 = 33 goes past the 32 pixel row. The rectangle is not trimmed to fit; the whole
        // picture comes back.
        QTest::newRow("crop one pixel too wide gives whole") << 0 << 1 << 0 << 32 << 4 << true;
    }
    void planarRecords()
    {
        QFETCH(int, format);
        QFETCH(int, x);
        QFETCH(int, y);
        QFETCH(int, w);
        QFETCH(int, h);
        QFETCH(bool, whole);
        const PlanarSource s(32, 18);
        const SdkFrame record = s.sdk(format);
        const VideoFrame f = (w == 0) ? makeVideoFrame(record) : makeVideoFrameFromSdkFrame(record, x, y, w, h);
        QCOMPARE(f.timestampUs(), qint64(4242));
        QCOMPARE(f.bufferType(), 1);
        // From here x, y, w and h describe the expected result, so the loops below serve whole
        // pictures and crops alike.
        if (whole) {
            x = y = 0;
            w = s.width;
            h = s.height;
        }
        QCOMPARE(f.width(), w);
        QCOMPARE(f.height(), h);
        const I420BufferInterface &b = yuvOf(f);
        // Each side is indexed with its own stride. The first pixel of the odd crop is compared
        // with source byte 5 * 39 + 3 = 198.
        for (int r = 0; r < h; ++r)
            for (int c = 0; c < w; ++c)
                QCOMPARE(b.DataY()[r * b.StrideY() + c], s.y[(y + r) * s.strideY + x + c]);
        // Chroma from x / 2 and y / 2, rounded down.
        for (int r = 0; r < (h + 1) / 2; ++r)
            for (int c = 0; c < (w + 1) / 2; ++c) {
                // Sizes round up while origins round down: the 10 by 6 crop compares 5 by 3 chroma
                // samples, starting at source byte 2 * 21 + 1 = 43.
                QCOMPARE(b.DataU()[r * b.StrideU() + c], s.u[(y / 2 + r) * s.strideC + x / 2 + c]);
                QCOMPARE(b.DataV()[r * b.StrideV() + c], s.v[(y / 2 + r) * s.strideC + x / 2 + c]);
            }
    }

    void packedRecords_data()
    {
        QTest::addColumn<bool>("decoder");
        QTest::addColumn<bool>("bgr");
        QTest::addColumn<bool>("crop");
        QTest::newRow("sdk rgb24") << false << false << false;
        QTest::newRow("sdk bgr24") << false << true << false;
        QTest::newRow("sdk bgr24 crop") << false << true << true;
        QTest::newRow("decoder rgb") << true << false << false;
        QTest::newRow("decoder bgr crop") << true << true << true;
    }
    void packedRecords()
    {
        QFETCH(bool, decoder);
        QFETCH(bool, bgr);
        QFETCH(bool, crop);
        const PackedSource s(13, 7);
        // The crop ends at column 11 of 13 and exactly at row 7 of 7, so it also covers a
        // rectangle that touches the bottom edge.
        const int x = crop ? 2 : 0, y = crop ? 3 : 0, w = crop ? 9 : s.width, h = crop ? 4 : s.height;
        VideoFrame f;
        if (decoder) {
            NetDecoderPicture p{};
            p.format = bgr ? NetDecoderPicture::FormatBgr24 : NetDecoderPicture::FormatRgb24;
            p.timestamp = 4242;
            p.width = s.width;
            p.height = s.height;
            p.plane0 = const_cast<std::uint8_t *>(s.data.data());
            p.stride0 = s.stride;
            // A null context marks a record as not usable, so the field needs some non-null value
            // here; the record's own address serves.
            p.context = &p;
            f = crop ? makeVideoFrameFromDecoderData(&p, x, y, w, h) : makeVideoFrame(&p);
        } else {
            SdkFrame r{};
            // In these records 3 stands for RGB order and 4 for BGR order.
            r.format = bgr ? 4 : 3;
            r.width = s.width;
            r.height = s.height;
            r.data[0] = const_cast<std::uint8_t *>(s.data.data());
            r.stride[0] = s.stride;
            r.pts = 4242;
            f = crop ? makeVideoFrameFromSdkFrame(r, x, y, w, h) : makeVideoFrame(r);
        }
        QCOMPARE(f.bufferType(), 8);
        QCOMPARE(f.timestampUs(), qint64(4242));
        QCOMPARE(f.width(), w);
        QCOMPARE(f.height(), h);
        const RGB24BufferInterface &b = rgbOf(f);
        // The expression rounds 3 * w up to a multiple of 4: 13 pixels give 42 & ~3 = 40 for 39
        // bytes, and 9 pixels give 30 & ~3 = 28 for 27 bytes.
        QCOMPARE(b.Stride(), ((w + 1) * 3) & ~3);
        for (int r = 0; r < h; ++r)
            for (int c = 0; c < w; ++c) {
                const std::uint8_t *src = s.pixel(x + c, y + r);
                const std::uint8_t *dst = b.Data() + r * b.Stride() + 3 * c;
                // The stored order is red, green, blue whatever the input was, so BGR input has
                // its outer bytes exchanged and the middle one kept.
                QCOMPARE(dst[0], bgr ? src[2] : src[0]);
                QCOMPARE(dst[1], src[1]);
                QCOMPARE(dst[2], bgr ? src[0] : src[2]);
            }
    }

    void badRecordsGiveEmptyFrames()
    {
        const PlanarSource s(8, 8);
        SdkFrame r = s.sdk(0);
        r.width = 0;
        QVERIFY(makeVideoFrame(r).isEmpty());
        // Starting again from a good record leaves the null plane as its only defect, so the zero
        // width set before cannot be what empties the frame.
        r = s.sdk(0);
        r.data[0] = nullptr;
        QVERIFY(makeVideoFrameFromSdkFrame(r, 0, 0, 4, 4).isEmpty());
        // A bare nullptr has no record type; the cast picks the overload for decoder records.
        QVERIFY(makeVideoFrame(static_cast<const NetDecoderPicture *>(nullptr)).isEmpty());
        NetDecoderPicture p{};
        p.format = 6;
        p.width = p.height = 8;
        p.plane0 = const_cast<std::uint8_t *>(s.y.data());
        p.context = nullptr; // the record is not to be used
        QVERIFY(makeVideoFrame(&p).isEmpty());
    }

    void unsupportedFormatLogsOneLine()
    {
        const PlanarSource s(8, 8);
        // The expectation must be set before the call. The text has to match exactly, and Qt Test
        // fails the function if the message never arrives.
        QTest::ignoreMessage(QtDebugMsg, "Unsupport frame format 12, makeVideoFrame failed!");
        QVERIFY(makeVideoFrame(s.sdk(12)).isEmpty());
    }

    void cropFrames_data()
    {
        QTest::addColumn<bool>("planar");
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("y");
        QTest::addColumn<int>("w");
        QTest::addColumn<int>("h");
        QTest::addColumn<bool>("same");
        QTest::newRow("i420 inside") << true << 4 << 2 << 8 << 6 << false;
        // 1 + 16 = 17 exceeds the 16 pixel width, so the source buffer itself is expected back.
        QTest::newRow("i420 beyond right edge") << true << 1 << 0 << 16 << 4 << true;
        QTest::newRow("rgb inside") << false << 1 << 2 << 7 << 3 << false;
        QTest::newRow("rgb zero width") << false << 0 << 0 << 0 << 3 << true;
    }
    void cropFrames()
    {
        QFETCH(bool, planar);
        QFETCH(int, x);
        QFETCH(int, y);
        QFETCH(int, w);
        QFETCH(int, h);
        QFETCH(bool, same);
        const PlanarSource ps(16, 10);
        const PackedSource rs(13, 7);
        const VideoFrame source = planar ? i420Frame(ps) : rgbFrame(rs);
        const VideoFrame cropped = cropVideoFrame(source, x, y, w, h);
        // Buffer pointers are compared here, not pixels: a refused rectangle shares the source
        // buffer, while a real crop has to own a new one.
        QCOMPARE(cropped.videoFrameBuffer() == source.videoFrameBuffer(), same);
        QCOMPARE(cropped.timestampUs(), source.timestampUs());
        if (same)
            return;
        QCOMPARE(cropped.width(), w);
        // At an even origin chroma lines up exactly, so the crop equals the
        // same rectangle cut from the converted source.
        const QImage expected = videoFrameToQImage(source).copy(x, y, w, h);
        // QImage equality covers size and format as well as pixels, so a wrong height would fail
        // here too.
        QCOMPARE(videoFrameToQImage(cropped), expected);
    }

    void rotateFrames_data()
    {
        QTest::addColumn<bool>("planar");
        QTest::addColumn<int>("angle");
        QTest::newRow("i420 90") << true << 90;
        QTest::newRow("i420 180") << true << 180;
        QTest::newRow("i420 270") << true << 270;
        QTest::newRow("rgb 90") << false << 90;
        QTest::newRow("rgb 180") << false << 180;
        QTest::newRow("rgb 270") << false << 270;
    }
    void rotateFrames()
    {
        QFETCH(bool, planar);
        QFETCH(int, angle);
        // Both sides are even, so every chroma sample turns together with its full 2 by 2 block
        // and the comparison of converted images can be exact. The RGB source below has no such
        // limit and uses odd sides.
        const PlanarSource ps(16, 8);
        const PackedSource rs(13, 7);
        const VideoFrame source = planar ? i420Frame(ps) : rgbFrame(rs);
        const VideoFrame turned = rotateVideoFrame(source, angle);
        // Quarter turns exchange the sides, 16 by 8 becoming 8 by 16; a half turn keeps them.
        QCOMPARE(turned.width(), angle == 180 ? source.width() : source.height());
        QCOMPARE(turned.height(), angle == 180 ? source.height() : source.width());
        QCOMPARE(turned.timestampUs(), source.timestampUs());
        if (planar) {
            // Against libyuv's own rotation of the Y plane.
            std::vector<std::uint8_t> y(size_t(16 * 8));
            // The output is tightly packed, with the turned width as its stride: 8 for quarter
            // turns and 16 for 180. Both fill the 128 bytes exactly. The values of libyuv's
            // RotationMode are the angles in degrees, which makes the cast valid.
            libyuv::RotatePlane(yuvOf(source).DataY(), yuvOf(source).StrideY(), y.data(), turned.width(), 16, 8,
                                libyuv::RotationMode(angle));
            for (int r = 0; r < turned.height(); ++r)
                for (int c = 0; c < turned.width(); ++c)
                    QCOMPARE(yuvOf(turned).DataY()[r * yuvOf(turned).StrideY() + c], y[r * turned.width() + c]);
        }
        // Against QImage's clockwise transform of the same picture (pixels are
        // moved whole, bytes inside a pixel unchanged).
        QTransform t;
        t.rotate(angle);
        const QImage expected = videoFrameToQImage(source).transformed(t);
        QCOMPARE(videoFrameToQImage(turned), expected);
    }

    void rotateWithoutTurnSharesBuffer_data()
    {
        QTest::addColumn<int>("angle");
        QTest::newRow("0") << 0;
        // Angles other than 90, 180 and 270 leave the picture alone: 45 is not rounded to a
        // quarter turn, and 360 costs no copy.
        QTest::newRow("45") << 45;
        QTest::newRow("360") << 360;
    }
    void rotateWithoutTurnSharesBuffer()
    {
        QFETCH(int, angle);
        const VideoFrame source = i420Frame(PlanarSource(8, 4));
        QCOMPARE(rotateVideoFrame(source, angle).videoFrameBuffer(), source.videoFrameBuffer());
        QVERIFY(rotateVideoFrame(VideoFrame(), 90).isEmpty());
        QCOMPARE(rotateVideoFrame(i420Frame(PlanarSource(1920, 1080)), 90).width(), 1080);
    }

    void i420ToImageAndMatMatchReferences()
    {
        const PlanarSource s(32, 18);
        const VideoFrame f = i420Frame(s);
        const QImage image = videoFrameToQImage(f);
        QCOMPARE(image.format(), QImage::Format_RGB888);
        QCOMPARE(image.bytesPerLine(), 3 * 32);
        // The picture data must start on a 64 byte boundary. constBits() is used because bits()
        // may detach a shared image and so return another address.
        QCOMPARE(reinterpret_cast<std::uintptr_t>(image.constBits()) % 64, std::uintptr_t(0));
        std::vector<std::uint8_t> raw(size_t(3 * 32 * 18));
        // What libyuv calls RAW is red, green, blue in memory, the layout of Format_RGB888. Its
        // own RGB24 would be the reverse order.
        libyuv::I420ToRAW(s.y.data(), s.strideY, s.u.data(), s.strideC, s.v.data(), s.strideC, raw.data(), 96, 32, 18);
        for (int r = 0; r < 18; ++r)
            QCOMPARE(memcmp(image.constScanLine(r), raw.data() + r * 96, 96), 0);

        // OpenCV's own I420 conversion of the packed planes.
        cv::Mat packed(18 + 9, 32, CV_8UC1);
        for (int r = 0; r < 18; ++r)
            memcpy(packed.ptr(r), s.y.data() + r * s.strideY, 32);
        // OpenCV expects one matrix of height * 3 / 2 rows with U straight after Y, then V. Each
        // chroma row is 16 bytes, so U fills 144 bytes and V starts at 9 * 16. Writing across row
        // ends works because a newly created matrix is continuous.
        std::uint8_t *u = packed.ptr(18);
        for (int r = 0; r < 9; ++r) {
            memcpy(u + r * 16, s.u.data() + r * s.strideC, 16);
            memcpy(u + 9 * 16 + r * 16, s.v.data() + r * s.strideC, 16);
        }
        cv::Mat expected;
        cv::cvtColor(packed, expected, cv::COLOR_YUV2BGR_I420);
        const cv::Mat mat = videoFrameToMat(f);
        QCOMPARE(mat.type(), CV_8UC3);
        // NORM_INF is the largest absolute difference, so 0 means that every byte agrees.
        QCOMPARE(cv::norm(mat, expected, cv::NORM_INF), 0.0);
    }

    void rgbMatAndImageRoundTrip()
    {
        const PackedSource s(13, 7);
        const VideoFrame f = rgbFrame(s);
        const cv::Mat bgr = videoFrameToMat(f);
        QCOMPARE(bgr.rows, 7);
        for (int r = 0; r < 7; ++r)
            for (int c = 0; c < 13; ++c) {
                // Matrices hold blue first, so element 0 is compared with byte 2 of the RGB
                // source. Note that at() takes the row before the column.
                const cv::Vec3b px = bgr.at<cv::Vec3b>(r, c);
                QCOMPARE(px[0], s.pixel(c, r)[2]);
                QCOMPARE(px[2], s.pixel(c, r)[0]);
            }
        const QImage image = matToQImage(bgr);
        QCOMPARE(image.format(), QImage::Format_RGB888);
        // Going through the matrix swaps the channels twice, so it has to give the same image as
        // the direct conversion.
        QCOMPARE(image, videoFrameToQImage(f));
        QCOMPARE(cv::norm(QImageToMat(image), bgr, cv::NORM_INF), 0.0);

        cv::Mat bgra;
        cv::cvtColor(bgr, bgra, cv::COLOR_BGR2BGRA);
        const QImage argb = matToQImage(bgra);
        QCOMPARE(argb.format(), QImage::Format_ARGB32);
        // cvtColor sets the added alpha to 255, and a pixel of an RGB888 image also reads as
        // opaque, so the two values can be compared whole.
        QCOMPARE(argb.pixel(3, 2), image.pixel(3, 2));
        // Alpha is dropped on the way back, leaving three channels that norm() can compare with
        // bgr.
        QCOMPARE(cv::norm(QImageToMat(argb), bgr, cv::NORM_INF), 0.0);
    }

    // A still image's pixmap reaches the edge detector premultiplied; opaque
    // and half-transparent pixels come out as their straight colour.
    void premultipliedImages()
    {
        QImage straight(5, 3, QImage::Format_ARGB32);
        straight.fill(qRgba(200, 100, 40, 255));
        straight.setPixel(1, 1, qRgba(250, 120, 60, 128));
        straight.setPixel(4, 2, qRgba(0, 255, 90, 255));
        const QImage premultiplied = straight.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        const cv::Mat mat = QImageToMat(premultiplied);
        QCOMPARE(mat.type(), CV_8UC3);
        QCOMPARE(mat.cols, 5);
        QCOMPARE(mat.rows, 3);
        QCOMPARE(mat.at<cv::Vec3b>(0, 0), cv::Vec3b(40, 100, 200));
        QCOMPARE(mat.at<cv::Vec3b>(2, 4), cv::Vec3b(90, 255, 0));
        const cv::Vec3b half = mat.at<cv::Vec3b>(1, 1);
        // At alpha 128 one step of a premultiplied byte is about two steps of straight colour: 60
        // is stored as 30 and returns as 30 * 255 / 128, just under 60. Hence the tolerance of 2.
        QVERIFY2(std::abs(half[0] - 60) <= 2 && std::abs(half[1] - 120) <= 2 && std::abs(half[2] - 250) <= 2,
                 "premultiplied colour not restored");
        // A pixmap's own image converts too.
        QPixmap pixmap(8, 6);
        pixmap.fill(QColor(10, 20, 30));
        QCOMPARE(QImageToMat(pixmap.toImage()).at<cv::Vec3b>(5, 7), cv::Vec3b(30, 20, 10));
    }

    void greyMatrices()
    {
        const cv::Mat grey = (cv::Mat_<std::uint8_t>(2, 3) << 0, 50, 100, 150, 200, 255);
        const QImage image = matToQImage(grey);
        QCOMPARE(image.format(), QImage::Format_Indexed8);
        QCOMPARE(image.size(), QSize(3, 2));
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < 3; ++c) {
                // The palette index has to be the grey value itself, and the colour table has to
                // map it to the same grey, so both are checked.
                QCOMPARE(image.pixelIndex(c, r), int(grey.at<std::uint8_t>(r, c)));
                QCOMPARE(image.pixel(c, r), qRgba(grey.at<std::uint8_t>(r, c), grey.at<std::uint8_t>(r, c),
                                                  grey.at<std::uint8_t>(r, c), 255));
            }
        // norm() requires equal types, so the result must be a single channel matrix again and not
        // one widened to three channels.
        QCOMPARE(cv::norm(QImageToMat(image), grey, cv::NORM_INF), 0.0);
        // 24 is the numeric value of Format_Grayscale8. Grey is accepted only as Indexed8, the
        // format matToQImage() produces.
        QTest::ignoreMessage(QtWarningMsg, "QImageToMat: image format 24 cannot be converted");
        QVERIFY(QImageToMat(QImage(4, 4, QImage::Format_Grayscale8)).empty());
        // Unsupported depth and empty input give a null image or an empty matrix, so callers have
        // to test the result.
        QVERIFY(matToQImage(cv::Mat(2, 2, CV_16UC1)).isNull());
        QVERIFY(matToQImage(cv::Mat()).isNull());
        QVERIFY(QImageToMat(QImage()).empty());
        QVERIFY(videoFrameToQImage(VideoFrame()).isNull());
        QVERIFY(videoFrameToMat(VideoFrame()).empty());
    }
};

// premultipliedImages() uses a QPixmap, which needs a GUI application object; the macro creates
// one when the Qt GUI module is enabled.
QTEST_MAIN(FrameConversionsTest)
#include "test_frame_conversions.moc"
