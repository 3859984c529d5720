// The comparison view: the zoom arithmetic (first zoom, fit, wheel steps),
// which dragged files a pane takes, a dropped file fitted and centred, the
// wheel on one pane or both, and a live pane taking over from a file.
#include "files/ContrastViewForm.h"

#include "files/DropScrollArea.h"
#include "files/ShowImageWidget.h"
#include "video/OpenGLVideoWidget.h"

#include <QComboBox>
#include <QDragEnterEvent>
#include <QMimeData>
#include <QPushButton>
#include <QCheckBox>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

namespace {

// Writes a plain picture of the given size into the folder, the file type following from the
// suffix of the name. The result is the full path, or an empty string when saving fails.
QString picture(const QTemporaryDir &dir, const QString &name, QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::darkYellow);
    const QString path = dir.filePath(name);
    return image.save(path) ? path : QString();
}

// Whether the target took the wheel turn.
bool wheel(QWidget *target, int delta)
{
    const QPoint at = target->rect().center();
    // Only the angle delta is filled in, where 120 is one notch of a common wheel. sendEvent()
    // returns after the event has been handled, so its accepted flag can be read straight away.
    QWheelEvent event(at, target->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &event);
    return event.isAccepted();
}

} // namespace

// The first tests feed tables to the ContrastZoom functions and need no window; acceptedDrops()
// sends events to a single pane, and the rest drive a complete view on screen. Each test builds
// its own widgets, so the temporary folder is all they share, and the picture names differ from
// test to test.
class ComparisonViewTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // When the folder cannot be created no picture could be saved, so a failure here keeps the
    // tests from running.
    void initTestCase() { QVERIFY(m_dir.isValid()); }
    void firstZoom_data();
    void firstZoom();
    void fit_data();
    void fit();
    void wheelSteps_data();
    void wheelSteps();
    void acceptedDrops_data();
    void acceptedDrops();
    void droppedFileIsFittedAndCentred();
    void wheelZoomsOneOrBothPanes();
    void liveAndFileSources();

private:
    // Deleted together with the pictures in it when the test object goes.
    QTemporaryDir m_dir;
};

// The expected zoom is the container measured against 1920x1080, the smaller ratio winning, kept
// between 5 and 100 percent. 960x540 gives one half; 1920x270 gives 100 by width but 25 by height;
// 50x30 would give about 2.6 and is raised to 5.
void ComparisonViewTest::firstZoom_data()
{
    QTest::addColumn<QSize>("container");
    QTest::addColumn<QString>("text");
    QTest::newRow("960x540") << QSize(960, 540) << "50.00%";
    QTest::newRow("50x30, lower bound") << QSize(50, 30) << "5.00%";
    QTest::newRow("bigger than full HD") << QSize(4000, 3000) << "100.00%";
    QTest::newRow("height decides") << QSize(1920, 270) << "25.00%";
}

void ComparisonViewTest::firstZoom()
{
    QFETCH(QSize, container);
    QFETCH(QString, text);
    // firstPercent() yields a percentage and text() takes a factor, hence the division by 100.
    // fit() below does the same.
    QCOMPARE(ContrastZoom::text(ContrastZoom::firstPercent(container) / 100), text);
}

// The smaller ratio of container to picture decides: 3000x2000 in 700x700 gives 23.33 by width and
// 35 by height, so 23.33. Small pictures stay at 100 percent, and a size of 0x0 also has to give
// 100 and not a division by zero.
void ComparisonViewTest::fit_data()
{
    QTest::addColumn<QSize>("container");
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QString>("text");
    QTest::newRow("4000x3000 in 800x600") << QSize(800, 600) << QSize(4000, 3000) << "20.00%";
    QTest::newRow("3000x2000 in 700x700, cut") << QSize(700, 700) << QSize(3000, 2000) << "23.33%";
    QTest::newRow("640x480 in 1000x700, never enlarged") << QSize(1000, 700) << QSize(640, 480) << "100.00%";
    QTest::newRow("unreadable picture 0x0") << QSize(500, 400) << QSize(0, 0) << "100.00%";
}

void ComparisonViewTest::fit()
{
    QFETCH(QSize, container);
    QFETCH(QSize, picture);
    QFETCH(QString, text);
    QCOMPARE(ContrastZoom::text(ContrastZoom::fitPercent(container, picture) / 100), text);
}

