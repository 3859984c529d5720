// The about box's licence list against what the running program really
// maps: this test program starts itself as the program (its whole main(),
// on the repository's simulated camera, as scripts/run.sh starts it); inside,
// an observer waits for the camera's pictures, plays a video with sound,
// runs the segmentation library on a picture and then reads
// /proc/self/maps. Every mapped library must be in the list: a Debian
// library through its source package, ONNX Runtime (which comes from
// elsewhere) by its name.
#include "StartUp.h"
#include "Smart/Cyto3Loader.h"
#include "mainwindow/MainWindow2.h"
#include "mainwindow/MainWindow2Ui.h"
#include "view/VideoPlayWidget.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <opencv2/core.hpp>

namespace {

// Set for the run this test starts: where the observer writes its report,
// the video it plays and the model it segments with.
const char kReportVariable[] = "ORVANT_LICENCE_RUN_REPORT";
const char kVideoVariable[] = "ORVANT_LICENCE_RUN_VIDEO";
const char kModelVariable[] = "ORVANT_LICENCE_RUN_MODEL";
const int kObserveMs = 180000;

QString programFolder() { return QCoreApplication::applicationDirPath(); }

// The shared libraries this process maps, by path.
QStringList mappedLibraries()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    QSet<QString> paths;
    if (!maps.open(QIODevice::ReadOnly))
        return {};
    const QRegularExpression library(QStringLiteral("\\.so(\\.[0-9.]+)?$"));
    for (const QByteArray &line : maps.readAll().split('\n')) {
        const int slash = line.indexOf(" /");
        if (slash < 0)
            continue;
        const QString path = QString::fromLocal8Bit(line.mid(slash + 1)).trimmed();
        if (library.match(QFileInfo(path).fileName()).hasMatch())
            paths.insert(path);
    }
    QStringList sorted(paths.begin(), paths.end());
    sorted.sort();
    return sorted;
}

// Watches the program from the inside: camera pictures, then the video,
// then the segmentation; then reports what is mapped and ends the program.
class RunObserver : public QObject
{
public:
    explicit RunObserver(const QString &reportPath)
        : QObject(qApp)
        , m_reportPath(reportPath)
    {
        m_clock.start();
        connect(&m_timer, &QTimer::timeout, this, &RunObserver::look);
        m_timer.start(100);
    }

private:
    MainWindow2 *findWindow() const
    {
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (auto *window = qobject_cast<MainWindow2 *>(widget); window && window->isVisible())
                return window;
        return nullptr;
    }

    void look()
    {
        MainWindow2 *window = findWindow();
        if (m_clock.elapsed() > kObserveMs) {
            finish();
            return;
        }
        if (!window)
            return;
        if (!m_cameraShown) {
            m_cameraShown = window->form()->fps_label->text().toDouble() > 0;
            if (m_cameraShown)
                window->onImageSelected(qEnvironmentVariable(kVideoVariable));
            return;
        }
        if (!m_videoPlayed) {
            auto *player = qobject_cast<VideoPlayWidget *>(window->videoTabWidget()->currentWidget());
            if (!player)
                return;
            VideoFrame frame;
            player->getCurrentFrame(frame);
            m_videoPlayed = !frame.isEmpty();
            if (!m_videoPlayed)
                return;
            m_playedAt = m_clock.elapsed();
        }
        // Sound starts beside the pictures: give it a second.
        if (m_clock.elapsed() - m_playedAt < 1000)
            return;
        if (!m_segmented) {
            Cyto3Loader loader;
            if (loader.load(qEnvironmentVariable(kModelVariable), 1, QStringLiteral("cpu"))) {
                // The test model echoes the picture (at its own size, 56 x 40):
                // one cell of label 1 + 256 on black.
                cv::Mat picture(40, 56, CV_8UC3, cv::Scalar(0, 0, 0));
                picture(cv::Rect(10, 10, 8, 8)).setTo(cv::Scalar(1, 1, 1));
                cv::Mat labels;
                loader.preprocess(picture, labels, {0.0, 0.0}, 30, 0.0f, 200, 0.4f, 15);
                m_segmented = !labels.empty();
            }
            m_segmentError = loader.lastError();
        }
        finish();
    }

    void finish()
    {
        m_timer.stop();
        QJsonObject report;
        report["camera"] = m_cameraShown;
        report["video"] = m_videoPlayed;
        report["segmented"] = m_segmented;
        report["segmentError"] = m_segmentError;
        report["libraries"] = QJsonArray::fromStringList(mappedLibraries());
        QFile file(m_reportPath);
        if (file.open(QIODevice::WriteOnly))
            file.write(QJsonDocument(report).toJson());
        file.close();
        QCoreApplication::exit(0);
    }

