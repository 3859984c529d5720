// The cursor plot: grabbing, dragging and reporting pairs of cursor lines.
#include "plot/QcpCursorPlot.h"

#include <QtTest>

#include <memory>

namespace {
// Names one line of a pair. line() turns the pair number and side into an item index, and
// cursorChanged reports the same two values as its first arguments.
struct Cursor
{
    int pair;
    bool left;
};

// Key axis 0..255 on a plot laid out and shown, as a histogram panel has it.
std::unique_ptr<QcpCursorPlot> makePlot(QWidget *parent = nullptr)
{
    auto plot = std::make_unique<QcpCursorPlot>(parent);
    plot->resize(600, 300);
    plot->xAxis->setRange(0, 255);
    plot->yAxis->setRange(0, 100);
    // The axis rect gets its size from the layout, and pixelOf() depends on it, so the plot is
    // shown and replotted before a test turns keys into pixels.
    plot->show();
    plot->replot();
    return plot;
}

// Items are counted in the order they were added, left before right, so the right cursor of pair 1
// is item 1 * 2 + 1 = 3. Another item added ahead of the pairs would shift this mapping. An index
// without a straight line gives null, so callers must name an existing pair.
QCPItemStraightLine *line(QcpCursorPlot *plot, Cursor c)
{
    return qobject_cast<QCPItemStraightLine *>(plot->item(c.pair * 2 + (c.left ? 0 : 1)));
}

double keyOf(QcpCursorPlot *plot, Cursor c)
{
    return line(plot, c)->point1->key();
}

// Rounding to a whole pixel means a dragged cursor lands only near the requested key. Exact
// expectations therefore use limits or cursors that did not move. The height is the middle of the
// data area, where lines can be grabbed.
QPoint pixelOf(QcpCursorPlot *plot, double key)
{
    const QRect area = plot->axisRect()->rect();
    return QPoint(qRound(plot->xAxis->coordToPixel(key)), area.center().y());
}

// Follows Qt's convention: a move has no causing button but lists the held ones, and a release no
// longer lists the released one. sendEvent delivers synchronously, so keys, signals and cursor
// shape can be checked right after the call.
void mouse(QcpCursorPlot *plot, QEvent::Type type, const QPoint &pos)
{
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(Qt::LeftButton);
    QMouseEvent e(type, pos, plot->mapToGlobal(pos), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(plot, &e);
}

// The release happens at the last move, so it adds no movement of its own. With no moves it
// happens at the press position, which makes a plain grab.
void drag(QcpCursorPlot *plot, const QPoint &from, const QList<QPoint> &moves)
{
    mouse(plot, QEvent::MouseButtonPress, from);
    for (const QPoint &p : moves)
        mouse(plot, QEvent::MouseMove, p);
    mouse(plot, QEvent::MouseButtonRelease, moves.isEmpty() ? from : moves.last());
}
} // namespace

// addColumn and QFETCH pass values through the meta-type system, so the list type must be known to
// it. The macro specialises a Qt template and therefore stands outside the unnamed namespace.
Q_DECLARE_METATYPE(QList<double>)

class CursorPlotTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void dragLimits_data();
    void dragLimits();
    void liveUpdateOff();
    void pickTolerance_data();
    void pickTolerance();
    void closerCursorWins();
    void hoverAndHiddenCursors();
    void setCursorKey_data();
    void setCursorKey();
    void wheelReachesParentFirst();
    void hiddenStatus();
};

