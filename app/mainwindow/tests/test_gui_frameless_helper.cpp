// FramelessHelper under Xvfb: edge zones, resize by each edge and its
// limits, moving by the title band, maximise and restore (double click and
// calls), dragging out of the maximised state, the cursor over the border,
// and the switches full screen uses; WaitDialog's form.
#include "mainwindow/FramelessHelper.h"

#include "foundation/TranslationManager.h"
#include "mainwindow/WaitDialog.h"
#include "mainwindow/WidgetData.h"

#include <QLabel>
#include <QMovie>
#include <QScreen>
#include <QSignalSpy>
#include <QtTest>

namespace {

// Sends a mouse event to the window at a global point (the helper reads
// both the window position and the global one).
void send(QWidget *w, QEvent::Type type, const QPoint &global, Qt::MouseButton button = Qt::LeftButton)
{
    // A move carries the button as held, so by default it is a drag; passing Qt::NoButton makes it
    // a hover. A release reports no button held any more.
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::MouseButtons(Qt::NoButton)
                                                                        : Qt::MouseButtons(button);
    const Qt::MouseButton changed = type == QEvent::MouseMove ? Qt::NoButton : button;
    // The local position is worked out at the moment of sending, so it stays right after an
    // earlier event of the same drag has moved or resized the window.
    QMouseEvent event(type, w->mapFromGlobal(global), global, changed, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &event);
}

// The common start of the window tests: their expected numbers rest on this position, size,
// minimum and band height, so a change here means working them out again.
struct Window
{
    Window()
    {
        // Without a frame, frameGeometry() equals geometry(), so the tests can compare either with
        // the same numbers. The flags come before show() because changing them hides a shown
        // widget.
        widget.setWindowFlags(Qt::FramelessWindowHint);
        widget.setMinimumSize(200, 150);
        widget.setGeometry(100, 100, 400, 300);
        widget.show();
        QVERIFY(QTest::qWaitForWindowExposed(&widget));
        FramelessHelper::instance()->attach(&widget);
        // The height belongs to the shared helper, not to this window, and
        // titleBarHeightZeroKeepsValue leaves 44 behind, so each window sets it again. With the
        // top at 100, a press at y 115 is in the band and one at 200 is below it.
        FramelessHelper::instance()->setTitleBarHeight(32);
    }
    QWidget widget;
};

} // namespace

// The functions share one helper object, so a switch turned off in one of them stays off for the
// next unless it is put back.
class FramelessHelperTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void edgeZones_data();
    void edgeZones();
    void resizeByEachEdge_data();
    void resizeByEachEdge();
    void resizeKeepsLimits();
    void titleBandMoves();
    void doubleClickTogglesMaximised();
    void dragRestoresFromMaximised();
    void releaseAboveScreenMovesDown();
    void cursorFollowsBorder();
    void fullScreenSwitchesOff();
    void titleBarHeightZeroKeepsValue();
    void waitDialogForm();
};

void FramelessHelperTest::edgeZones_data()
{
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<QString>("flags");
    // Frame at (100, 100), 400 x 300, border 5: both bounds inclusive.
    QTest::newRow("inside") << QPoint(300, 250) << "";
    QTest::newRow("left edge") << QPoint(100, 250) << "l";
    QTest::newRow("left inner bound") << QPoint(105, 250) << "l";
    QTest::newRow("just inside left") << QPoint(106, 250) << "";
    // The right bound is left plus width, 100 + 400 = 500, one pixel past QRect::right(), which is
    // 499. The zone therefore runs from 495 to 500.
    QTest::newRow("right past frame") << QPoint(500, 250) << "r";
    QTest::newRow("right inner bound") << QPoint(495, 250) << "r";
    QTest::newRow("top") << QPoint(300, 104) << "t";
    QTest::newRow("bottom") << QPoint(300, 397) << "b";
    QTest::newRow("top-left") << QPoint(101, 101) << "lt";
    QTest::newRow("bottom-right") << QPoint(499, 399) << "rb";
    QTest::newRow("outside") << QPoint(99, 250) << "";
}