    QString m_reportPath;
    QTimer m_timer;
    QElapsedTimer m_clock;
    bool m_cameraShown = false;
    bool m_videoPlayed = false;
    bool m_segmented = false;
    qint64 m_playedAt = 0;
    QString m_segmentError;
};

void startObserver()
{
    const QString report = qEnvironmentVariable(kReportVariable);
    if (!report.isEmpty())
        new RunObserver(report);
}
Q_COREAPP_STARTUP_FUNCTION(startObserver)

bool copyFresh(const QString &from, const QString &to)
{
    QFile::remove(to);
    return QDir().mkpath(QFileInfo(to).path()) && QFile::copy(from, to);
}

QString run(const QString &program, const QStringList &arguments, int *exitCode = nullptr)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(120000))
        return {};
    if (exitCode)
        *exitCode = process.exitCode();
    return QString::fromLocal8Bit(process.readAllStandardOutput());
}

// The libraries from outside Debian the list names from its own table.
QSet<QString> foreignLibraries()
{
    QSet<QString> names;
    QFile table(QStringLiteral(ORVANT_NON_DEBIAN_LICENSES));
    if (!table.open(QIODevice::ReadOnly))
        return names;
    for (const QByteArray &line : table.readAll().split('\n'))
        if (!line.startsWith('#') && line.contains('|'))
            names.insert(QString::fromUtf8(line.left(line.indexOf('|'))));
    return names;
}

QString sonameOf(const QString &path)
{
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("SONAME\\s+(\\S+)")).match(run(QStringLiteral("objdump"), {"-p", path}));
    return m.hasMatch() ? m.captured(1) : QFileInfo(path).fileName();
}

// Path -> Debian source package, for the paths dpkg knows (also through
// the merged /usr).
QHash<QString, QString> sourcePackages(const QStringList &paths)
{
    QStringList candidates;
    for (const QString &path : paths) {
        candidates << path;
        candidates << (path.startsWith(QLatin1String("/usr/")) ? path.mid(4) : QStringLiteral("/usr") + path);
        const QString real = QFileInfo(path).canonicalFilePath();
        if (!real.isEmpty() && real != path)
            candidates << real << (real.startsWith(QLatin1String("/usr/")) ? real.mid(4) : QStringLiteral("/usr") + real);
    }
    QHash<QString, QString> binaryOf;
    const QRegularExpression owner(QStringLiteral("^([^:, ]+)[^ ]*: (/.*)$"));
    for (const QString &line : run(QStringLiteral("dpkg-query"), QStringList{"-S"} + candidates).split('\n')) {
        const QRegularExpressionMatch m = owner.match(line);
        if (m.hasMatch())
            binaryOf.insert(m.captured(2), m.captured(1));
    }
    QSet<QString> binaries(binaryOf.begin(), binaryOf.end());
    QHash<QString, QString> sourceOf;
    for (const QString &line :
         run(QStringLiteral("dpkg-query"), QStringList{"-W", "-f=${Package} ${source:Package}\\n"} +
                                               QStringList(binaries.begin(), binaries.end()))
             .split('\n')) {
        const QStringList parts = line.split(QLatin1Char(' '));
        if (parts.size() == 2)
            sourceOf.insert(parts.at(0), parts.at(1));
    }
    QHash<QString, QString> result;
    for (const QString &path : paths) {
        const QString real = QFileInfo(path).canonicalFilePath();
        for (const QString &c : {path, path.mid(4), QStringLiteral("/usr") + path, real, real.mid(4), QStringLiteral("/usr") + real}) {
            if (binaryOf.contains(c)) {
                result.insert(path, sourceOf.value(binaryOf.value(c)));
                break;
            }
        }
    }
    return result;
}

} // namespace

class LicenceCoverageTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void everyMappedLibraryIsListed();
};