void ComparisonViewTest::wheelSteps_data()
{
    QTest::addColumn<double>("from");
    QTest::addColumn<int>("delta");
    QTest::addColumn<QString>("text");
    QTest::newRow("50 up") << 0.5 << 120 << "52.50%";
    QTest::newRow("50 down") << 0.5 << -120 << "47.50%";
    QTest::newRow("99 up stops at 100") << 0.99 << 120 << "100.00%";
    QTest::newRow("5 down stays") << 0.05 << -120 << "5.00%";
}

void ComparisonViewTest::wheelSteps()
{
    QFETCH(double, from);
    QFETCH(int, delta);
    QFETCH(QString, text);
    QCOMPARE(ContrastZoom::text(ContrastZoom::wheelStep(from, delta)), text);
}

// The name alone decides, as no test creates these files: the last suffix of the first URL counts,
// in capitals or not. An mp4 in first place refuses the drag even with a png behind it.
void ComparisonViewTest::acceptedDrops_data()
{
    QTest::addColumn<QList<QUrl>>("urls");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("png") << QList<QUrl>{QUrl::fromLocalFile("/x/a.png")} << true;
    QTest::newRow("TIF in capitals") << QList<QUrl>{QUrl::fromLocalFile("/x/a.TIF")} << true;
    QTest::newRow("jpeg") << QList<QUrl>{QUrl::fromLocalFile("/x/a.b.jpeg")} << true;
    QTest::newRow("gif refused") << QList<QUrl>{QUrl::fromLocalFile("/x/a.gif")} << false;
    QTest::newRow("only the first counts") << QList<QUrl>{QUrl::fromLocalFile("/x/a.mp4"), QUrl::fromLocalFile("/x/b.png")}
                                           << false;
    QTest::newRow("no URLs") << QList<QUrl>{} << false;
}

void ComparisonViewTest::acceptedDrops()
{
    QFETCH(QList<QUrl>, urls);
    QFETCH(bool, accepted);
    ShowImageWidget pane;
    // The row without URLs carries the text "a.png" instead, to show that a picture's name as
    // plain text is not taken for a file.
    QMimeData data;
    if (urls.isEmpty())
        data.setText("a.png");
    else
        data.setUrls(urls);
    QDragEnterEvent enter(QPoint(1, 1), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    // Cleared beforehand, so the flag is true afterwards only if the pane accepted the drag
    // itself.
    enter.ignore();
    QApplication::sendEvent(&pane, &enter);
    QCOMPARE(enter.isAccepted(), accepted);
}

void ComparisonViewTest::droppedFileIsFittedAndCentred()
{
    ContrastViewForm view;
    view.resize(1600, 900);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    // Waits until the view has worked out its first zoom; before that there is no percentage to
    // read.
    QTRY_VERIFY(view.zoomText().endsWith('%'));
    QSignalSpy opened(&view, &ContrastViewForm::signalOpenImage);
    const QString big = picture(m_dir, "big.png", QSize(4000, 3000));
    const QString small = picture(m_dir, "small.png", QSize(64, 48));
    // A real drop on the left pane's area.
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(big)});
    ShowImageWidget *left = view.pane(0).container;
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    // The drag has to enter and be accepted before the drop, the same sequence as with a real
    // mouse.
    QApplication::sendEvent(left, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(left, &drop);
    QCOMPARE(opened.count(), 1);
    QCOMPARE(opened.at(0).at(0).toString(), big);
    QCOMPARE(view.currentPane(), 0);
    const ContrastPane &pane = view.pane(0);
    QCOMPARE(pane.imageSize, QSize(4000, 3000));
    // The expected value is computed from the pane's actual size, so the test does not depend on
    // how the window lays out its panes.
    QCOMPARE(view.zoomText(), ContrastZoom::text(ContrastZoom::fitPercent(left->size(), QSize(4000, 3000)) / 100));
    // Fractions of a pixel are cut off, not rounded. At a zoom of 0.2 the size would be 800x600.
    QCOMPARE(pane.contents->size(), QSize(int(4000 * pane.zoom), int(3000 * pane.zoom)));
    QCOMPARE(pane.pathLabel->text(), QStringLiteral("big.png"));
    // Blue marks the chosen pane and black the other one, so the drop has also moved the
    // selection.
    QVERIFY(pane.frame->styleSheet().contains("#0000ff"));
    QVERIFY(view.pane(1).frame->styleSheet().contains("#000000"));

    // Takes the direct way, without drag events. 64x48 is smaller than the pane, so it stays at
    // its real size.
    view.dropFile(1, small);
    const ContrastPane &right = view.pane(1);
    QCOMPARE(right.zoom, 1.0);
    QCOMPARE(view.zoomText(), QStringLiteral("100.00%"));
    // Centred in its container.
    QCOMPARE(right.scroller->geometry(),
             QRect((right.container->width() - 64) / 2, (right.container->height() - 48) / 2, 64, 48));
}

