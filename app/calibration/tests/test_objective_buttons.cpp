// Objective buttons rendered to images in both themes (label, band, slot
// number, disabled colours) and the rotating nosepiece panel's turn,
// followed with an injected clock.
#include <QImage>
#include <QSignalSpy>
#include <QtTest>

#include <cmath>

#include "calibration/SObjectRotPanel.h"
#include "calibration/SObjectiveButton.h"
#include "foundation/Theme.h"

namespace {

// Pixels of rect whose colour passes the test.
int countPixels(const QImage &image, const QRect &rect, const std::function<bool(QColor)> &test)
{
    int n = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            n += test(image.pixelColor(x, y)) ? 1 : 0;
    return n;
}

// The top of a 220 x 220 panel: the ring's radius is 88 and truncation of
// sin(2 pi) may give 87.
bool atTop(const QWidget *button)
{
    return button->y() == 0 && qAbs(button->x() - 88) <= 1;
}

// A clock the test moves by hand.
struct FakeClock
{
    qint64 now = 1'000'000'000;
    void advance(double seconds) { now += qint64(seconds * 1e9); }
};

} // namespace

class ObjectiveButtonsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { CurrentThemeIndex = 0; }

    void buttonPainting_data()
    {
        QTest::addColumn<int>("theme");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QString>("label");
        QTest::addColumn<int>("slot");
        QTest::newRow("black theme") << 0 << true << "10X" << 2;
        QTest::newRow("white theme") << 1 << true << "10X" << 2;
        QTest::newRow("black theme, disabled") << 0 << false << "10X" << 2;
        QTest::newRow("white theme, disabled") << 1 << false << "10X" << 2;
        QTest::newRow("band only") << 0 << true << "" << -1;
        QTest::newRow("long label shrinks to fit") << 1 << true << "1000.25X" << 0;
    }
    void buttonPainting()
    {
        QFETCH(int, theme);
        QFETCH(bool, enabled);
        QFETCH(QString, label);
        QFETCH(int, slot);
        CurrentThemeIndex = theme;
        SObjectiveButton button;
        // A plain green face, so that light and dark text both show.
        button.setStyleSheet("QPushButton { background: rgb(0, 128, 0); border: none; }");
        button.resize(44, 44);
        button.setObjective(10, label, QColor(0, 0, 255));
        button.setSlotIndex(slot);
        button.setEnabled(enabled);
        QCOMPARE(button.magnification(), 10.0);
        const QImage image = button.grab().toImage();
        const int w = image.width();
        const int h = image.height();

        // The band: a two-pixel line across at mid-height, inset by 8.
        const QColor band = image.pixelColor(w / 2, h / 2 - 1);
        if (enabled)
            QCOMPARE(band, QColor(0, 0, 255));
        else
            QVERIFY2(qAbs(band.red() - band.blue()) < 4 && band.red() > 90, qPrintable(band.name()));
        QCOMPARE(image.pixelColor(3, h / 2 - 1), QColor(0, 128, 0));

        // Text pixels over the green face: dark for the white theme's
        // enabled text, greyish (red shows) otherwise.
        const bool darkText = theme == 1 && enabled;
        const auto isText = [darkText](QColor c) { return darkText ? c.green() < 60 : c.red() > 60; };
        const QRect labelArea(0, 0, w, h / 2 - 2);
        const QRect slotArea(0, h / 2 + 2, w, h / 2 - 2);
        QCOMPARE(countPixels(image, labelArea, isText) > 0, !label.isEmpty());
        QCOMPARE(countPixels(image, slotArea, isText) > 0, slot >= 0);
        if (label.size() > 4) // shrunk: still inside the button
            QCOMPARE(countPixels(image, QRect(0, 0, 2, h / 2 - 2), isText), 0);
    }

    void panelTurnsTheShortWay()
    {
        FakeClock clock;
        SObjectRotPanel panel;
        panel.setClock([&clock] { return clock.now; });
        panel.resize(220, 220);
        panel.setButtonCount(6);
        panel.setStepDurations({0.0f, 0.5f, 0.8f, 1.0f});
        panel.setButtonObjective(5, objectiveStyle(40));
        QCOMPARE(panel.button(5)->label(), QString("40X"));
        QSignalSpy clicked(&panel, &SObjectRotPanel::signalButtonClick);

        panel.button(5)->click();
        QCOMPARE(clicked.count(), 1);
        QCOMPARE(clicked.first().first().toInt(), 5);
        QCOMPARE(panel.currentIndex(), 5);
        QVERIFY(panel.isTurning());
        // One step of 60 degrees, clockwise back to the top, in 0.5 s.
        clock.advance(0.25);
        panel.onTick();
        QVERIFY(qAbs(panel.angle() - M_PI / 6) < 1e-9);

        // A click during the turn is announced but starts no turn.
        panel.button(2)->click();
        QCOMPARE(clicked.count(), 2);
        QCOMPARE(panel.currentIndex(), 5);

        clock.advance(0.3);
        panel.onTick();
        QVERIFY(!panel.isTurning());
        QVERIFY(qAbs(panel.angle() - M_PI / 3) < 1e-9);
        QVERIFY(atTop(panel.button(5)));

        // The position at the top emits nothing.
        panel.button(5)->click();
        QCOMPARE(clicked.count(), 2);
    }

    void panelRequests_data()
    {
        QTest::addColumn<QList<float>>("durations");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<double>("halfway"); // angle half-way through; NaN: no turn
        const double none = qQNaN();
        QTest::newRow("no table: at once") << QList<float>{} << 0 << 3 << none;
        QTest::newRow("three steps, half a turn") << QList<float>{0, 0.5f, 0.8f, 1.0f} << 0 << 3 << -M_PI / 2;
        QTest::newRow("table too short: at once") << QList<float>{0, 0.5f} << 0 << 3 << none;
        // From 1 to 5 of 6 is two steps through position 0.
        QTest::newRow("short way over the end") << QList<float>{0, 0.5f, 0.8f} << 1 << 5 << 0.0;
    }
    void panelRequests()
    {
        QFETCH(QList<float>, durations);
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(double, halfway);
        FakeClock clock;
        SObjectRotPanel panel;
        panel.setClock([&clock] { return clock.now; });
        panel.resize(220, 220);
        panel.setButtonCount(6);
        panel.setStepDurations(durations);
        QSignalSpy clicked(&panel, &SObjectRotPanel::signalButtonClick);
        panel.rotateTo(from, 0);
        QCOMPARE(clicked.count(), 0);
        QCOMPARE(panel.currentIndex(), from);
        QVERIFY(panel.button(from)->isChecked());
        QVERIFY(atTop(panel.button(from)));
        panel.button(to)->click();
        QCOMPARE(clicked.count(), 1);
        QCOMPARE(panel.currentIndex(), to);
        QCOMPARE(panel.isTurning(), !qIsNaN(halfway));
        if (panel.isTurning()) {
            const int steps = qMin(qAbs(to - from), 6 - qAbs(to - from));
            clock.advance(durations.at(steps) / 2.0);
            panel.onTick();
            QVERIFY2(qAbs(panel.angle() - halfway) < 1e-6, qPrintable(QString::number(panel.angle())));
            clock.advance(durations.at(steps));
            panel.onTick();
            QVERIFY(!panel.isTurning());
        }
        QVERIFY(atTop(panel.button(to)));
    }

    void sameCountKeepsTheButtons()
    {
        SObjectRotPanel panel;
        panel.resize(220, 220);
        panel.setButtonCount(4);
        panel.setButtonObjective(1, objectiveStyle(10));
        SObjectiveButton *kept = panel.button(1);
        panel.setButtonCount(4);
        QCOMPARE(panel.button(1), kept);
        QCOMPARE(kept->magnification(), 10.0);
        QCOMPARE(kept->slotIndex(), 1);
        panel.setButtonCount(3);
        QCOMPARE(panel.buttonCount(), 3);
        QCOMPARE(panel.button(1)->magnification(), 0.0);
        QCOMPARE(panel.button(3), nullptr);
        // Positions follow clockwise from the top.
        QCOMPARE(panel.button(0)->geometry().topLeft(), QPoint(88, 0));
        QVERIFY(panel.button(1)->x() > panel.button(0)->x());
    }
};

QTEST_MAIN(ObjectiveButtonsTest)
#include "test_objective_buttons.moc"
