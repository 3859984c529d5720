// The once-a-period sending of camera regions, on a test clock: the first
// change starts the period, changes within it start none, the newest value
// goes out when it ends, and a change after it starts a new one.
#include "camera/RegionDebounce.h"

#include <QtTest>

class RegionDebounceTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void periods_data();
    void periods();
    void timerWithoutClock();
};

void RegionDebounceTest::periods_data()
{
    // Steps "t" (touch), "p" (poll), each at a clock time; sent: the values
    // sent, each the value current at the time of sending.
    QTest::addColumn<QList<int>>("touchAt");
    QTest::addColumn<QList<int>>("pollAt");
    QTest::addColumn<QList<int>>("sent");
    QTest::newRow("one period, newest value") << QList<int>{0, 100, 250} << QList<int>{299, 300} << QList<int>{250};
    QTest::newRow("not before the end") << QList<int>{0} << QList<int>{1, 150, 299} << QList<int>{};
    QTest::newRow("a steady stream still goes out each period")
        << QList<int>{0, 100, 200, 300, 400, 500} << QList<int>{300, 699, 700} << QList<int>{300, 500};
    QTest::newRow("a later change is a new period") << QList<int>{0, 1000} << QList<int>{300, 1200, 1300}
                                                    << QList<int>{0, 1000};
    QTest::newRow("nothing changed, nothing sent") << QList<int>{} << QList<int>{300, 5000} << QList<int>{};
}

void RegionDebounceTest::periods()
{
    QFETCH(QList<int>, touchAt);
    QFETCH(QList<int>, pollAt);
    QFETCH(QList<int>, sent);
    qint64 now = 0;
    int value = -1;
    QList<int> out;
    RegionDebounce debounce(300, [&] { out << value; });
    debounce.setClock([&now] { return now; });
    // Merge the two step lists by time; a touch at the time of a poll comes first.
    int t = 0, p = 0;
    while (t < touchAt.size() || p < pollAt.size()) {
        if (t < touchAt.size() && (p >= pollAt.size() || touchAt[t] <= pollAt[p])) {
            now = touchAt[t++];
            value = int(now);
            debounce.touch();
        } else {
            now = pollAt[p++];
            debounce.poll();
        }
    }
    QCOMPARE(out, sent);
}

void RegionDebounceTest::timerWithoutClock()
{
    int sent = 0;
    RegionDebounce debounce(50, [&sent] { ++sent; });
    debounce.touch();
    debounce.touch();
    QVERIFY(debounce.isActive());
    QTRY_COMPARE_WITH_TIMEOUT(sent, 1, 10000);
    QVERIFY(!debounce.isActive());
}

QTEST_MAIN(RegionDebounceTest)
#include "test_region_debounce.moc"
