// The counter's high-quality mode: the diameter rules, the label
// measurements (box-limited against whole-image scans), and a run through
// the real segmentation library with an echo model whose labels are drawn
// into the picture (label = red + 256 × green); without the library only
// this mode is missing.
#include "Smart/automaticcounter/AutomaticCounter.h"
#include "testsupport/MessageCatcher.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <opencv2/imgproc.hpp>

namespace {

QString programFolder() { return QCoreApplication::applicationDirPath(); }

void removeInstalled()
{
    QFile::remove(programFolder() + "/libsegmora.so");
    QFile::remove(programFolder() + "/plugins/libsegmora.so");
    QFile::remove(programFolder() + "/plugins/libonnxruntime.so.1");
    QFile::remove(programFolder() + "/model/dravik_cell.onnx");
}

bool copyFresh(const QString &from, const QString &to)
{
    QFile::remove(to);
    return QDir().mkpath(QFileInfo(to).path()) && QFile::copy(from, to);
}

cv::Mat disc(cv::Mat grey, cv::Point centre, int radius)
{
    cv::circle(grey, centre, radius, cv::Scalar(255), cv::FILLED);
    return grey;
}

const QColor kOutline(255, 255, 0);
const QColor kLabel(0, 0, 255);

} // namespace

class TestCellCount : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        qRegisterMetaType<std::vector<AutomaticCounter::ContourInfo>>();
        removeInstalled();
    }
    void cleanupTestCase() { removeInstalled(); }

    void diameterRules()
    {
        const struct { int in, out; } accepted[] = {{4, 5}, {5, 5}, {30, 30}, {80, 80}, {81, 30}, {-3, 5}};
        for (const auto &a : accepted)
            QCOMPARE(AutomaticCounter::acceptedDiameter(a.in), a.out);
        const struct { int w, h, area; } sizes[] = {{2500, 2000, 50}, {3500, 2000, 100}, {3000, 3000, 200}, {3000, 2000, 50}};
        for (const auto &s : sizes)
            QCOMPARE(AutomaticCounter::smallestBlobArea(cv::Mat(s.h, s.w, CV_8UC1)), s.area);

        // Polygon areas of discs of radius 5 and 6.5 give 10- and 13-ish
        // diameters; their median is truncated.
        cv::Mat grey = cv::Mat::zeros(100, 100, CV_8UC1);
        disc(grey, {25, 25}, 5);
        disc(grey, {70, 70}, 7);
        std::vector<std::vector<cv::Point>> c;
        cv::Mat bin = grey.clone();
        cv::findContours(bin, c, cv::RETR_LIST, cv::CHAIN_APPROX_NONE);
        float sum = 0;
        for (const auto &k : c)
            sum += static_cast<float>(2.0 * std::sqrt(cv::contourArea(k) / CV_PI));
        QCOMPARE(AutomaticCounter::estimateCellDiameter(grey, 50, 50000), int(sum * 0.5f));
        QVERIFY(int(sum * 0.5f) >= 10 && int(sum * 0.5f) <= 12);
        // Only the larger blob qualifies.
        QVERIFY(AutomaticCounter::estimateCellDiameter(grey, 100, 50000) >= 12);
        QCOMPARE(AutomaticCounter::estimateCellDiameter(cv::Mat::zeros(50, 50, CV_8UC1), 50, 50000), 30);
    }

    // The box-limited measurements equal the whole-image scans: labels at
    // the borders, with holes, in two pieces, and a missing label.
    void measurementsMatchPlainScans()
    {
        cv::Mat labels = cv::Mat::zeros(120, 160, CV_16UC1);
        cv::rectangle(labels, {0, 0}, {20, 15}, cv::Scalar(1), cv::FILLED);
        cv::circle(labels, {80, 60}, 20, cv::Scalar(2), cv::FILLED);
        cv::circle(labels, {80, 60}, 6, cv::Scalar(0), cv::FILLED); // hole
        cv::rectangle(labels, {140, 100}, {159, 119}, cv::Scalar(3), cv::FILLED);
        cv::rectangle(labels, {30, 90}, {40, 100}, cv::Scalar(5), cv::FILLED);
        cv::rectangle(labels, {60, 100}, {70, 110}, cv::Scalar(5), cv::FILLED); // second piece
        cv::line(labels, {100, 5}, {150, 5}, cv::Scalar(6));
        const int count = AutomaticCounter::labelCount(labels);
        QCOMPARE(count, 6);
        std::vector<std::vector<cv::Point>> contours;
        const auto areas = AutomaticCounter::labelContours(labels, count, contours);
        const auto perimeters = AutomaticCounter::labelPerimeters(labels, count);
        const auto centers = AutomaticCounter::labelCentroids(labels);
        const auto m = AutomaticCounter::measureLabels(labels, count);
        QCOMPARE(m.areas, areas);
        QCOMPARE(m.contours, contours);
        QCOMPARE(m.perimeters, perimeters);
        QCOMPARE(int(centers.size()), 5); // label 4 has no pixel
        QCOMPARE(m.centers.size(), centers.size());
        for (size_t i = 0; i < centers.size(); ++i)
            QVERIFY(cv::norm(m.centers[i] - centers[i]) < 1e-4);
        QCOMPARE(areas[0], 21 * 16);
        QCOMPARE(areas[3], 0);
        QVERIFY(contours[3].empty());
    }

    void withoutLibrary()
    {
        AutomaticCounter counter;
        QVERIFY(!counter.loadModel());
        QSignalSpy pix(&counter, &AutomaticCounter::showDstPix);
        QSignalSpy failed(&counter, &AutomaticCounter::signalCountFailed);
        QImage image(60, 40, QImage::Format_RGB888);
        image.fill(Qt::black);
        QPainter(&image).fillRect(10, 10, 10, 10, Qt::white);
        counter.onSetOriginImage(QPixmap::fromImage(image));
        counter.setCountBaseInfo({AutomaticCounter::HighQuality, 0.0, false});
        QTest::ignoreMessage(QtWarningMsg, "No Model");
        counter.onStart();
        QCOMPARE(pix.count() + failed.count(), 0);
        counter.setCountBaseInfo({AutomaticCounter::Fast, 0.0, false});
        counter.onSetMethod(AutomaticCounter::OtsuBright);
        counter.onSetCountProcessParams({}, {}, kOutline, kLabel);
        QCOMPARE(pix.count(), 1);
    }

    void realLibrary()
    {
        QTemporaryDir models;
        QProcess python;
        python.start("/usr/bin/python3", {SEGMORA_MAKE_MODELS, "tests", models.path()});
        QVERIFY(python.waitForFinished(120000));
        QCOMPARE(python.exitCode(), 0);
        QVERIFY(copyFresh(QStringLiteral(SEGMORA_PLUGIN_DIR "/libsegmora.so"), programFolder() + "/plugins/libsegmora.so"));
        QVERIFY(copyFresh(QStringLiteral(SEGMORA_PLUGIN_DIR "/libonnxruntime.so.1"),
                          programFolder() + "/plugins/libonnxruntime.so.1"));
        QVERIFY(copyFresh(models.filePath("echo.onnx"), programFolder() + "/model/dravik_cell.onnx"));

        AutomaticCounter counter;
        QVERIFY(counter.loadModel());
        QSignalSpy pix(&counter, &AutomaticCounter::showDstPix);
        QSignalSpy failed(&counter, &AutomaticCounter::signalCountFailed);
        QSignalSpy infos(&counter, &AutomaticCounter::sendContourInfos);

        // The echo model's size (56 × 40): labels 1, 2, 3 as red values.
        QImage image(56, 40, QImage::Format_RGB888);
        image.fill(Qt::black);
        {
            QPainter p(&image);
            p.fillRect(5, 5, 5, 5, QColor(1, 0, 0));
            p.fillRect(20, 10, 6, 4, QColor(2, 0, 0));
            p.fillRect(35, 20, 8, 8, QColor(3, 0, 0));
        }
        counter.setCountBaseInfo({AutomaticCounter::HighQuality, 20.0, true});
        counter.onSetCountProcessParams({true, 1000, 2000}, {}, kOutline, kLabel); // filters do not apply
        counter.onSetOriginImage(QPixmap::fromImage(image));
        counter.onStart();
        QCOMPARE(failed.count(), 0);
        QCOMPARE(pix.count(), 1);
        counter.onGetContourInfos();
        auto list = infos.last().at(0).value<std::vector<AutomaticCounter::ContourInfo>>();
        QCOMPARE(int(list.size()), 3);
        const struct { int area; float x, y; } cells[] = {{25, 7, 7}, {24, 22.5f, 11.5f}, {64, 38.5f, 23.5f}};
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(list[i].index, i + 1);
            QCOMPARE(int(list[i].area), cells[i].area);
            QVERIFY(qAbs(list[i].center.x - cells[i].x) < 1e-3 && qAbs(list[i].center.y - cells[i].y) < 1e-3);
            QVERIFY(!list[i].contour.empty() && list[i].perimeter > 0);
        }
        QImage out = pix.last().at(0).value<QPixmap>().toImage().convertToFormat(QImage::Format_RGB888);
        QCOMPARE(out.pixelColor(2, 2), QColor(Qt::black));
        QCOMPARE(out.pixelColor(35, 20), kLabel); // outline

        // A colour change redraws from the cache without running the model.
        {
            MessageCatcher catcher;
            counter.onSetCountProcessParams({}, {}, QColor(0, 255, 0), kLabel);
            QVERIFY(!catcher.messages().join('\n').contains("preprocessImage started"));
        }
        QCOMPARE(pix.count(), 2);
        out = pix.last().at(0).value<QPixmap>().toImage().convertToFormat(QImage::Format_RGB888);
        QCOMPARE(out.pixelColor(35, 20), kLabel);
        int filled = 0;
        for (int y = 20; y < 28; ++y)
            for (int x = 35; x < 43; ++x)
                filled += out.pixelColor(x, y) == QColor(0, 255, 0);
        QVERIFY(filled > 0);

        // A picture without cells: a failed count, and nothing left of the
        // earlier cells to redraw over it. (The library numbers its labels
        // without gaps, so a label without pixels cannot come from it.)
        QImage empty = image;
        empty.fill(Qt::black);
        counter.onSetOriginImage(QPixmap::fromImage(empty));
        QCOMPARE(failed.count(), 1);
        QCOMPARE(pix.count(), 2);
        counter.onSetCountProcessParams({}, {}, kOutline, kLabel);
        QCOMPARE(pix.count(), 2);

        // A picture of the wrong size still counts (resized both ways).
        QImage big = image.scaled(112, 80);
        QPainter(&big).fillRect(70, 40, 16, 16, QColor(3, 0, 0));
        counter.onSetOriginImage(QPixmap::fromImage(big));
        QCOMPARE(pix.count(), 3);

        // After stop the cache is gone: a restart on a new picture counts anew.
        counter.onStop();
        counter.onSetCountProcessParams({}, {}, kOutline, kLabel);
        QCOMPARE(pix.count(), 3);
    }
};

QTEST_MAIN(TestCellCount)
#include "test_cell_count.moc"
