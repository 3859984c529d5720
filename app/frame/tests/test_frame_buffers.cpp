// Frames and their buffers: I420 and RGB24 strides and sizes, aligned pixel
// blocks, empty frames, shared buffers, I420 hand-out and packet records.
#include <QtTest>

#include <cstdint>
#include <vector>

#include "frame/AlignedMalloc.h"
#include "frame/EncodedImage.h"
#include "frame/I420Buffer.h"
#include "frame/RGB24Buffer.h"
#include "frame/VideoFrame.h"

// Checks the memory layout and sharing rules that the frame code builds on. Slots ending in _data
// fill a table, and Qt Test runs the slot of the same name once per row, which reads its values
// with QFETCH. The other slots build small buffers with known bytes and compare pointers, strides,
// reference counts or pixel values. No slot leaves state behind for another, so they can run
// singly.
class FrameBuffersTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void alignedMallocRefusesBadRequests_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("alignment");
        QTest::addColumn<bool>("valid");
        QTest::newRow("alignment not a power of two") << 100 << 48 << false;
        QTest::newRow("zero size") << 0 << 64 << false;
        QTest::newRow("zero alignment") << 100 << 0 << false;
        QTest::newRow("64") << 100 << 64 << true;
        QTest::newRow("4096") << 1 << 4096 << true;
    }
    void alignedMallocRefusesBadRequests()
    {
        QFETCH(int, size);
        QFETCH(int, alignment);
        QFETCH(bool, valid);
        void *block = AlignedMalloc(size_t(size), size_t(alignment));
        QCOMPARE(block != nullptr, valid);
        if (block) {
            // An address that is a multiple of the alignment leaves remainder 0.
            QCOMPARE(reinterpret_cast<std::uintptr_t>(block) % std::uintptr_t(alignment), std::uintptr_t(0));
            memset(block, 0xab, size_t(size)); // the whole block is usable
        }
        // The rows with a refused request reach this with null, so they also check that
        // AlignedFree accepts it.
        AlignedFree(block);
    }

    void defaultStride_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("stride");
        // (5 + 1) * 3 = 18, cut to a multiple of 4, is 16: 15 pixel bytes and one of padding.
        // Width 640 needs no padding, and width 1 pads 3 bytes to 4.
        QTest::newRow("5x2") << 5 << 2 << 16;
        QTest::newRow("640x480") << 640 << 480 << 1920;
        QTest::newRow("1x1") << 1 << 1 << 4;
    }
    void defaultStride()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(int, stride);
        const auto buffer = RGB24Buffer::Create(width, height);
        QVERIFY(buffer);
        QCOMPARE(buffer->Stride(), stride);
        QCOMPARE(buffer->size(), std::uint64_t(stride) * std::uint64_t(height));
        QCOMPARE(buffer->type(), VideoFrameBuffer::Type::RGB24);
        QCOMPARE(reinterpret_cast<std::uintptr_t>(buffer->Data()) % 64, std::uintptr_t(0));
        QCOMPARE(buffer->MutableData(), buffer->Data());
    }

    void framesShareTheirBuffer()
    {
        VideoFrame empty;
        QVERIFY(empty.isEmpty());
        QCOMPARE(empty.width(), 0);
        QCOMPARE(empty.bufferType(), 0);
        QVERIFY(!empty.videoFrameBuffer());

        const auto buffer = RGB24Buffer::Create(4, 3, 12);
        VideoFrame frame;
        frame.setVideoFrameBuffer(buffer);
        VideoFrame copy = frame;
        QCOMPARE(copy.videoFrameBuffer().get(), static_cast<VideoFrameBuffer *>(buffer.get()));
        // Three owners: the local pointer, frame and copy. The temporaries returned by
        // videoFrameBuffer() in the line above are already gone.
        QCOMPARE(buffer.use_count(), 3L);
        QCOMPARE(frame.bufferType(), 8);
        QVERIFY(!frame.isEmpty());

        // Detaching one frame must leave the other alone: copy and the local pointer still hold
        // the buffer.
        frame.setVideoFrameBuffer(nullptr);
        QCOMPARE(buffer.use_count(), 2L);
        QVERIFY(frame.isEmpty());
    }

    void i420Layout_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("strideY");
        QTest::addColumn<int>("strideUV");
        QTest::addColumn<int>("size");
        // Even a single pixel needs a chroma sample, and each of the three planes has one row of 4
        // bytes: 3 * 4 = 12.
        QTest::newRow("1x1") << 1 << 1 << 4 << 4 << 12;
        QTest::newRow("1920x1080") << 1920 << 1080 << 1920 << 960 << 3110400;
        // Odd sides round up: chroma is 501 wide, padded to 504, and 2 rows high. The size is 1004
        // * 3 + 2 * 504 * 2 = 3012 + 2016 = 5028.
        QTest::newRow("1001x3") << 1001 << 3 << 1004 << 504 << 5028;
    }
    void i420Layout()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(int, strideY);
        QFETCH(int, strideUV);
        QFETCH(int, size);
        const auto buffer = I420Buffer::Create(width, height);
        QVERIFY(buffer);
        QCOMPARE(buffer->StrideY(), strideY);
        QCOMPARE(buffer->StrideU(), strideUV);
        QCOMPARE(buffer->StrideV(), strideUV);
        QCOMPARE(buffer->size(), size);
        QCOMPARE(buffer->ChromaWidth(), (width + 1) / 2);
        QCOMPARE(buffer->ChromaHeight(), (height + 1) / 2);
        QCOMPARE(reinterpret_cast<std::uintptr_t>(buffer->DataY()) % 64, std::uintptr_t(0));
        // The planes must follow one another without a gap, in the order Y, U, V.
        QCOMPARE(buffer->DataU(), buffer->DataY() + strideY * height);
        QCOMPARE(buffer->DataV(), buffer->DataU() + strideUV * ((height + 1) / 2));
        // The last byte of the V plane is the last byte of the block.
        QCOMPARE(buffer->DataV() + strideUV * ((height + 1) / 2), buffer->DataY() + size);
        QCOMPARE(buffer->type(), VideoFrameBuffer::Type::I420);
    }

    void i420CopyTakesVisibleRows()
    {
        // Source rows longer than the picture, filled with a row/column code.
        const int w = 5, h = 3, srcStride = 9, srcChroma = 7;
        // Chroma of a 5x3 picture is 3 samples wide and 2 rows high, hence two rows of 7 bytes for
        // each plane.
        std::vector<std::uint8_t> y(srcStride * h), u(srcChroma * 2), v(srcChroma * 2);
        for (size_t i = 0; i < y.size(); ++i)
            y[i] = std::uint8_t(i);
        // Y holds 0 to 26, U 100 to 113 and V 200 to 213. The ranges do not overlap, so a mixed-up
        // plane shows as a wrong value.
        for (size_t i = 0; i < u.size(); ++i) {
            u[i] = std::uint8_t(100 + i);
            v[i] = std::uint8_t(200 + i);
        }
        const auto buffer = I420Buffer::Copy(w, h, y.data(), srcStride, u.data(), srcChroma, v.data(), srcChroma);
        for (int row = 0; row < h; ++row)
            for (int col = 0; col < w; ++col)
                QCOMPARE(buffer->DataY()[row * buffer->StrideY() + col], y[row * srcStride + col]);
        // Just the 3 visible samples of each row are compared; the source's other 4 bytes per row
        // are not part of the picture.
        for (int row = 0; row < 2; ++row)
            for (int col = 0; col < 3; ++col) {
                QCOMPARE(buffer->DataU()[row * buffer->StrideU() + col], u[row * srcChroma + col]);
                QCOMPARE(buffer->DataV()[row * buffer->StrideV() + col], v[row * srcChroma + col]);
            }
    }

    void i420HandsOutItselfAndRgbConverts()
    {
        const auto i420 = I420Buffer::Create(4, 4);
        std::shared_ptr<VideoFrameBuffer> base = i420;
        // Compared as untyped addresses, because the two pointers have different static types.
        QCOMPARE(static_cast<const void *>(base->ToI420().get()), static_cast<const void *>(i420.get()));
        QCOMPARE(static_cast<const void *>(base->GetI420()), static_cast<const void *>(i420.get()));

        const auto rgb = RGB24Buffer::Create(4, 2);
        memset(rgb->MutableData(), 235, size_t(rgb->size())); // white
        std::shared_ptr<VideoFrameBuffer> rgbBase = rgb;
        QVERIFY(!rgbBase->GetI420());
        const auto converted = rgbBase->ToI420();
        QVERIFY(converted);
        QCOMPARE(converted->width(), 4);
        // converted still holds the first result, so the second one cannot reuse its address and a
        // difference proves a new buffer.
        QVERIFY(converted.get() != rgbBase->ToI420().get()); // anew on each call
        // 219 * 235 / 255 is about 201.8, so luma should be near 218; the tolerance allows for
        // integer rounding in the conversion.
        QVERIFY(qAbs(int(converted->DataY()[0]) - 218) <= 2); // BT.601: 16 + 219 * 235 / 255
        // Equal red, green and blue carry no colour, which puts chroma at its midpoint, 128.
        QVERIFY(qAbs(int(converted->DataU()[0]) - 128) <= 1);
    }

    void rgbCopyUsesDefaultStride()
    {
        std::vector<std::uint8_t> src(2 * 20);
        for (size_t i = 0; i < src.size(); ++i)
            src[i] = std::uint8_t(i);
        const auto copy = RGB24Buffer::Copy(5, 2, src.data(), 20);
        QCOMPARE(copy->Stride(), 16);
        // Row 1 starts at byte 16 of the copy but at byte 20 of the source, where each byte holds
        // its own index. A copy that ignored the strides would give 16.
        QCOMPARE(int(copy->Data()[16]), 20);
        QCOMPARE(int(copy->Data()[14]), 14);
        // This source already has the default stride of 16, so the call takes the single-block
        // path instead of the row loop.
        const auto again = RGB24Buffer::Copy(*copy);
        // Compares 15 bytes and not 16, since the padding byte of each row has no defined value.
        QCOMPARE(memcmp(again->Data(), copy->Data(), 15), 0);
        QCOMPARE(memcmp(again->Data() + 16, copy->Data() + 16, 15), 0);
    }

    void encodedImageTakesBufferSize()
    {
        EncodedImage image;
        QCOMPARE(image.size(), std::uint64_t(0));
        QVERIFY(!image.data());
        QCOMPARE(image.pts, std::int64_t(0));
        const auto buffer = EncodedImageBuffer::Create(1234);
        buffer->data()[1233] = 7;
        image.setBuffer(buffer);
        QCOMPARE(image.size(), std::uint64_t(1234));
        QCOMPARE(image.data()[1233], std::uint8_t(7));
        EncodedImage copy = image;
        // Copying the record shares the encoded bytes, as copying a VideoFrame shares its pixels.
        QCOMPARE(copy.data(), image.data());
    }

    void frameIsRegisteredMetaType()
    {
        // Nothing is registered here: the lookup by name succeeds because VideoFrame.cpp registers
        // both spellings when the program starts.
        QVERIFY(QMetaType::type("VideoFrame") != QMetaType::UnknownType);
        QVERIFY(QMetaType::type("VideoFrame&") != QMetaType::UnknownType);
    }

    void zeroSizedBufferMakesAnEmptyFrame()
    {
        // Width 0 gives stride (0 + 1) * 3 & ~3 = 0, so no block is allocated, yet the buffer
        // exists and keeps its height. The frame is empty because 0 * 5 pixels is 0.
        const auto buffer = RGB24Buffer::Create(0, 5);
        QVERIFY(buffer);
        QCOMPARE(buffer->height(), 5);
        QVERIFY(VideoFrame(buffer, 7).isEmpty());
    }
};

QTEST_MAIN(FrameBuffersTest)
#include "test_frame_buffers.moc"
