// A measurement template holding one polygon of very many points, imported
// through the measurement page of the running main window: the window keeps
// answering while it is built, listed and drawn, and afterwards while the
// mouse moves over it and selects it. The longest time the GUI thread did
// not get to its events is measured for 20 000 and 100 000 points; it must
// not grow faster than the points do.
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

#include "foundation/SettingIni.h"
#include "foundation/TranslationManager.h"
#include "mainwindow/MainWindow2.h"
#include "mainwindow/MainWindow2Ui.h"
#include "measure/MeasureWidget.h"
#include "scene/MainScene.h"
#include "shapes/GraphicsItemBase.h"
#include "render/GraphicsView.h"
#include "view/VideoWidget.h"

#include "testsupport/EventWait.h"
#include "testsupport/GuiStallMeter.h"
#include "testsupport/ModalAnswers.h"

namespace {

// A template as the page exports it: one polygon whose points run round an
// ellipse inside the 640 x 480 picture.
QByteArray polygonTemplate(int count)
{
    QJsonArray points;
    for (int i = 0; i < count; ++i) {
        const double a = 2 * M_PI * i / count;
        points.append(QJsonObject{{"x", 320 + 250 * std::cos(a)}, {"y", 240 + 180 * std::sin(a)}});
    }
    const QJsonObject shape{{"drawName", "InsertPoly"}, {"type", 26}, {"point", points}, {"LayerName", "Layer 1"},
                            {"LineColor", "#ffff0000"}};
    return QJsonDocument(QJsonArray{shape}).toJson(QJsonDocument::Compact);
}

} // namespace

class LargeShapeImportTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(TranslationManager::instance()->loadXml(QStringLiteral(":/Language/lang_en.xml")));
        QVERIFY(m_dir.isValid());
    }
    void windowKeepsAnswering_data();
    void windowKeepsAnswering();

private:
    QTemporaryDir m_dir;
    QMap<int, qint64> m_worst; // points -> longest stall
};

void LargeShapeImportTest::windowKeepsAnswering_data()
{
    QTest::addColumn<int>("points");
    QTest::newRow("20 000 points") << 20000;
    QTest::newRow("100 000 points") << 100000;
}

void LargeShapeImportTest::windowKeepsAnswering()
{
    QFETCH(int, points);
    const QString path = m_dir.filePath(QStringLiteral("poly-%1.tmp").arg(points));
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(polygonTemplate(points));
    }

    MainWindow2::setMemoryProbe([] { return qint64(4096) << 20; });
    MainWindow2 window;
    window.resize(1200, 900);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.setMeasureFileDialog([&path](bool, const QString &, const QString &, const QString &) { return path; });
    MeasureWidget &page = *window.form()->mesurePage_widget;
    page.ensureForm();
    auto *view = new VideoWidget(window.videoTabWidget(), false);
    QVERIFY(window.addViewTab(view, QStringLiteral("picture.png"), MainWindow2::ImageTabKind));
    QPixmap picture(640, 480);
    picture.fill(Qt::darkGray);
    view->setImage(picture, false);
    view->fitImageToView(1.0);
    view->scrollToOrigin();
    QTest::qWait(200);

    // Whatever the import asks (clearing the empty layers) is answered yes.
    answerModal(&QMessageBox::staticMetaObject, [](QWidget *modal) {
        if (auto *box = qobject_cast<QMessageBox *>(modal))
            for (QAbstractButton *b : box->buttons())
                if (b->text() == QLatin1String("Yes"))
                    return b->click();
        modal->close();
    });

    GuiStallMeter meter;
    meter.start();
    QElapsedTimer clock;
    clock.start();
    // The button is pressed from the event loop, as a click would be.
    QTimer::singleShot(0, page.findChild<QPushButton *>(QStringLiteral("importTemplate_btn")), &QPushButton::click);
    QVERIFY(QTest::qWaitFor([&] { return view->scene()->shapeList().size() == 1 && !view->isLoadingShapes(); },
                            5 * 60 * 1000));
    const qint64 importMs = clock.elapsed();
    GraphicsItemBase *shape = view->scene()->shapeList().first();
    QCOMPARE(shape->pointCount(), points);

    // Then the user works on: the window is drawn, the mouse crosses the
    // polygon's outline and its inside, and clicks it.
    QWidget *viewport = view->graphicsView()->viewport();
    const QPoint centre = view->graphicsView()->mapFromScene(QPointF(320, 240));
    const QPoint outline = view->graphicsView()->mapFromScene(QPointF(570, 240));
    for (int i = 0; i < 20; ++i) {
        QTest::mouseMove(viewport, i % 2 ? centre : outline);
        QTest::qWait(50);
    }
    QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, outline);
    QTest::qWait(500);
    QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    QTest::qWait(500);
    meter.stop();
    const qint64 totalMs = clock.elapsed();
    m_worst.insert(points, meter.longestMs());
    qInfo().noquote() << QStringLiteral("%1 points: import %2 ms, all %3 ms, longest stall %4 ms, %5 stalls over 200 ms")
                             .arg(points)
                             .arg(importMs)
                             .arg(totalMs)
                             .arg(meter.longestMs())
                             .arg(meter.stalls());

    // The import is one step, as long as its points; nothing else may hold
    // the window (selecting the polygon once listed a row per point, 135 s
    // for 20 000 points).
    QVERIFY2(meter.longestMs() < 5000, qPrintable(QStringLiteral("stalled %1 ms").arg(meter.longestMs())));
    if (m_worst.contains(20000) && points == 100000) {
        // Five times the points: no step may cost much more than five times
        // (a step that grows with the square would cost 25 times).
        QVERIFY2(m_worst.value(100000) <= 10 * std::max<qint64>(m_worst.value(20000), 50),
                 qPrintable(QStringLiteral("%1 ms against %2 ms").arg(m_worst.value(100000)).arg(m_worst.value(20000))));
    }
}

QTEST_MAIN(LargeShapeImportTest)
#include "test_gui_large_shape_import.moc"