// The letters are gathered in the order left, right, top, bottom, so a data row must spell its
// corner as "lt" or "rb" to match.
void FramelessHelperTest::edgeZones()
{
    QFETCH(QPoint, point);
    QFETCH(QString, flags);
    const EdgeFlags f = EdgeFlags::compute(point, QRect(100, 100, 400, 300), 5);
    QString got;
    if (f.left)
        got += 'l';
    if (f.right)
        got += 'r';
    if (f.top)
        got += 't';
    if (f.bottom)
        got += 'b';
    QCOMPARE(got, flags);
    QCOMPARE(f.onEdges, !flags.isEmpty());
    // A corner is the overlap of two sides: (101, 101) is in both the left and the top zone, while
    // (100, 250) is in the left one alone and must not count as a corner.
    QCOMPARE(f.topLeft, f.left && f.top);
    QCOMPARE(f.bottomRight, f.right && f.bottom);
}

// The expected frames are given by their corner pixels, both inclusive. The dragged edge lands on
// the cursor itself, without the grab distance: pressed at 497 and moved to 550, the right pixel
// becomes 550 and the width 451.
void FramelessHelperTest::resizeByEachEdge_data()
{
    QTest::addColumn<QPoint>("press");
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<QRect>("expected");
    // Start: (100, 100) 400 x 300, right/bottom pixels at 499/399.
    QTest::newRow("left") << QPoint(102, 250) << QPoint(80, 250) << QRect(QPoint(80, 100), QPoint(499, 399));
    QTest::newRow("right") << QPoint(497, 250) << QPoint(550, 250) << QRect(QPoint(100, 100), QPoint(550, 399));
    QTest::newRow("bottom") << QPoint(300, 398) << QPoint(300, 420) << QRect(QPoint(100, 100), QPoint(499, 420));
    // The top border zone lies in the title band too: it resizes.
    QTest::newRow("top") << QPoint(300, 102) << QPoint(300, 90) << QRect(QPoint(100, 90), QPoint(499, 399));
    QTest::newRow("top-left") << QPoint(101, 101) << QPoint(90, 95) << QRect(QPoint(90, 95), QPoint(499, 399));
    QTest::newRow("bottom-right") << QPoint(498, 398) << QPoint(520, 410)
                                  << QRect(QPoint(100, 100), QPoint(520, 410));
}

void FramelessHelperTest::resizeByEachEdge()
{
    QFETCH(QPoint, press);
    QFETCH(QPoint, to);
    QFETCH(QRect, expected);
    // The function runs once for each data row, so each row starts from a fresh window and not
    // from the last row's result.
    Window w;
    send(&w.widget, QEvent::MouseButtonPress, press);
    send(&w.widget, QEvent::MouseMove, to);
    send(&w.widget, QEvent::MouseButtonRelease, to);
    QCOMPARE(w.widget.frameGeometry(), expected);
}

void FramelessHelperTest::resizeKeepsLimits()
{
    Window w;
    const QRect start = w.widget.frameGeometry();
    // Left edge dragged past the right edge: inverted, nothing changes.
    send(&w.widget, QEvent::MouseButtonPress, QPoint(102, 250));
    send(&w.widget, QEvent::MouseMove, QPoint(600, 250));
    QCOMPARE(w.widget.frameGeometry(), start);
    // Narrower than the minimum: the dragged edge stays where it was.
    send(&w.widget, QEvent::MouseMove, QPoint(350, 250));
    // From 350 to 499 is 150 pixels, under the minimum of 200. QWidget would widen this to 200 by
    // itself and push the right edge to 549, so the frame must be refused before it is set.
    QCOMPARE(w.widget.frameGeometry(), start);
    send(&w.widget, QEvent::MouseButtonRelease, QPoint(350, 250));
}

