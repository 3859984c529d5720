// The outline path keeps its box: after every kind of change it answers
// what a plain QPainterPath given the same changes answers.
#include <QtTest>

#include <QPolygonF>

#include <functional>

#include "shapes/OutlinePath.h"

// Applies the same list of changes to an OutlinePath and to a plain QPainterPath and compares
// emptiness, control point box and path after each one. The rows hold the changes as functions
// taking both objects, so neither side can miss a step. Both start empty for each row.
class OutlinePathTest : public QObject
{
    Q_OBJECT

private slots:
    void boxFollowsEveryChange_data();
    void boxFollowsEveryChange();
};

using Change = std::function<void(OutlinePath &, QPainterPath &)>;
Q_DECLARE_METATYPE(Change)

void OutlinePathTest::boxFollowsEveryChange_data()
{
    QTest::addColumn<QList<Change>>("changes");
    QPainterPath circle;
    circle.addEllipse(QPointF(50, 40), 30, 20);
    QPainterPath far;
    far.addRect(300, -70, 10, 10);
    // The lambdas hold copies of the circle and the far rectangle, because the rows run after this
    // function has returned.
    const Change assign = [circle](OutlinePath &o, QPainterPath &p) { o = circle; p = circle; };
    const Change clear = [](OutlinePath &o, QPainterPath &p) { o = QPainterPath(); p = QPainterPath(); };
    const Change move = [](OutlinePath &o, QPainterPath &p) { o.moveTo({-20, 5}); p.moveTo({-20, 5}); };
    const Change line = [](OutlinePath &o, QPainterPath &p) { o.lineTo({120, 200}); p.lineTo({120, 200}); };
    // The far rectangle lies outside the circle's box (20, 20)-(80, 60), so the box must grow
    // right and up, to (20, -70)-(310, 60).
    const Change add = [far](OutlinePath &o, QPainterPath &p) { o.addPath(far); p.addPath(far); };
    const Change polygon = [](OutlinePath &o, QPainterPath &p) {
        const QPolygonF poly({{0, 0}, {-40, 90}, {10, 400}});
        o.addPolygon(poly);
        p.addPolygon(poly);
    };
    QTest::newRow("nothing") << QList<Change>{};
    QTest::newRow("assigned") << QList<Change>{assign};
    QTest::newRow("assigned, then cleared") << QList<Change>{assign, clear};
    // Two changes, so the box is also compared after the move alone.
    QTest::newRow("assigned, then a line added") << QList<Change>{assign, move, line};
    QTest::newRow("a path added") << QList<Change>{assign, add};
    QTest::newRow("a polygon added") << QList<Change>{polygon};
    // A box left from the polygon would still reach down to y = 400, where the circle ends at 60.
    QTest::newRow("cleared, then assigned") << QList<Change>{polygon, clear, assign};
}

void OutlinePathTest::boxFollowsEveryChange()
{
    QFETCH(QList<Change>, changes);
    OutlinePath outline;
    QPainterPath plain;
    for (const Change &change : changes) {
        // Asked before each change too: a box kept from before must not
        // survive it.
        QCOMPARE(outline.controlPointRect(), plain.controlPointRect());
        change(outline, plain);
        QCOMPARE(outline.isEmpty(), plain.isEmpty());
        QCOMPARE(outline.controlPointRect(), plain.controlPointRect());
        QCOMPARE(outline.path(), plain);
    }
    // For the row without changes the loop never runs, and these are its only checks.
    QCOMPARE(outline.isEmpty(), plain.isEmpty());
    QCOMPARE(outline.controlPointRect(), plain.controlPointRect());
}

QTEST_MAIN(OutlinePathTest)
#include "test_outline_path.moc"
