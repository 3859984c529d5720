// The README's run command on a fresh home, under Xvfb: scripts/run.sh sets
// the program up (the repository's one-camera set) and starts it; the
// camera tab must show the moving simulated picture with FPS, resolution and
// format filled. A screenshot of the window goes into the test's temporary
// folder.
//
// The run command starts this test program (ORVANT_BIN), which then runs the
// program's whole main() (what build/bin/orvant runs) with an observer that
// looks at the window from the inside and writes what it saw into a report
// for the test.
#include "StartUp.h"
#include "mainwindow/MainWindow2.h"
#include "mainwindow/MainWindow2Ui.h"
#include "view/VideoWidget.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>
#include <QtTest>

namespace {

// Set by the test for the run it starts: where the observer writes its report.
const char kReportVariable[] = "ORVANT_README_RUN_REPORT";
const int kObserveMs = 120000;

QString screenshotPath(const QString &report) { return QFileInfo(report).absolutePath() + "/readme-run.png"; }

// The camera tab's part of the screen as the X server shows it.
QImage grabCameraView(MainWindow2 *window)
{
    VideoWidget *view = window->liveView();
    const QPoint topLeft = view->mapToGlobal(QPoint(0, 0));
    return window->windowHandle()->screen()
        ->grabWindow(0, topLeft.x(), topLeft.y(), view->width(), view->height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

int differingPixels(const QImage &a, const QImage &b)
{
    if (a.size() != b.size())
        return a.width() * a.height();
    int count = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto *p = reinterpret_cast<const QRgb *>(a.constScanLine(y));
        const auto *q = reinterpret_cast<const QRgb *>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x)
            count += p[x] != q[x];
    }
    return count;
}

int distinctColours(const QImage &image)
{
    QSet<QRgb> colours;
    for (int y = 0; y < image.height() && colours.size() < 1000; y += 4)
        for (int x = 0; x < image.width() && colours.size() < 1000; x += 4)
            colours.insert(image.pixel(x, y));
    return colours.size();
}

// Watches the program from inside its own process until the camera tab shows
// frames with its fields filled and the picture has moved, or time runs out;
// then writes the report and the screenshot and ends the program.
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
        if (window && window->windowHandle() && window->windowHandle()->isExposed()) {
            Ui::MainWindow2 *ui = window->form();
            m_fps = ui->fps_label->text();
            m_resolution = ui->resolution_label->text();
            m_format = ui->format_label->text();
            m_cameraTabCurrent = ui->video_tabWidget->currentWidget() == window->liveView();
            const bool filled = m_fps.toDouble() > 0 && !m_format.isEmpty() &&
                                QRegularExpression(QStringLiteral("^[1-9]\\d*x[1-9]\\d*$")).match(m_resolution).hasMatch();
            if (filled) {
                const QImage grab = grabCameraView(window);
                if (m_first.isNull()) {
                    if (distinctColours(grab) > 16) // a picture, not the empty view
                        m_first = grab;
                } else if (differingPixels(m_first, grab) > 0) {
                    finish(window, grab);
                    return;
                }
            }
        }
        if (m_clock.elapsed() > kObserveMs)
            finish(window, QImage());
    }

    void finish(MainWindow2 *window, const QImage &second)
    {
        m_timer.stop();
        QJsonObject report;
        report["window"] = window != nullptr;
        report["cameraSet"] = qEnvironmentVariable("KTCAM_SIMULATED_CAMERAS");
        report["fps"] = m_fps;
        report["resolution"] = m_resolution;
        report["format"] = m_format;
        report["cameraTabCurrent"] = m_cameraTabCurrent;
        report["firstColours"] = m_first.isNull() ? 0 : distinctColours(m_first);
        report["differing"] = second.isNull() ? 0 : differingPixels(m_first, second);
        report["pixels"] = m_first.width() * m_first.height();
        if (window) {
            report["tabs"] = window->videoTabWidget()->count();
            const QPixmap shot = window->windowHandle()->screen()->grabWindow(window->winId());
            report["screenshot"] = shot.save(screenshotPath(m_reportPath)) ? shot.width() : 0;
        }
        QFile file(m_reportPath);
        if (file.open(QIODevice::WriteOnly))
            file.write(QJsonDocument(report).toJson());
        file.close();
        QCoreApplication::exit(0);
    }

    QString m_reportPath;
    QTimer m_timer;
    QElapsedTimer m_clock;
    QImage m_first;
    QString m_fps, m_resolution, m_format;
    bool m_cameraTabCurrent = false;
};

