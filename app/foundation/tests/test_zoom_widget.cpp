// The zoom buttons: a tap asks for one step, a hold zooms until release.
#include "foundation/ZoomWidget.h"

#include <QElapsedTimer>
#include <QPushButton>
#include <QtTest>

namespace {
// The signals of one press, in order: "step N", "relative N".
class ZoomRecorder : public QObject
{
public:
    explicit ZoomRecorder(ZoomWidget *w)
    {
        connect(w, &ZoomWidget::increaseOrDecreaseZoomSingleStep, this,
                [this](ZoomState s) { events << QStringLiteral("step %1").arg(int(s)); });
        connect(w, &ZoomWidget::increaseOrDecreaseZoomRelative, this,
                [this](ZoomState s) { events << QStringLiteral("relative %1").arg(int(s)); });
    }
    QStringList events;
};
} // namespace

class ZoomWidgetTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void form();
    void pressAndRelease_data();
    void pressAndRelease();
    void releaseWithoutPress();
    void holdStartsOnce();
};

void ZoomWidgetTest::form()
{
    ZoomWidget w;
    QCOMPARE(w.objectName(), QStringLiteral("ZoomWidget"));
    QCOMPARE(w.size(), QSize(198, 36));
    auto *add = w.findChild<QPushButton *>("ZoomAdd_Btn");
    auto *sub = w.findChild<QPushButton *>("ZoomSub_Btn");
    QVERIFY(add && sub);
    QCOMPARE(add->text(), QStringLiteral("+"));
    QCOMPARE(sub->text(), QStringLiteral("-"));
    QCOMPARE(add->geometry(), QRect(4, 7, 75, 23));
    QCOMPARE(sub->geometry(), QRect(114, 7, 75, 23));
    QVERIFY(!add->autoRepeat() && !sub->autoRepeat());
    QVERIFY(w.styleSheet().startsWith("QWidget#ZoomWidget QPushButton\n"));
    QVERIFY(w.styleSheet().contains("border: 1px solid rgb(0, 0, 0);"));
}

void ZoomWidgetTest::pressAndRelease_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("hold");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("tap +") << "ZoomAdd_Btn" << false << QStringList{"step 1"};
    QTest::newRow("tap -") << "ZoomSub_Btn" << false << QStringList{"step 2"};
    QTest::newRow("hold +") << "ZoomAdd_Btn" << true << QStringList{"relative 1", "relative 0"};
    QTest::newRow("hold -") << "ZoomSub_Btn" << true << QStringList{"relative 2", "relative 0"};
}

void ZoomWidgetTest::pressAndRelease()
{
    QFETCH(QString, button);
    QFETCH(bool, hold);
    QFETCH(QStringList, expected);
    ZoomWidget w;
    w.show();
    ZoomRecorder rec(&w);
    auto *btn = w.findChild<QPushButton *>(button);
    QTest::mousePress(btn, Qt::LeftButton);
    // A hold lasts until the hold timer's first tick; a tap is released
    // before any event is handled, so before the tick whatever the load.
    if (hold)
        QTRY_VERIFY_WITH_TIMEOUT(!rec.events.isEmpty(), 10000);
    QTest::mouseRelease(btn, Qt::LeftButton);
    QCOMPARE(rec.events, expected);
    // A tap stops the hold timer: nothing follows the release.
    if (!hold) {
        QTest::qWait(350);
        QCOMPARE(rec.events, expected);
    }
}

void ZoomWidgetTest::releaseWithoutPress()
{
    ZoomWidget w;
    ZoomRecorder rec(&w);
    auto *add = w.findChild<QPushButton *>("ZoomAdd_Btn");
    emit add->released();
    QVERIFY(rec.events.isEmpty());
}

void ZoomWidgetTest::holdStartsOnce()
{
    // The start of continuous zooming comes once, about 300 ms after the press.
    ZoomWidget w;
    w.show();
    QSignalSpy relative(&w, &ZoomWidget::increaseOrDecreaseZoomRelative);
    auto *sub = w.findChild<QPushButton *>("ZoomSub_Btn");
    QElapsedTimer clock;
    clock.start();
    QTest::mousePress(sub, Qt::LeftButton);
    QVERIFY(relative.wait(10000));
    QVERIFY(clock.elapsed() >= 290);
    QCOMPARE(relative.first().first().value<ZoomState>(), ZoomOut);
    QVERIFY(!relative.wait(400));
    QTest::mouseRelease(sub, Qt::LeftButton);
    QCOMPARE(relative.count(), 2);
    QCOMPARE(relative.last().first().value<ZoomState>(), ZoomStop);
}

QTEST_MAIN(ZoomWidgetTest)
#include "test_zoom_widget.moc"
