// Frames and RGB24 buffers: default strides, aligned pixel blocks, empty
// frames and shared buffers.
#include <QtTest>

#include <cstdint>

#include "video/AlignedMalloc.h"
#include "video/RGB24Buffer.h"
#include "video/VideoFrame.h"

// Qt Test runs each slot here once, or once per row where a slot with the same name plus _data
// fills a table whose columns QFETCH reads by name. The table-driven slots pin allocation and row
// layout; the other two pin what makes a frame empty and who keeps a buffer alive.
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
        // The alignment may exceed the size: one byte on a 4096 boundary is a valid request.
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
            QCOMPARE(reinterpret_cast<std::uintptr_t>(block) % std::uintptr_t(alignment), std::uintptr_t(0));
            memset(block, 0xab, size_t(size)); // the whole block is usable
        }
        // Rows that expect a refusal get here with a null block, so AlignedFree must accept null.
        AlignedFree(block);
    }

    void defaultStride_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("stride");
        // Three bytes per pixel, rounded up to a multiple of four: 5 pixels need 15 bytes, so 16;
        // 640 need exactly 1920.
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
        // The last row is padded too: 5x2 takes 16 * 2 = 32 bytes, not 31.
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
        // One reference each for buffer, frame and copy: copying a frame shares the pixels.
        QCOMPARE(buffer.use_count(), 3L);
        QCOMPARE(frame.bufferType(), 8);
        QVERIFY(!frame.isEmpty());

        frame.setVideoFrameBuffer(nullptr);
        // Only frame's reference goes; copy still holds the buffer.
        QCOMPARE(buffer.use_count(), 2L);
        QVERIFY(frame.isEmpty());
    }

    void zeroSizedBufferMakesAnEmptyFrame()
    {
        const auto buffer = RGB24Buffer::Create(0, 5);
        QVERIFY(buffer);
        QCOMPARE(buffer->height(), 5);
        // A non-null buffer is not enough: zero width alone makes the frame empty, despite the
        // height of 5.
        QVERIFY(VideoFrame(buffer, 7).isEmpty());
    }
};

QTEST_MAIN(FrameBuffersTest)
#include "test_frame_buffers.moc"
