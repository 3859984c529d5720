// Test helpers for the view's drawing tests: a picture with colour ramps
// and grain, shapes drawn the way their tools draw them, and the largest
// difference between two screen pictures.
#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QList>
#include <QMap>
#include <QPainter>
#include <QPixmap>
#include <QPointF>
#include <QRandomGenerator>
#include <QTest>
#include <QVariant>
#include <QWidget>

#include <algorithm>
#include <cstdlib>

#include "scene/MainScene.h"
#include "shapes/GraphicsItemBase.h"
#include "shapes/GraphicsItemFactory.h"
#include "testsupport/ScreenGrab.h"
#include "testsupport/StoredDrawProperties.h"

namespace shapepictures {

// A few turns of the event loop: queued updates and their paints.
inline void settle()
{
    for (int round = 0; round < 4; ++round)
        QCoreApplication::processEvents();
}

using Props = QMap<DrawProperty, QVariant>;

// A picture with colour ramps and grain, so that edges and text are laid
// over every kind of colour.
inline QPixmap picture(int width, int height, quint32 seed = 7)
{
    QImage image(width, height, QImage::Format_RGB32);
    QRandomGenerator random(seed);
    for (int y = 0; y < height; ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const int grain = int(random.bounded(24));
            line[x] = qRgb((x * 255 / width + grain) % 256, (y * 255 / height + grain) % 256,
                           ((x + y) * 127 / (width + height) + 2 * grain) % 256);
        }
    }
    return QPixmap::fromImage(image);
}

// Every drawing setting at the store's value, and the labels' backgrounds
// and borders on for a few kinds.
inline Props drawingSettings()
{
    Props all = storedDrawProperties();
    all.insert(DrawProperty::OtherSetFloatNum, 3);
    all.insert(DrawProperty::LineShowLength, true);
    all.insert(DrawProperty::RadiusCircleShowRadius, true);
    all.insert(DrawProperty::RadiusCircleShowArea, true);
    all.insert(DrawProperty::RectShowWidth, true);
    all.insert(DrawProperty::RectTextBorder, true);
    all.insert(DrawProperty::RectShowTextBackground, true);
    all.insert(DrawProperty::RectTextBackgroundColor, QColor(0, 0, 160));
    all.insert(DrawProperty::PolyShowArea, true);
    all.insert(DrawProperty::ThreeAngleShowAngle, true);
    return all;
}

// Draws a shape the way its tool does: a press adds a point, the move in
// between drags the last one; open kinds drop the point that followed the
// cursor.
inline GraphicsItemBase *drawShape(MainScene *scene, int kind, const QList<QPointF> &clicks)
{
    GraphicsItemBase *shape = createGraphicsItem(kind, scene);
    if (!shape)
        return nullptr;
    for (int i = 0; i < clicks.size(); ++i) {
        if (i > 0)
            shape->setPointPos(shape->pointCount(), clicks.at(i));
        shape->addPoint(clicks.at(i), scene->micronsPerPixel());
    }
    if (shapeKindCompleteAt(kind) < 0)
        shape->removeLastPoint();
    shape->setDrawingFinished(true);
    scene->addShape(shape, false);
    return shape;
}

inline QList<QPointF> cellPoints(const QPointF &corner, int count)
{
    static const QPointF pattern[] = {{12, 18}, {96, 30}, {70, 84}, {22, 74}, {104, 62}, {52, 46}};
    QList<QPointF> out;
    for (int i = 0; i < count; ++i)
        out << corner + pattern[i % 6] + QPointF(0, 3 * (i / 6));
    return out;
}

// Every kind but the grid and cross lines, the crop frame and the scale
// bar, which are no shapes of a measuring session.
const int EveryKind[] = {4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25,
                         26, 27, 29, 30, 31, 32, 33, 34, 35, 36, 39, 40, 41, 42, 43, 44, 48, 49, 50, 51, 52};

// A shape of every kind drawn in cells of 140x120 scene pixels, ten to a
// row; an open kind gets five points.
inline QList<GraphicsItemBase *> drawEveryKind(MainScene *scene)
{
    QList<GraphicsItemBase *> shapes;
    int cell = 0;
    for (int kind : EveryKind) {
        const QPointF corner(40 + (cell % 10) * 140, 40 + (cell / 10) * 120);
        const int complete = shapeKindCompleteAt(kind);
        if (GraphicsItemBase *shape = drawShape(scene, kind, cellPoints(corner, complete > 0 ? complete : 5)))
            shapes << shape;
        ++cell;
    }
    return shapes;
}