void CursorPlotTest::dragLimits_data()
{
    QTest::addColumn<QList<double>>("keys");      // left, right of each pair
    QTest::addColumn<int>("pair");
    QTest::addColumn<bool>("left");
    QTest::addColumn<double>("target");
    QTest::addColumn<bool>("hideFirstRight");
    QTest::addColumn<double>("expected");
    const QList<double> one{10, 200};
    const QList<double> two{10, 100, 120, 200};
    // Limits keep a distance of 1 key: the partner at 200 stops the left cursor at 199, and the
    // axis 0..255 leaves 1..254.
    QTest::newRow("left stops before its partner") << one << 0 << true << 250.0 << false << 199.0;
    QTest::newRow("left stops at the lower margin") << one << 0 << true << -20.0 << false << 1.0;
    QTest::newRow("right stops at the upper margin") << one << 0 << false << 300.0 << false << 254.0;
    QTest::newRow("left stops after previous pair") << two << 1 << true << 50.0 << false << 101.0;
    QTest::newRow("right stops before next pair") << two << 0 << false << 150.0 << false << 119.0;
    // Pair 1's left cursor would stop at 101 beside the visible cursor at 100. With that one
    // hidden, the next limit is the left cursor at 10, hence 11.
    QTest::newRow("hidden right cursor does not limit") << two << 1 << true << 5.0 << true << 11.0;
}

void CursorPlotTest::dragLimits()
{
    QFETCH(QList<double>, keys);
    QFETCH(int, pair);
    QFETCH(bool, left);
    QFETCH(double, target);
    QFETCH(bool, hideFirstRight);
    QFETCH(double, expected);
    auto plot = makePlot();
    for (int i = 0; i + 1 < keys.size(); i += 2)
        plot->addCursorPair(keys[i], keys[i + 1], Qt::red);
    if (hideFirstRight)
        line(plot.get(), {0, false})->setVisible(false);
    // Spying starts after the setup, so only signals from the drag are counted.
    QSignalSpy changed(plot.get(), &QcpCursorPlot::cursorChanged);

    const Cursor c{pair, left};
    const QPoint start = pixelOf(plot.get(), keyOf(plot.get(), c));
    const QPoint end(qRound(plot->xAxis->coordToPixel(target)), start.y());
    // Two moves, halfway and at the target. Dragging from 10 to -20 passes -5, so both moves end
    // at the limit 1. The count of 2 below thus demands a signal per move, even when the key stays
    // the same.
    drag(plot.get(), start, {QPoint((start.x() + end.x()) / 2, start.y()), end});

    QCOMPARE(keyOf(plot.get(), c), expected);
    // The line runs through both points, so equal keys keep it vertical, while the second point's
    // value must stay at 1.
    QCOMPARE(line(plot.get(), c)->point2->key(), expected);
    QCOMPARE(line(plot.get(), c)->point2->value(), 1.0);
    QCOMPARE(changed.count(), 2); // live update: once per move
    QCOMPARE(changed.last().at(0).toInt(), pair);
    QCOMPARE(changed.last().at(1).toBool(), left);
    QCOMPARE(changed.last().at(2).toDouble(), expected);
}

void CursorPlotTest::liveUpdateOff()
{
    auto plot = makePlot();
    plot->addCursorPair(10, 200, Qt::red);
    plot->setLiveCursorUpdate(false);
    QSignalSpy changed(plot.get(), &QcpCursorPlot::cursorChanged);
    const QPoint start = pixelOf(plot.get(), 200);

    mouse(plot.get(), QEvent::MouseButtonPress, start);
    for (int dx = 10; dx <= 50; dx += 10)
        mouse(plot.get(), QEvent::MouseMove, start - QPoint(dx, 0));
    QCOMPARE(changed.count(), 0);
    // With live update off the line still follows the mouse; only the signal waits for the
    // release, and it must carry the key reached by the last move.
    const double last = keyOf(plot.get(), {0, false});
    QVERIFY(last < 200);
    mouse(plot.get(), QEvent::MouseButtonRelease, start - QPoint(50, 0));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.first().at(0).toInt(), 0);
    QCOMPARE(changed.first().at(1).toBool(), false);
    QCOMPARE(changed.first().at(2).toDouble(), last);

    // A grab without a move reports nothing.
    changed.clear();
    drag(plot.get(), pixelOf(plot.get(), 10), {});
    QCOMPARE(changed.count(), 0);
}