void ComparisonViewTest::wheelZoomsOneOrBothPanes()
{
    ContrastViewForm view;
    view.resize(1200, 800);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    auto *scaleAll = view.findChild<QCheckBox *>("scaleAll_checkBox");
    auto *fitButton = view.findChild<QPushButton *>("fitWindowSize_btn");
    QTRY_VERIFY(view.zoomText().endsWith('%'));
    // Unchecked and no pane chosen: the wheel and the fit button do nothing.
    scaleAll->setChecked(false);
    const QString before = view.zoomText();
    wheel(&view, 120);
    fitButton->click();
    QCOMPARE(view.zoomText(), before);

    view.dropFile(0, picture(m_dir, "w1.png", QSize(3000, 2000)));
    view.dropFile(1, picture(m_dir, "w2.png", QSize(3000, 2000)));
    // Both pictures have the same size and both panes the same fit, so this one number serves as
    // the starting zoom of either pane.
    const double right = view.pane(1).zoom;
    // The pane leaves the wheel to the view; a press on it selects it.
    QVERIFY(!wheel(view.pane(1).scroller, -120));
    // Sent to the viewport, where a scroll area receives its mouse events. The left pane is
    // pressed first so that choosing the right one afterwards is a real change.
    QTest::mousePress(view.pane(0).scroller->viewport(), Qt::LeftButton);
    QTest::mouseRelease(view.pane(0).scroller->viewport(), Qt::LeftButton);
    QCOMPARE(view.currentPane(), 0);
    QTest::mousePress(view.pane(1).scroller->viewport(), Qt::LeftButton);
    QTest::mouseRelease(view.pane(1).scroller->viewport(), Qt::LeftButton);
    QCOMPARE(view.currentPane(), 1);
    wheel(&view, -120);
    QCOMPARE(view.pane(1).zoom, ContrastZoom::wheelStep(right, -120));
    QCOMPARE(view.pane(0).zoom, right); // same picture, same fit, untouched
    scaleAll->setChecked(true);
    wheel(&view, 120);
    // With the box ticked both panes take the zoom stepped from the chosen pane. If the fit were
    // 0.2, the right pane would be at 0.19 and both would end at 0.1995, while the left one
    // stepped from its own zoom would reach 0.21.
    const double both = ContrastZoom::wheelStep(ContrastZoom::wheelStep(right, -120), 120);
    QCOMPARE(view.pane(0).zoom, both);
    QCOMPARE(view.pane(1).zoom, both);
    fitButton->click();
    // The fit button starts from the picture's size again, so the wheel steps made before leave no
    // trace.
    QCOMPARE(view.pane(0).zoom, right);
}

void ComparisonViewTest::liveAndFileSources()
{
    ContrastViewForm view;
    view.resize(1200, 800);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QSignalSpy start(&view, &ContrastViewForm::signalStartGetVideoFrame);
    QSignalSpy snap(&view, &ContrastViewForm::signalSnapImage);
    // The controls count the panes from 1 and the code from 0, so the names with a 2 belong to
    // pane(1).
    auto *source = view.findChild<QComboBox *>("imageSrc2_comboBox");
    auto *snapButton = view.findChild<QPushButton *>("snapImage2_btn");
    QVERIFY(snapButton->isHidden());
    source->setCurrentIndex(1);
    // Switching to the live source has to ask for video frames exactly once.
    QCOMPARE(start.count(), 1);
    QVERIFY(!snapButton->isHidden() && !view.pane(1).liveView->isHidden() && view.pane(1).pathLabel->isHidden());
    snapButton->click();
    QCOMPARE(snap.count(), 1);
    // The signal carries the index of the pane whose button was pressed.
    QCOMPARE(snap.at(0).at(0).toInt(), 1);
    // A drop on the live pane turns it back to the file.
    view.dropFile(1, picture(m_dir, "live.png", QSize(100, 80)));
    // The source list has to follow the drop too, or it would go on naming the live source above a
    // file.
    QCOMPARE(source->currentIndex(), 0);
    QVERIFY(snapButton->isHidden() && view.pane(1).liveView->isHidden() && !view.pane(1).pathLabel->isHidden());
}

QTEST_MAIN(ComparisonViewTest)
#include "test_gui_comparison_view.moc"
