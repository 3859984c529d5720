// The zoom percentages count device pixels: on a desktop scaled by
// 1.04097 (the ratio a user's log reported), 100 % shows one picture pixel
// on one pixel of the screen, and the fit percentages are of device pixels.
#include <QApplication>
#include <QSignalSpy>
#include <QtTest>

#include "foundation/TranslationManager.h"
#include "render/GraphicsView.h"
#include "view/VideoWidget.h"

namespace {

constexpr double Ratio = 1.04097;

void sizeView(VideoWidget &widget, int width, int height)
{
    widget.graphicsView()->setFixedSize(width, height);
    widget.graphicsView()->resize(width, height);
}

} // namespace

class ZoomDevicePixelsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void hundredPercentIsOneDevicePixel();
    void fitPercentagesAreOfDevicePixels();
};

void ZoomDevicePixelsTest::initTestCase()
{
    QVERIFY(TranslationManager::instance()->loadXml(QStringLiteral(":/Language/lang_en.xml")));
}

void ZoomDevicePixelsTest::hundredPercentIsOneDevicePixel()
{
    VideoWidget widget(nullptr, false);
    sizeView(widget, 800, 600);
    widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&widget));
    // The rig: the desktop's scaling reaches the view.
    QVERIFY2(qAbs(widget.devicePixelsPerPoint() - Ratio) < 1e-6, qPrintable(QString::number(widget.devicePixelsPerPoint())));
    widget.setImageSize(400, 300);
    widget.setScaleMode(0);

    QSignalSpy scale(&widget, &VideoWidget::videoWidgetScaleChanged);
    for (double percent : {100.0, 200.0, 50.0}) {
        widget.applyZoomPercent(percent);
        // A picture pixel covers percent / 100 device pixels: the view's
        // scale times the ratio.
        const double devicePixels = widget.graphicsView()->transform().m11() * Ratio;
        QVERIFY2(qAbs(devicePixels - percent / 100) < 1e-6, qPrintable(QString::number(devicePixels, 'g', 10)));
        QVERIFY(qAbs(widget.displayScale() - percent / 100 / Ratio) < 1e-6);
        // The box reads back what was chosen, not 4 % less.
        widget.announceScale();
        QVERIFY(!scale.isEmpty());
        QVERIFY2(qAbs(scale.takeLast().at(1).toDouble() - percent) < 1e-4, "shown percent");
    }
}

void ZoomDevicePixelsTest::fitPercentagesAreOfDevicePixels()
{
    VideoWidget widget(nullptr, false);
    sizeView(widget, 1000, 800);
    widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&widget));
    widget.setImageSize(2000, 1600);
    QSignalSpy scale(&widget, &VideoWidget::videoWidgetScaleChanged);
    widget.setScaleMode(-1);
    QVERIFY(!scale.isEmpty());
    // Both fits 0.5 of the view's units: 0.5 x 1.04097 = 52.0485 % of
    // device pixels, truncated to 52.04.
    const QList<QVariant> fit = scale.takeLast();
    QCOMPARE(fit.at(0).toDouble(), 52.04);
    QCOMPARE(fit.at(1).toDouble(), 52.04);
    // Applied, that percentage still fits the view.
    widget.applyZoomPercent(52.04);
    QVERIFY(widget.displayScale() <= 0.5);
    QVERIFY(widget.displayScale() > 0.4999);
}

int main(int argc, char **argv)
{
    // Before the application exists: the scaling of the whole desktop.
    qputenv("QT_SCALE_FACTOR", QByteArray::number(Ratio, 'g', 6));
    QApplication app(argc, argv);
    ZoomDevicePixelsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_gui_zoom_device_pixels.moc"