void CursorPlotTest::pickTolerance_data()
{
    QTest::addColumn<int>("dx");
    QTest::addColumn<bool>("outsideData");
    QTest::addColumn<bool>("grabbed");
    QTest::newRow("4 px inside the data area") << 4 << false << true;
    QTest::newRow("6 px inside the data area") << 6 << false << false;
    QTest::newRow("4 px over the axis labels") << 4 << true << false;
}

void CursorPlotTest::pickTolerance()
{
    QFETCH(int, dx);
    QFETCH(bool, outsideData);
    QFETCH(bool, grabbed);
    auto plot = makePlot();
    plot->addCursorPair(100, 200, Qt::red);
    QPoint pos = pixelOf(plot.get(), 100) + QPoint(dx, 0);
    if (outsideData)
        pos.setY(plot->axisRect()->rect().bottom() + 10);
    QVERIFY(plot->rect().contains(pos));
    QSignalSpy changed(plot.get(), &QcpCursorPlot::cursorChanged);
    drag(plot.get(), pos, {pixelOf(plot.get(), 150)});
    QCOMPARE(changed.count(), grabbed ? 1 : 0);
    // An ungrabbed cursor keeps exactly the key it was added with, so an exact comparison with 100
    // works.
    QCOMPARE(keyOf(plot.get(), {0, true}) != 100.0, grabbed);
}

void CursorPlotTest::closerCursorWins()
{
    // Both cursors within reach: the nearer one is taken, even when it is
    // the right one.
    auto plot = makePlot();
    plot->addCursorPair(100, 101, Qt::red);
    const QPoint leftPos = pixelOf(plot.get(), 100);
    const QPoint rightPos = pixelOf(plot.get(), 101);
    // Precondition of the test: the cursors must be at least 2 pixels apart to tell them apart,
    // yet close enough for one press to reach both.
    QVERIFY(rightPos.x() - leftPos.x() >= 2 && rightPos.x() - leftPos.x() <= 4);
    QSignalSpy changed(plot.get(), &QcpCursorPlot::cursorChanged);

    drag(plot.get(), rightPos, {rightPos + QPoint(40, 0)});
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.last().at(1).toBool(), false);

    // The right cursor is now 40 pixels away and the left one has not moved, so leftPos still lies
    // on its line.
    drag(plot.get(), leftPos, {leftPos - QPoint(40, 0)});
    QCOMPARE(changed.count(), 2);
    QCOMPARE(changed.last().at(1).toBool(), true);
}

void CursorPlotTest::hoverAndHiddenCursors()
{
    auto plot = makePlot();
    plot->addCursorPair(100, 200, Qt::red);
    const QPoint onLine = pixelOf(plot.get(), 100);
    const QPoint away = pixelOf(plot.get(), 150);

    mouse(plot.get(), QEvent::MouseMove, onLine);
    QCOMPARE(plot->cursor().shape(), Qt::SizeHorCursor);
    mouse(plot.get(), QEvent::MouseMove, away);
    QCOMPARE(plot->cursor().shape(), Qt::ArrowCursor);

    mouse(plot.get(), QEvent::MouseMove, onLine);
    // Hiding while the mouse rests on a line must restore the arrow at once, without waiting for
    // another move.
    plot->setCursorsVisible(false);
    QCOMPARE(plot->cursor().shape(), Qt::ArrowCursor);
    QVERIFY(!line(plot.get(), {0, true})->visible());
    mouse(plot.get(), QEvent::MouseMove, onLine);
    QCOMPARE(plot->cursor().shape(), Qt::ArrowCursor);

    QSignalSpy changed(plot.get(), &QcpCursorPlot::cursorChanged);
    drag(plot.get(), onLine, {away});
    QCOMPARE(changed.count(), 0);
    QCOMPARE(keyOf(plot.get(), {0, true}), 100.0);

    // The hidden cursor kept its key, so the same pixel grabs it again once it is visible. The
    // spy's first signal comes from this drag.
    plot->setCursorsVisible(true);
    drag(plot.get(), onLine, {away});
    QCOMPARE(changed.count(), 1);
}