void LicenceCoverageTest::everyMappedLibraryIsListed()
{
    QTemporaryDir home; // a fresh home, as a new user has
    QVERIFY(home.isValid());
    // The segmentation library and its runtime in this program's plug-in
    // folder, as the program has them; the test model made by segmora's tool.
    QVERIFY(copyFresh(QStringLiteral(ORVANT_PLUGIN_DIR "/libsegmora.so"), programFolder() + "/plugins/libsegmora.so"));
    QVERIFY(copyFresh(QStringLiteral(ORVANT_PLUGIN_DIR "/libonnxruntime.so.1"),
                      programFolder() + "/plugins/libonnxruntime.so.1"));
    int exitCode = -1;
    run(QStringLiteral("/usr/bin/python3"), {QStringLiteral(SEGMORA_MAKE_MODELS), QStringLiteral("tests"), home.path()},
        &exitCode);
    QCOMPARE(exitCode, 0);
    const QString model = home.filePath(QStringLiteral("echo.onnx"));
    QVERIFY(QFileInfo::exists(model));
    // Two seconds of moving pictures with a tone.
    const QString video = home.filePath(QStringLiteral("clip.mp4"));
    run(QStringLiteral("ffmpeg"), {"-v", "error", "-y", "-f", "lavfi", "-i", "testsrc=size=320x240:rate=25:duration=2", "-f",
                                   "lavfi", "-i", "sine=frequency=440:duration=2", "-c:v", "libx264", "-pix_fmt", "yuv420p",
                                   "-c:a", "aac", "-shortest", video},
        &exitCode);
    QCOMPARE(exitCode, 0);

    const QString report = home.filePath(QStringLiteral("run.json"));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", home.path());
    env.remove("XDG_DATA_HOME");
    env.remove("XDG_CONFIG_HOME");
    env.insert("XDG_RUNTIME_DIR", home.path() + "/run");
    QDir().mkpath(home.path() + "/run");
    QFile::setPermissions(home.path() + "/run", QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    env.insert("KTCAM_SIMULATED_CAMERAS", QStringLiteral(ORVANT_SOURCE_DIR "/scripts/simulated-camera.json"));
    env.remove("ORVANT_SIMULATED_NETCAMS");
    env.insert(kReportVariable, report);
    env.insert(kVideoVariable, video);
    env.insert(kModelVariable, model);
    QProcess program;
    program.setProcessEnvironment(env);
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program.start(QCoreApplication::applicationFilePath(), QStringList());
    QVERIFY(program.waitForStarted());
    QVERIFY2(program.waitForFinished(kObserveMs + 60000), "the program did not end after the observation");
    QCOMPARE(program.exitCode(), 0);

    QFile file(report);
    QVERIFY2(file.open(QIODevice::ReadOnly), "the program wrote no report");
    const QJsonObject seen = QJsonDocument::fromJson(file.readAll()).object();
    QVERIFY2(seen.value("camera").toBool(), "the camera showed no pictures");
    QVERIFY2(seen.value("video").toBool(), "the video did not play");
    QVERIFY2(seen.value("segmented").toBool(), qPrintable("the segmentation did not run: " + seen.value("segmentError").toString()));
    const QStringList mapped = seen.value("libraries").toVariant().toStringList();
    QVERIFY(mapped.size() > 50);

    // The list as the build wrote it: each entry's source package and libraries.
    QFile listFile(QStringLiteral(ORVANT_LICENSE_LIST));
    QVERIFY2(listFile.open(QIODevice::ReadOnly), qPrintable(listFile.fileName()));
    const QJsonArray entries = QJsonDocument::fromJson(listFile.readAll()).array();
    QVERIFY(!entries.isEmpty());
    QSet<QString> listedPackages;
    QSet<QString> listedLibraries;
    for (const QJsonValue &e : entries) {
        listedPackages.insert(e.toObject().value("package").toString());
        for (const QJsonValue &library : e.toObject().value("libraries").toArray())
            listedLibraries.insert(library.toString());
    }

    // The project's own libraries (in the build tree) need no entry; a
    // library from elsewhere that travels there does.
    const QString buildTree = QDir(QStringLiteral(ORVANT_BUILD_DIR)).canonicalPath() + QLatin1Char('/');
    const QSet<QString> foreign = foreignLibraries();
    QVERIFY(!foreign.isEmpty());
    QStringList system;
    QStringList missing;
    for (const QString &path : mapped) {
        const QString soname = sonameOf(path);
        if (QFileInfo(path).canonicalFilePath().startsWith(buildTree) && !foreign.contains(soname))
            continue;
        if (foreign.contains(soname)) {
            if (!listedLibraries.contains(soname))
                missing << soname;
            continue;
        }
        system << path;
    }
    QVERIFY(std::any_of(mapped.begin(), mapped.end(), [](const QString &p) { return p.endsWith("libonnxruntime.so.1"); }));
    const QHash<QString, QString> sources = sourcePackages(system);
    for (const QString &path : system) {
        const QString source = sources.value(path);
        if (source.isEmpty())
            missing << path + QStringLiteral(" (no Debian package)");
        else if (!listedPackages.contains(source))
            missing << path + QStringLiteral(" (") + source + QLatin1Char(')');
    }
    QVERIFY2(missing.isEmpty(), qPrintable(QStringLiteral("not in the licence list:\n") + missing.join('\n')));
}

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsSet(kReportVariable)) {
        // Started by the test: the program itself, under its own name and
        // with the plug-ins the program finds beside itself.
        char name[] = "orvant";
        argv[0] = name;
        MainWindow2::setPluginFolder(QStringLiteral(ORVANT_PLUGIN_DIR));
        return runProgram(argc, argv);
    }
    QApplication app(argc, argv);
    LicenceCoverageTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_gui_licence_coverage.moc"