void startObserver()
{
    const QString report = qEnvironmentVariable(kReportVariable);
    if (!report.isEmpty())
        new RunObserver(report);
}
Q_COREAPP_STARTUP_FUNCTION(startObserver)

QJsonObject readReport(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(file.readAll()).object() : QJsonObject();
}

// The capabilities of the camera set the run command names, "WxH" each.
QStringList setResolutions(const QString &path)
{
    QFile file(path);
    QStringList sizes;
    if (!file.open(QIODevice::ReadOnly))
        return sizes;
    for (const QJsonValue &camera : QJsonDocument::fromJson(file.readAll()).object().value("cameras").toArray())
        for (const QJsonValue &cap : camera.toObject().value("capabilities").toArray())
            sizes << QStringLiteral("%1x%2").arg(cap.toObject().value("width").toInt()).arg(cap.toObject().value("height").toInt());
    return sizes;
}

} // namespace

class ReadmeRunTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void runCommandShowsTheMovingCameraPicture();
};

void ReadmeRunTest::runCommandShowsTheMovingCameraPicture()
{
    const QString script = QStringLiteral(ORVANT_RUN_SCRIPT);
    QVERIFY2(QFileInfo(script).isExecutable(), qPrintable(script));
    QTemporaryDir home; // a fresh home, as a new user has
    QVERIFY(home.isValid());
    // The report and the screenshot stay in the test's own temporary folder.
    const QString kept = qEnvironmentVariable("TEST_TMPDIR", home.path());
    QDir().mkpath(kept);
    const QString report = kept + QStringLiteral("/readme-run.json");
    QFile::remove(report);
    QFile::remove(screenshotPath(report));

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", home.path());
    env.remove("XDG_DATA_HOME"); // the defaults below the fresh home
    env.remove("XDG_CONFIG_HOME");
    env.insert("XDG_RUNTIME_DIR", home.path() + "/run");
    QDir().mkpath(home.path() + "/run");
    QFile::setPermissions(home.path() + "/run", QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    env.remove("KTCAM_SIMULATED_CAMERAS"); // the run command's own camera set
    env.remove("ORVANT_SIMULATED_NETCAMS");
    env.insert("ORVANT_BIN", QCoreApplication::applicationFilePath());
    env.insert(kReportVariable, report);

    QProcess run;
    run.setProcessEnvironment(env);
    run.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    run.start(script, QStringList());
    QVERIFY(run.waitForStarted());
    QVERIFY2(run.waitForFinished(kObserveMs + 60000), "the program did not end after the observation");
    QCOMPARE(run.exitStatus(), QProcess::NormalExit);
    QCOMPARE(run.exitCode(), 0);

    const QJsonObject seen = readReport(report);
    qInfo().noquote() << QJsonDocument(seen).toJson(QJsonDocument::Compact);
    QVERIFY2(seen.value("window").toBool(), "no main window shown");
    QCOMPARE(seen.value("tabs").toInt(), 1);
    QVERIFY2(seen.value("cameraTabCurrent").toBool(), "the camera tab is not shown");
    QVERIFY2(seen.value("fps").toString().toDouble() > 0, "FPS not filled");
    // The run command named a camera set kept in the repository; the camera
    // opened at one of its sizes.
    const QString set = seen.value("cameraSet").toString();
    QVERIFY2(QFileInfo(set).absolutePath() == QFileInfo(script).absolutePath(), qPrintable(set));
    QVERIFY2(setResolutions(set).contains(seen.value("resolution").toString()), "resolution not filled");
    QVERIFY2(!seen.value("format").toString().isEmpty(), "format not filled");
    QVERIFY2(seen.value("firstColours").toInt() > 16, "the camera tab shows no picture");
    QVERIFY2(seen.value("differing").toInt() > 0, "the picture does not move");
    QVERIFY(seen.value("screenshot").toInt() > 0);
    QVERIFY(!QImage(screenshotPath(report)).isNull());
    qInfo().noquote() << "Screenshot:" << screenshotPath(report);
}

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsSet(kReportVariable)) {
        // Started by the run command: the program itself, under its own name
        // and with the plug-ins the program finds beside itself.
        char name[] = "orvant";
        argv[0] = name;
        MainWindow2::setPluginFolder(QStringLiteral(ORVANT_PLUGIN_DIR));
        return runProgram(argc, argv);
    }
    QApplication app(argc, argv);
    ReadmeRunTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_gui_readme_run.moc"
