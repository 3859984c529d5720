// Cyto3Loader against stand-in libraries placed where the program looks
// (this test program's folder and its "plugins" folder): the search order,
// every failure row, the handle kept across model loads, the wrapped calls
// and what they refuse without asking the library.
#include "Smart/Cyto3Loader.h"
#include "testsupport/MessageCatcher.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

QString programFolder() { return QCoreApplication::applicationDirPath(); }
QString besideProgram() { return programFolder() + "/" + Cyto3Loader::libraryFileBaseName(); }
QString inPlugins() { return programFolder() + "/plugins/" + Cyto3Loader::libraryFileBaseName(); }
QString stub(const char *variant)
{
    return programFolder() + QStringLiteral("/segmora-stubs/libsegmora_%1.so").arg(QLatin1String(variant));
}

// A fresh file (new inode), so a library mapped earlier is never overwritten.
bool install(const QString &from, const QString &to)
{
    // QFile::copy() refuses to replace an existing file, so the old one has to go first. A missing
    // file only makes remove() return false, which is ignored.
    QFile::remove(to);
    // mkpath() creates the "plugins" folder on first use. It also succeeds when the folder already
    // exists.
    return QDir().mkpath(QFileInfo(to).path()) && QFile::copy(from, to);
}

struct StubCounters
{
    int creates = 0, preprocesses = 0, frees = 0;
};

// Opens the library again under the file name the loader reports, so the function reads the
// counters of the copy already mapped in this process. If the symbol does not resolve, the counts
// stay 0 and a test expecting 1 or more fails.
StubCounters counters(const Cyto3Loader &loader)
{
    StubCounters c;
    QLibrary library(loader.libraryFileName());
    using Fn = void (*)(int *, int *, int *);
    if (auto fn = reinterpret_cast<Fn>(library.resolve("segmoraStubCounters")))
        fn(&c.creates, &c.preprocesses, &c.frees);
    return c;
}

bool anyContains(const QStringList &lines, const QString &text)
{
    return std::any_of(lines.begin(), lines.end(), [&](const QString &l) { return l.contains(text); });
}

} // namespace