void FramelessHelperTest::titleBandMoves()
{
    Window w;
    // Below the band nothing moves.
    send(&w.widget, QEvent::MouseButtonPress, QPoint(300, 200));
    send(&w.widget, QEvent::MouseMove, QPoint(320, 220));
    send(&w.widget, QEvent::MouseButtonRelease, QPoint(320, 220));
    QCOMPARE(w.widget.frameGeometry().topLeft(), QPoint(100, 100));
    // Inside the band the window follows the cursor by the drag offset
    // (the window system's own move is switched off here).
    FramelessHelper::instance()->setNativeMoveEnabled(false);
    // Pressed at (300, 115) in a window at (100, 100), the offset is (200, 15); the cursor at
    // (340, 135) then puts the corner at (140, 120). The press is also below the border zone,
    // which ends at y 105, so it does not resize.
    send(&w.widget, QEvent::MouseButtonPress, QPoint(300, 115));
    send(&w.widget, QEvent::MouseMove, QPoint(340, 135));
    send(&w.widget, QEvent::MouseButtonRelease, QPoint(340, 135));
    // Put back before the comparison: a failed QCOMPARE returns at once and would leave the shared
    // helper switched for the functions that follow.
    FramelessHelper::instance()->setNativeMoveEnabled(true);
    QCOMPARE(w.widget.frameGeometry().topLeft(), QPoint(140, 120));
}

void FramelessHelperTest::doubleClickTogglesMaximised()
{
    Window w;
    QSignalSpy changed(FramelessHelper::instance(), &FramelessHelper::windowMaximizedStateChange);
    const QRect normal = w.widget.geometry();
    send(&w.widget, QEvent::MouseButtonDblClick, QPoint(300, 200)); // below the band
    QVERIFY(!FramelessHelper::instance()->isWindowMaximized(&w.widget));
    send(&w.widget, QEvent::MouseButtonDblClick, QPoint(300, 110));
    QVERIFY(FramelessHelper::instance()->isWindowMaximized(&w.widget));
    QCOMPARE(w.widget.geometry(), w.widget.screen()->availableGeometry());
    // Maximising is done by geometry alone and Qt's window state stays untouched, so the helper
    // has to be asked for the state; QWidget::isMaximized() would say no.
    QVERIFY(!(w.widget.windowState() & Qt::WindowMaximized));
    // The maximised window starts at the top of the screen, so the band is now there too, and the
    // y of 110 used before would lie below it.
    send(&w.widget, QEvent::MouseButtonDblClick, QPoint(300, 10));
    QCOMPARE(w.widget.geometry(), normal);
    // Just two signals: the double click below the band must not have sent one. Argument 1 is the
    // new state.
    QCOMPARE(changed.count(), 2);
    QCOMPARE(changed.at(0).at(1).toBool(), true);
    QCOMPARE(changed.at(1).at(1).toBool(), false);
}

void FramelessHelperTest::dragRestoresFromMaximised()
{
    Window w;
    FramelessHelper::instance()->setWindowMaximized(&w.widget, true);
    const QRect a = w.widget.screen()->availableGeometry();
    // An edge press of a maximised window does not resize.
    send(&w.widget, QEvent::MouseButtonPress, QPoint(a.right() - 1, 15));
    // The first move only has to bring back the old size; the position is checked after the
    // second.
    send(&w.widget, QEvent::MouseMove, QPoint(a.right() - 40, 20));
    QVERIFY(!FramelessHelper::instance()->isWindowMaximized(&w.widget));
    QCOMPARE(w.widget.size(), QSize(400, 300));
    // Second move: against the right side (the press was in the right half)
    // and the top, shifted by the cursor's travel since the press.
    send(&w.widget, QEvent::MouseMove, QPoint(a.right() - 41, 20));
    // The cursor went from right - 1 to right - 41, so 40 to the left, and from y 15 to 20, so 5
    // down. In an area 1280 wide starting at 0, the left edge is 1280 - 400 - 40 = 840.
    QCOMPARE(w.widget.frameGeometry().topLeft(), QPoint(a.x() + a.width() - 400 - 40, a.y() + 5));
    send(&w.widget, QEvent::MouseButtonRelease, QPoint(a.right() - 41, 20));
}

void FramelessHelperTest::releaseAboveScreenMovesDown()
{
    Window w;
    w.widget.move(150, -40);
    // The press is 240 pixels below the window's top, outside the band, so no drag starts and the
    // release alone makes the correction. At -40 the 32-pixel band would end above the screen, out
    // of the pointer's reach.
    send(&w.widget, QEvent::MouseButtonPress, QPoint(300, 200));
    send(&w.widget, QEvent::MouseButtonRelease, QPoint(300, 200));
    QCOMPARE(w.widget.pos(), QPoint(150, 0));
}

