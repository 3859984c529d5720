// DrawChangeDialog on the offscreen platform: the width the line shows when
// the dialog opens (clamped to the box), the lock box against dragging, and
// that other modes edit nothing.
#include "dialogs/DrawChangeDialog.h"

#include <QCheckBox>
#include <QGraphicsLineItem>
#include <QPen>
#include <QPushButton>
#include <QSpinBox>
#include <QtTest>

class DrawChangeDialogTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void openingAppliesTheClampedWidth_data();
    void openingAppliesTheClampedWidth();
    void lockBoxFollowsAndSetsMovability();
    void otherModesEditNothing();
};

void DrawChangeDialogTest::openingAppliesTheClampedWidth_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("shown");
    QTest::addColumn<int>("after");
    QTest::newRow("above 9") << 12 << 9 << 9;
    QTest::newRow("cosmetic 0 stays") << 0 << 1 << 0;
    QTest::newRow("in range") << 4 << 4 << 4;
}

void DrawChangeDialogTest::openingAppliesTheClampedWidth()
{
    QFETCH(int, width);
    QFETCH(int, shown);
    QFETCH(int, after);
    QGraphicsLineItem line(0, 0, 10, 0);
    line.setPen(QPen(QColor(10, 20, 30), width));
    DrawChangeDialog dialog(&line, 1);
    QCOMPARE(dialog.widthBox()->value(), shown);
    QCOMPARE(line.pen().width(), after);
    QVERIFY(dialog.colorButton()->styleSheet().contains(QLatin1String("rgb(10,20,30)")));
    dialog.widthBox()->setValue(7);
    QCOMPARE(line.pen().width(), 7);
}

void DrawChangeDialogTest::lockBoxFollowsAndSetsMovability()
{
    QGraphicsLineItem line(0, 0, 10, 0);
    line.setFlag(QGraphicsItem::ItemIsMovable, true);
    DrawChangeDialog dialog(&line, 1);
    QVERIFY(!dialog.lockBox()->isChecked());
    dialog.lockBox()->click();
    QVERIFY(!line.flags().testFlag(QGraphicsItem::ItemIsMovable));
    dialog.lockBox()->click();
    QVERIFY(line.flags().testFlag(QGraphicsItem::ItemIsMovable));
}

void DrawChangeDialogTest::otherModesEditNothing()
{
    QGraphicsLineItem line(0, 0, 10, 0);
    line.setPen(QPen(Qt::red, 5));
    line.setFlag(QGraphicsItem::ItemIsMovable, true);
    DrawChangeDialog dialog(&line, 0);
    QCOMPARE(dialog.widthBox()->value(), 1);
    QVERIFY(dialog.lockBox()->isChecked());
    QVERIFY(dialog.colorButton()->styleSheet().contains(QLatin1String("rgb(0,0,0)")));
    dialog.widthBox()->setValue(3);
    dialog.lockBox()->click();
    QCOMPARE(line.pen().width(), 5);
    QVERIFY(line.flags().testFlag(QGraphicsItem::ItemIsMovable));
}

QTEST_MAIN(DrawChangeDialogTest)
#include "test_draw_change_dialog.moc"