// Qt Test runs initTestCase() once, then the test slots, with cleanup() after each one. Each row
// of a _data slot counts as its own run, so every failure row starts with both library places
// empty.
class TestCyto3Loader : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY2(QFileInfo::exists(stub("full")), "stand-in libraries not built");
        QVERIFY(m_models.isValid());
        m_model = m_models.filePath("dravik_cell.onnx");
        m_brokenModel = m_models.filePath("broken.onnx");
        // Both files get the same content, so only the path can tell the good model from the
        // broken one.
        for (const QString &path : {m_model, m_brokenModel}) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("model");
        }
    }
    // Runs after failed tests too. The environment variable belongs to the whole process, so
    // leaving it set would make engine creation fail in later tests.
    void cleanup()
    {
        QFile::remove(besideProgram());
        QFile::remove(inPlugins());
        qunsetenv("SEGMORA_STUB_CREATE_FAILS");
    }

    void searchOrder()
    {
        QVERIFY(install(stub("full"), inPlugins()));
        {
            // The inner scope destroys this loader before the second copy is installed. The copy
            // in "plugins" stays, so the second load finds both and must pick the one beside the
            // program.
            Cyto3Loader loader;
            QVERIFY(loader.load(m_model, 1, "cpu"));
            QCOMPARE(loader.libraryFileName(), inPlugins());
        }
        QVERIFY(install(stub("full"), besideProgram()));
        Cyto3Loader loader;
        QVERIFY(loader.load(m_model, 1, "cpu"));
        QCOMPARE(loader.libraryFileName(), besideProgram());
        QCOMPARE(loader.status(), 0);
        QCOMPARE(loader.lastError(), QString());
    }

    void failureRows_data()
    {
        QTest::addColumn<QString>("besideFile"); // stub variant, "garbage" or empty
        QTest::addColumn<QString>("pluginFile");
        QTest::addColumn<bool>("createFails");
        QTest::addColumn<bool>("brokenModel");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("logStep");
        // The expected text names both places in the order they are checked.
        QTest::newRow("no library") << "" << "" << false << false << -100
                                    << QStringLiteral("segmora library not found. Checked: %1, %2")
                                           .arg(besideProgram(), inPlugins())
                                    << "load runtime failed";
        QTest::newRow("not a library") << "garbage" << "" << false << false << -101 << besideProgram()
                                       << "load runtime failed";
        // A file that cannot be loaded does not end the search. The loader goes on to "plugins"
        // and finishes with status 0.
        QTest::newRow("not a library, good one in plugins")
            << "garbage" << "full" << false << false << 0 << "" << "";
        QTest::newRow("lacks cyto3TerminatePreprocessing")
            << "no_terminate" << "" << false << false << -102 << "Failed to resolve segmora symbols"
            << "load runtime failed";
        QTest::newRow("no engine") << "full" << "" << true << false << -7 << "stub: engine refused"
                                   << "load runtime failed";
        QTest::newRow("model does not load") << "full" << "" << false << true << -3 << "stub: cannot read model"
                                             << "model load failed";
    }
    void failureRows()
    {
        QFETCH(QString, besideFile);
        QFETCH(QString, pluginFile);
        QFETCH(bool, createFails);
        QFETCH(bool, brokenModel);
        QFETCH(int, status);
        QFETCH(QString, error);
        QFETCH(QString, logStep);
        const auto place = [](const QString &what, const QString &where) {
            if (what == "garbage") {
                QFile file(where);
                return file.open(QIODevice::WriteOnly) && file.write("not a shared object") > 0;
            }
            return what.isEmpty() || install(stub(qPrintable(what)), where);
        };
        QVERIFY(place(besideFile, besideProgram()));
        QVERIFY(place(pluginFile, inPlugins()));
        if (createFails)
            qputenv("SEGMORA_STUB_CREATE_FAILS", "1");

        MessageCatcher catcher;
        Cyto3Loader loader;
        // load() must return true exactly when the row expects status 0, and isModelReady() must
        // agree with it.
        QCOMPARE(loader.load(brokenModel ? m_brokenModel : m_model, 2, "cpu"), status == 0);
        QCOMPARE(loader.status(), status);
        QCOMPARE(loader.isModelReady(), status == 0);
        // A row may give only part of the message, such as the library path for status -101, so
        // this is a substring test. The empty text of the success row matches any message.
        QVERIFY2(loader.lastError().contains(error), qPrintable(loader.lastError()));
        const QStringList warnings = catcher.messages().filter("[Cyto3Loader]");
        if (status == 0) {
            QVERIFY(warnings.isEmpty());
        } else {
            // A failure logs exactly one line, made of prefix, step and status name. Status -101
            // gives "[Cyto3Loader] load runtime failed CYTO3_STATUS_LIBRARY_LOAD_FAILED".
            QCOMPARE(warnings.size(), 1);
            QVERIFY2(warnings.first().startsWith("[Cyto3Loader] " + logStep + " " + Cyto3Loader::statusName(status)),
                     qPrintable(warnings.first()));
        }
        // Symbols missing: back to unloaded.
        if (status == -102)
            QCOMPARE(loader.libraryFileName(), QString());
    }

    void missingModelFailsBeforeTheLibrary()
    {
        // No library anywhere: the model check comes first.
        MessageCatcher catcher;
        Cyto3Loader loader;
        const QString missing = m_models.filePath("none.onnx");
        QVERIFY(!loader.load(missing, 1, "cpu"));
        QCOMPARE(loader.status(), -2);
        QCOMPARE(loader.lastError(), "Model file not found: " + missing);
        // Here the status name follows the prefix directly, without the step text that the rows of
        // failureRows() expect.
        QVERIFY(anyContains(catcher.messages(), "[Cyto3Loader] CYTO3_STATUS_MODEL_NOT_FOUND Model file not found"));
    }

    void secondLoadAfterFailedModelLoad()
    {
        QVERIFY(install(stub("full"), besideProgram()));
        Cyto3Loader loader;
        QVERIFY(!loader.load(m_brokenModel, 1, "cpu"));
        // The later check compares against this value instead of a fixed number, because cleanup()
        // does not reset the variable and earlier tests may have changed it.
        const QByteArray loadsBefore = qgetenv("SEGMORA_STUB_LOADS");
        QVERIFY(loader.load(m_model, 1, "cpu"));
        QCOMPARE(qgetenv("SEGMORA_STUB_LOADS"), loadsBefore); // not mapped again
        QCOMPARE(counters(loader).creates, 1);                 // one handle for both loads
        QCOMPARE(loader.lastError(), QString());
    }

    // Walks through three states. With no library the call gives -4 and logs nothing; with a
    // library but no model it gives -4 again, with another message and a log line; with a model it
    // returns the size.
    void inputSize()
    {
        Cyto3Loader loader;
        MessageCatcher catcher;
        QCOMPARE(loader.inputSize(), cv::Size(0, 0));
        QCOMPARE(loader.status(), -4);
        QCOMPARE(loader.lastError(), QStringLiteral("segmora is not loaded"));
        QVERIFY(catcher.messages().filter("[Cyto3Loader]").isEmpty());

        QVERIFY(install(stub("full"), besideProgram()));
        // A failed model load still leaves the library loaded, which is how the test reaches the
        // middle state.
        QVERIFY(!loader.load(m_brokenModel, 1, "cpu"));
        QCOMPARE(loader.inputSize(), cv::Size(0, 0));
        QCOMPARE(loader.status(), -4);
        QCOMPARE(loader.lastError(), QStringLiteral("Failed to query input size"));
        QVERIFY(anyContains(catcher.messages(), "[Cyto3Loader] get input size failed CYTO3_STATUS_INVALID_STATE"));

        QVERIFY(loader.load(m_model, 1, "cpu"));
        QCOMPARE(loader.inputSize(), cv::Size(96, 64));
    }

    void preprocess()
    {
        QVERIFY(install(stub("full"), besideProgram()));
        Cyto3Loader loader;
        QVERIFY(loader.load(m_model, 1, "cpu"));
        const std::vector<double> channels{3.0, 0.0};

        // A strided view is handed over as one block; labels come back at its size.
        cv::Mat big(80, 120, CV_8UC3, cv::Scalar(10, 20, 30));
        cv::Mat labels;
        // The view's rows are 96 * 3 = 288 bytes long but start 120 * 3 = 360 bytes apart in the
        // parent picture. Passing its data on as if it were packed would shear the image.
        loader.preprocess(big(cv::Rect(5, 5, 96, 64)), labels, channels, 30, 0.0f, 200, 0.4f, 15);
        QCOMPARE(loader.status(), 0);
        QCOMPARE(labels.type(), CV_16UC1);
        QCOMPARE(labels.size(), cv::Size(96, 64));
        // at() takes row, then column, so these are the first and last pixels of row 10 in the 96
        // wide mask.
        QCOMPARE(labels.at<uint16_t>(10, 0), uint16_t(3));
        QCOMPARE(labels.at<uint16_t>(10, 95), uint16_t(9 + 3));
        StubCounters c = counters(loader);
        QCOMPARE(c.preprocesses, 1);
        QCOMPARE(c.frees, 1);

        // Refused without asking the library.
        MessageCatcher catcher;
        const cv::Mat grey(64, 96, CV_8UC1, cv::Scalar(0));
        const cv::Mat four(64, 96, CV_8UC4, cv::Scalar(0));
        const cv::Mat colour(64, 96, CV_8UC3, cv::Scalar(0));
        // Four refusals: one colour channel, four colour channels, a channel list with one entry
        // instead of two, and an empty picture.
        for (const auto &[image, chans] : {std::pair{grey, channels}, std::pair{four, channels},
                                           std::pair{colour, std::vector<double>{0.0}}, std::pair{cv::Mat(), channels}}) {
            // The mask starts out non-empty, so finding it empty afterwards proves that the call
            // cleared it and left no stale labels.
            labels = cv::Mat(2, 2, CV_16UC1);
            loader.preprocess(image, labels, chans, 30, 0.0f, 200, 0.4f, 15);
            QVERIFY(labels.empty());
            QCOMPARE(loader.lastError(), QStringLiteral("Invalid image or channel parameters"));
        }
        QCOMPARE(counters(loader).preprocesses, 1);
        QCOMPARE(catcher.messages().filter("[Cyto3Loader] preprocess invalid input").size(), 4);

        // The library fails, or reports success with an unusable mask.
        for (int diameter : {-3, -1, -2}) {
            labels = cv::Mat(2, 2, CV_16UC1);
            loader.preprocess(colour, labels, channels, diameter, 0.0f, 200, 0.4f, 15);
            QVERIFY(labels.empty());
            QVERIFY(loader.status() != 0);
            QVERIFY(!loader.lastError().isEmpty());
        }
        QCOMPARE(catcher.messages().filter("[Cyto3Loader] preprocess failed").size(), 3);
        c = counters(loader);
        // One successful call plus the three failing ones. The four refused inputs add nothing.
        QCOMPARE(c.preprocesses, 4);
        // One block from the successful call and two from the three failures, so one of those
        // failures handed out no block.
        QCOMPARE(c.frees, 3); // every block the library handed out was given back
    }

    void preprocessBeforeModel()
    {
        Cyto3Loader loader;
        MessageCatcher catcher;
        cv::Mat labels(2, 2, CV_16UC1);
        // Picture type and channel count are valid here, so the missing model is the only reason
        // to refuse.
        loader.preprocess(cv::Mat(64, 96, CV_8UC3), labels, {0.0, 0.0}, 30, 0.0f, 200, 0.4f, 15);
        QVERIFY(labels.empty());
        QCOMPARE(loader.lastError(), QStringLiteral("segmora is not ready"));
        QVERIFY(anyContains(catcher.messages(), "[Cyto3Loader] preprocess skipped"));
    }

    void statusNames_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("name");
        QTest::newRow("0") << 0 << "CYTO3_STATUS_OK";
        QTest::newRow("-5") << -5 << "CYTO3_STATUS_INVALID_IMAGE";
        QTest::newRow("-8") << -8 << "CYTO3_STATUS_OOM";
        QTest::newRow("-101") << -101 << "CYTO3_STATUS_LIBRARY_LOAD_FAILED";
        // The named codes stop at -8 in this range, so -9 falls through to the unknown name, as
        // does a positive value.
        QTest::newRow("-9") << -9 << "CYTO3_STATUS_UNKNOWN";
        QTest::newRow("1") << 1 << "CYTO3_STATUS_UNKNOWN";
    }
    void statusNames()
    {
        QFETCH(int, status);
        QFETCH(QString, name);
        QCOMPARE(Cyto3Loader::statusName(status), name);
    }

private:
    // Deletes the folder and both model files when the test object is destroyed. The two paths
    // below point into it.
    QTemporaryDir m_models;
    QString m_model;
    QString m_brokenModel;
};

// Creates a QCoreApplication without any GUI, which applicationDirPath() needs to find the program
// folder.
QTEST_GUILESS_MAIN(TestCyto3Loader)
#include "test_cyto3_loader.moc"