// The segmented kinds work their summary out in their first paint at a new
// size: the scene painted whole once, off screen.
inline void paintWholeOnce(MainScene *scene, const QSize &size)
{
    QImage whole(size, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&whole);
    scene->render(&painter);
    painter.end();
    QCoreApplication::processEvents();
}

// The largest difference of two pixels in a channel, alpha included.
inline int channelDifference(QRgb p, QRgb q)
{
    return std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q)),
                     std::abs(qAlpha(p) - qAlpha(q))});
}

inline int largestDifference(const QImage &a, const QImage &b)
{
    if (a.size() != b.size())
        return 256;
    const QImage x = a.convertToFormat(QImage::Format_ARGB32);
    const QImage y = b.convertToFormat(QImage::Format_ARGB32);
    int most = 0;
    for (int row = 0; row < x.height(); ++row) {
        const auto *p = reinterpret_cast<const QRgb *>(x.constScanLine(row));
        const auto *q = reinterpret_cast<const QRgb *>(y.constScanLine(row));
        for (int col = 0; col < x.width(); ++col)
            most = std::max(most, channelDifference(p[col], q[col]));
    }
    return most;
}

// The largest difference of `shown`, the view after a pan that moved the
// scroll bars by `scrolled`, from `fresh`, the view painted straight. A
// pixel outside `strict` may match `before`, the straight paint of the view
// before the pan, instead: a kept layer shows what the view drew there, and
// Qt's own paint steps a line at a scale of fractions, or a dash pattern
// the device's edge cuts, through other pixels after a shift by whole
// pixels. A stale or misplaced layer matches neither.
inline int largestDifferenceAfterPan(const QImage &shown, const QImage &fresh, const QImage &before,
                                     const QPoint &scrolled, const QRegion &strict = QRegion())
{
    if (shown.size() != fresh.size() || shown.size() != before.size())
        return 256;
    const QImage x = shown.convertToFormat(QImage::Format_ARGB32);
    const QImage y = fresh.convertToFormat(QImage::Format_ARGB32);
    const QImage z = before.convertToFormat(QImage::Format_ARGB32);
    const QRect area = x.rect();
    int most = 0;
    for (int row = 0; row < x.height(); ++row) {
        for (int col = 0; col < x.width(); ++col) {
            const QRgb p = x.pixel(col, row);
            int d = channelDifference(p, y.pixel(col, row));
            const QPoint was = QPoint(col, row) + scrolled;
            if (d > 1 && area.contains(was) && !strict.contains(QPoint(col, row)))
                d = std::min(d, channelDifference(p, z.pixel(was)));
            most = std::max(most, d);
        }
    }
    return most;
}

// Pixels differing by more than `levels` in a channel.
inline int pixelsOff(const QImage &a, const QImage &b, int levels)
{
    if (a.size() != b.size())
        return a.width() * a.height();
    const QImage x = a.convertToFormat(QImage::Format_ARGB32);
    const QImage y = b.convertToFormat(QImage::Format_ARGB32);
    int off = 0;
    for (int row = 0; row < x.height(); ++row) {
        const auto *p = reinterpret_cast<const QRgb *>(x.constScanLine(row));
        const auto *q = reinterpret_cast<const QRgb *>(y.constScanLine(row));
        for (int col = 0; col < x.width(); ++col) {
            if (std::abs(qRed(p[col]) - qRed(q[col])) > levels || std::abs(qGreen(p[col]) - qGreen(q[col])) > levels
                || std::abs(qBlue(p[col]) - qBlue(q[col])) > levels)
                ++off;
        }
    }
    return off;
}

// What the window shows of widget once it stops changing. A scroll's
// repaint may need more than a few turns of the event loop on a loaded or
// slow (instrumented) build: two grabs 30 ms apart that agree end the wait.
// A view that still shows a zoom's stand-in ("redrawing") is waited for.
inline QImage settledGrab(QWidget &window, const QWidget &widget, int deadlineMs = 10000)
{
    QElapsedTimer clock;
    clock.start();
    settle();
    while (widget.property("redrawing").toBool() && clock.elapsed() < deadlineMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QImage last = grabShown(window, widget);
    while (clock.elapsed() < deadlineMs) {
        QTest::qWait(30);
        settle();
        QImage now = grabShown(window, widget);
        if (now == last)
            return now;
        last = std::move(now);
    }
    return last;
}

} // namespace shapepictures
