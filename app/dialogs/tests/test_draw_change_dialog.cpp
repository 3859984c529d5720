// DrawChangeDialog on the offscreen platform: the width the line shows when
// the dialog opens (clamped to the box), the lock box against dragging, and
// that other modes edit nothing.
#include "dialogs/DrawChangeDialog.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QGraphicsLineItem>
#include <QPen>
#include <QPushButton>
#include <QSpinBox>
#include <QtTest>

#include "testsupport/ModalAnswers.h"

class DrawChangeDialogTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void openingAppliesTheClampedWidth_data();
    void openingAppliesTheClampedWidth();
    void lockBoxFollowsAndSetsMovability();
    void otherModesEditNothing();
    void colourChoiceRecoloursAtOnce_data();
    void colourChoiceRecoloursAtOnce();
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

void DrawChangeDialogTest::colourChoiceRecoloursAtOnce_data()
{
    QTest::addColumn<QColor>("picked"); // invalid: the colour dialog is cancelled
    QTest::addColumn<QColor>("lineAfter");
    QTest::addColumn<QString>("swatchAfter");
    QTest::newRow("chosen") << QColor(0, 130, 40) << QColor(0, 130, 40) << "rgb(0,130,40)";
    QTest::newRow("cancelled") << QColor() << QColor(10, 20, 30) << "rgb(10,20,30)";
}

void DrawChangeDialogTest::colourChoiceRecoloursAtOnce()
{
    QFETCH(QColor, picked);
    QFETCH(QColor, lineAfter);
    QFETCH(QString, swatchAfter);
    QGraphicsLineItem line(0, 0, 10, 0);
    line.setPen(QPen(QColor(10, 20, 30), 3));
    DrawChangeDialog dialog(&line, 1);
    QColor startedFrom;
    answerModal(&QColorDialog::staticMetaObject, [picked, &startedFrom](QWidget *w) {
        auto *colours = qobject_cast<QColorDialog *>(w);
        if (!colours) {
            w->close();
            return;
        }
        startedFrom = colours->currentColor();
        if (picked.isValid()) {
            colours->setCurrentColor(picked);
            colours->accept();
        } else {
            colours->reject();
        }
    });
    dialog.colorButton()->click();
    QCOMPARE(startedFrom, QColor(Qt::white)); // whatever the line's colour
    QCOMPARE(line.pen().color(), lineAfter);
    QCOMPARE(line.pen().width(), 3);
    QCOMPARE(dialog.colorButton()->styleSheet(), QStringLiteral("border: none; background-color: ") + swatchAfter);
}

QTEST_MAIN(DrawChangeDialogTest)
#include "test_draw_change_dialog.moc"
