// Objective labels and the objective colour table lookup.
#include "calibration/SObjectiveButton.h"

#include <QtTest>

// Checks how a magnification turns into label text and which colour row it selects, using plain
// value lookups that need no widget and no stored settings. Each slot ending in _data fills a
// table, and Qt Test runs the slot of the same stem once per row. Exact table entries and values
// lying between them are kept in separate tables, so a wrong colour and a wrong row choice fail
// under different names.
class ObjectiveStyleTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void magnificationLabel_data();
    void magnificationLabel();
    void tableRows_data();
    void tableRows();
    void between_data();
    void between();
};

void ObjectiveStyleTest::magnificationLabel_data()
{
    QTest::addColumn<double>("magnification");
    QTest::addColumn<QString>("label");
    QTest::newRow("whole") << 1.0 << "1X";
    QTest::newRow("two decimals") << 1.25 << "1.25X";
    QTest::newRow("one decimal") << 2.5 << "2.5X";
    // Only zeros behind a decimal point may be trimmed. Stripping zeros from the bare text 100
    // would leave 1X.
    QTest::newRow("hundred keeps its zeros") << 100.0 << "100X";
    QTest::newRow("zero") << 0.0 << "0X";
    QTest::newRow("below one") << 0.5 << "0.5X";
    QTest::newRow("rounded to two decimals") << 1.999 << "2X";
    QTest::newRow("third") << 0.333 << "0.33X";
    QTest::newRow("ten") << 10.0 << "10X";
}

void ObjectiveStyleTest::magnificationLabel()
{
    QFETCH(double, magnification);
    QFETCH(QString, label);
    QCOMPARE(magnificationText(magnification), label);
    // Both functions must give the same text for each row, so changing the format of one alone
    // fails here.
    QCOMPARE(objectiveMagnificationText(magnification), label);
}

void ObjectiveStyleTest::tableRows_data()
{
    QTest::addColumn<double>("magnification");
    QTest::addColumn<QColor>("color");
    const struct
    {
        double m;
        int r, g, b;
    } rows[] = {
        {1, 20, 20, 20},     {1.25, 20, 20, 20},  {2, 200, 200, 200},  {2.5, 222, 121, 14},
        {4, 235, 61, 0},     {5, 235, 61, 0},     {10, 220, 220, 0},   {20, 106, 195, 52},
        {25, 0, 144, 73},    {30, 30, 143, 110},  {40, 0, 124, 207},   {50, 0, 112, 184},
        {60, 0, 137, 225},   {80, 113, 93, 157},  {100, 220, 220, 220},
    };
    for (const auto &row : rows)
        QTest::newRow(qPrintable(magnificationText(row.m))) << row.m << QColor(row.r, row.g, row.b, 220);
}

void ObjectiveStyleTest::tableRows()
{
    QFETCH(double, magnification);
    QFETCH(QColor, color);
    const ObjectiveStyle style = objectiveStyle(magnification);
    QCOMPARE(style.magnification, magnification);
    QCOMPARE(style.label, magnificationText(magnification));
    QCOMPARE(style.color, color);
}

void ObjectiveStyleTest::between_data()
{
    QTest::addColumn<double>("magnification");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QColor>("color");
    // The lookup goes up to the next row, not to the nearest one: 3 is closer to 2.5 than to 4 and
    // still takes the 4 row, as 2.2 passes over 2 and takes 2.5.
    QTest::newRow("3 takes the 4 row") << 3.0 << "3X" << QColor(235, 61, 0, 220);
    QTest::newRow("0.5 takes the first row") << 0.5 << "0.5X" << QColor(20, 20, 20, 220);
    QTest::newRow("0 takes the first row") << 0.0 << "0X" << QColor(20, 20, 20, 220);
    QTest::newRow("2.2 takes the 2.5 row") << 2.2 << "2.2X" << QColor(222, 121, 14, 220);
    QTest::newRow("70 takes the 80 row") << 70.0 << "70X" << QColor(113, 93, 157, 220);
    QTest::newRow("above the table is grey") << 150.0 << "150X" << QColor(220, 220, 220, 220);
    QTest::newRow("just above 100 is grey") << 100.01 << "100.01X" << QColor(220, 220, 220, 220);
}

void ObjectiveStyleTest::between()
{
    QFETCH(double, magnification);
    QFETCH(QString, label);
    QFETCH(QColor, color);
    const ObjectiveStyle style = objectiveStyle(magnification);
    QCOMPARE(style.magnification, magnification);
    QCOMPARE(style.label, label);
    QCOMPARE(style.color, color);
}

// No GUI application is created. QColor and QString work without one, but a test that builds a
// widget here would need QTEST_MAIN.
QTEST_GUILESS_MAIN(ObjectiveStyleTest)
#include "test_objective_style.moc"