void CursorPlotTest::setCursorKey_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("left");
    QTest::addColumn<double>("key");
    QTest::addColumn<double>("leftAfter");
    QTest::addColumn<double>("rightAfter");
    QTest::newRow("left past partner ignored") << 0 << true << 201.0 << 10.0 << 200.0;
    QTest::newRow("left equal to partner applied") << 0 << true << 200.0 << 200.0 << 200.0;
    QTest::newRow("right below partner ignored") << 0 << false << 5.0 << 10.0 << 200.0;
    // Unlike a drag, setting a key ignores the axis range: 300 is accepted on an axis ending at
    // 255. Only the order within the pair is enforced, and equal keys pass.
    QTest::newRow("no margins applied") << 0 << false << 300.0 << 10.0 << 300.0;
    QTest::newRow("index -1") << -1 << true << 50.0 << 10.0 << 200.0;
    QTest::newRow("index = count") << 1 << true << 50.0 << 10.0 << 200.0;
}

void CursorPlotTest::setCursorKey()
{
    QFETCH(int, index);
    QFETCH(bool, left);
    QFETCH(double, key);
    QFETCH(double, leftAfter);
    QFETCH(double, rightAfter);
    auto plot = makePlot();
    plot->addCursorPair(10, 200, Qt::blue);
    QCOMPARE(plot->cursorPairCount(), 1);
    QSignalSpy changed(plot.get(), &QcpCursorPlot::cursorChanged);
    plot->setCursorKey(index, left, key);
    QCOMPARE(keyOf(plot.get(), {0, true}), leftAfter);
    QCOMPARE(keyOf(plot.get(), {0, false}), rightAfter);
    QCOMPARE(line(plot.get(), {0, true})->point2->key(), leftAfter);
    // Keys set by code are not reported, whether applied or ignored.
    QCOMPARE(changed.count(), 0);
    QCOMPARE(line(plot.get(), {0, false})->pen().color(), QColor(Qt::blue));
    QCOMPARE(line(plot.get(), {0, false})->pen().width(), 2);
}

void CursorPlotTest::wheelReachesParentFirst()
{
    struct Recorder : QObject
    {
        QStringList *log;
        bool eventFilter(QObject *, QEvent *e) override
        {
            if (e->type() == QEvent::Wheel)
                *log << QStringLiteral("parent");
            // Returning false lets the event continue, otherwise the plot would never see the
            // wheel.
            return false;
        }
    };
    QStringList log;
    QWidget parent;
    Recorder rec;
    rec.log = &log;
    parent.installEventFilter(&rec);
    // Declared after the parent so that it is destroyed first and leaves the parent's child list;
    // the parent would otherwise delete it as well.
    auto plot = makePlot(&parent);
    connect(plot.get(), &QCustomPlot::mouseWheel, [&log] { log << QStringLiteral("plot"); });

    const QPointF pos = pixelOf(plot.get(), 100);
    QWheelEvent e(pos, plot->mapToGlobal(pos.toPoint()), QPoint(), QPoint(0, 120), Qt::NoButton,
                  Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(plot.get(), &e);
    // The exact list also rules out a second delivery to the parent after the plot handled the
    // event.
    QCOMPARE(log, QStringList({"parent", "plot"}));
}

void CursorPlotTest::hiddenStatus()
{
    auto plot = makePlot();
    // makePlot() has already shown the plot, so the spy sees just the hide and the show that
    // follow.
    QSignalSpy hidden(plot.get(), &QcpCursorPlot::hiddenStatusChanged);
    plot->hide();
    plot->show();
    QCOMPARE(hidden.count(), 2);
    QCOMPARE(hidden.at(0).first().toBool(), true);
    QCOMPARE(hidden.at(1).first().toBool(), false);
}

// The moc output is included below because the Q_OBJECT class is defined in this source file and
// not in a header.
QTEST_MAIN(CursorPlotTest)
#include "test_cursor_plot.moc"