void FramelessHelperTest::cursorFollowsBorder()
{
    Window w;
    struct Row
    {
        QPoint point;
        Qt::CursorShape shape;
    };
    // The row inside the frame comes last, after the border has changed the cursor, so it also
    // checks that the arrow is brought back.
    for (const Row &row : {Row{{101, 101}, Qt::SizeFDiagCursor}, Row{{498, 101}, Qt::SizeBDiagCursor},
                           Row{{101, 250}, Qt::SizeHorCursor}, Row{{300, 398}, Qt::SizeVerCursor},
                           Row{{300, 250}, Qt::ArrowCursor}}) {
        send(&w.widget, QEvent::MouseMove, row.point, Qt::NoButton);
        QCOMPARE(w.widget.cursor().shape(), row.shape);
    }
    FramelessHelper::instance()->setWindowMaximized(&w.widget, true);
    const QRect a = w.widget.geometry();
    // This point is in the top-left zone and would give a diagonal cursor on a normal window; a
    // maximised one cannot be resized, so the arrow stays.
    send(&w.widget, QEvent::MouseMove, a.topLeft() + QPoint(1, 1), Qt::NoButton);
    QCOMPARE(w.widget.cursor().shape(), Qt::ArrowCursor);
}

void FramelessHelperTest::fullScreenSwitchesOff()
{
    Window w;
    FramelessHelper *h = FramelessHelper::instance();
    h->setMovable(false);
    h->setResizable(false);
    const QRect start = w.widget.frameGeometry();
    send(&w.widget, QEvent::MouseMove, QPoint(101, 250), Qt::NoButton);
    QCOMPARE(w.widget.cursor().shape(), Qt::ArrowCursor);
    // Two drags, one by the left border and one by the title band, are judged by one comparison:
    // the first would move the left edge to 60, the second the whole window by (40, 20).
    send(&w.widget, QEvent::MouseButtonPress, QPoint(101, 250));
    send(&w.widget, QEvent::MouseMove, QPoint(60, 250));
    send(&w.widget, QEvent::MouseButtonRelease, QPoint(60, 250));
    send(&w.widget, QEvent::MouseButtonPress, QPoint(300, 115));
    send(&w.widget, QEvent::MouseMove, QPoint(340, 135));
    send(&w.widget, QEvent::MouseButtonRelease, QPoint(340, 135));
    QCOMPARE(w.widget.frameGeometry(), start);
    // The Window fixture does not set these switches, so they are turned on again here for later
    // functions.
    h->setMovable(true);
    h->setResizable(true);
}

void FramelessHelperTest::titleBarHeightZeroKeepsValue()
{
    FramelessHelper *h = FramelessHelper::instance();
    h->setTitleBarHeight(44);
    h->setTitleBarHeight(0);
    QCOMPARE(h->titleBarHeight(), 44);
    // A null window is a valid question and counts as not maximised.
    QVERIFY(!h->isWindowMaximized(nullptr));
}

void FramelessHelperTest::waitDialogForm()
{
    QWidget owner;
    WaitDialog dialog(&owner);
    QCOMPARE(dialog.size(), QSize(217, 128));
    QVERIFY(dialog.windowFlags() & Qt::FramelessWindowHint);
    QCOMPARE(dialog.windowModality(), Qt::WindowModal);
    auto *gif = dialog.findChild<QLabel *>(QStringLiteral("gif_lab"));
    QVERIFY(gif && gif->movie() == dialog.movie());
    // The dialog has not been shown, so the animation must already be started by its construction.
    QCOMPARE(dialog.movie()->state(), QMovie::Running);
    // Compared with the translation manager's own answer and not with a fixed word, so the check
    // does not depend on the language loaded.
    QCOMPARE(dialog.text(), TranslationManager::instance()->translate(QStringLiteral("id_loading")));
    dialog.setText(QStringLiteral("Stitching"));
    QCOMPARE(dialog.findChild<QLabel *>(QStringLiteral("text_lab"))->text(), QStringLiteral("Stitching"));
}

QTEST_MAIN(FramelessHelperTest)
#include "test_gui_frameless_helper.moc"
