// The codec preload: FFmpeg's libraries, opened on first use, are all open
// once the preload, asked once or more, has finished.
#include <QtTest>

#include <link.h>

#include <cstring>

#include "video/CodecLibraryPreload.h"

namespace {

// Whether a shared object whose file name contains name is mapped.
bool isMapped(const char *name)
{
    struct Search
    {
        const char *name;
        bool found;
    } search{name, false};
    dl_iterate_phdr(
        [](dl_phdr_info *info, size_t, void *data) {
            auto *s = static_cast<Search *>(data);
            if (info->dlpi_name && std::strstr(info->dlpi_name, s->name))
                s->found = true;
            return 0;
        },
        &search);
    return search.found;
}

} // namespace

class CodecLibraryPreloadTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void opensTheLibraries();
};

void CodecLibraryPreloadTest::opensTheLibraries()
{
    // Without the preload nothing has opened them yet.
    QVERIFY(!isMapped("libavcodec.so"));
    QVERIFY(!CodecLibraryPreload::isDone());
    CodecLibraryPreload::start();
    CodecLibraryPreload::start();
    QTRY_VERIFY2_WITH_TIMEOUT(CodecLibraryPreload::isDone(), "the preload did not finish within 30 s", 30000);
    for (const char *library : {"libavcodec.so", "libavformat.so", "libswscale.so", "libavutil.so"})
        QVERIFY2(isMapped(library), library);
}

QTEST_GUILESS_MAIN(CodecLibraryPreloadTest)
#include "test_codec_library_preload.moc"
