// Scene benchmark: a 1920x1080 MainScene in a view with 10,000 real shapes
// (5,000 lines and 5,000 centre-and-radius circles from the factory, drawn
// as the tools draw them, labelled), beside the same scene with as many plain
// QGraphicsLineItem / QGraphicsEllipseItem and the empty scene (the
// reference). For each it prints the median and worst of 100 frames for a
// 50 px pan, a zoom step (item scale = 1 / zoom, as the video widget sets it)
// and a click selection, once with the scene's own item index (none) and once
// with Qt's BSP index, and the ratio of the shapes to the plain items.
// Needs a display: run under xvfb-run -s "-screen 0 1920x1200x24".
#include <QApplication>
#include <QElapsedTimer>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsView>
#include <QPainter>
#include <QPainterPathStroker>
#include <QRandomGenerator>
#include <QScrollBar>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "scene/MainScene.h"
#include "shapes/GraphicsItemBase.h"
#include "shapes/GraphicsItemFactory.h"
#include "shapes/GraphicsText.h"

#include <QGraphicsEllipseItem>
#include <QGraphicsLineItem>

namespace {

constexpr int ShapeCount = 10000; // half lines, half circles
// Frames per figure; the first argument may lower it on a busy machine.
int Frames = 100;

enum class Content { Reference, Shapes, PlainItems };

struct Stats
{
    double median;
    double worst;
};

Stats summarise(std::vector<double> ms)
{
    std::sort(ms.begin(), ms.end());
    return {ms[ms.size() / 2], ms.back()};
}

template <typename Step>
Stats measure(QGraphicsView &view, Step step)
{
    std::vector<double> times;
    times.reserve(Frames);
    QElapsedTimer timer;
    for (int i = 0; i < Frames; ++i) {
        timer.start();
        step(i);
        view.viewport()->repaint();
        QCoreApplication::processEvents();
        times.push_back(timer.nsecsElapsed() / 1e6);
    }
    return summarise(times);
}

Stats run(Content content, QGraphicsScene::ItemIndexMethod index, const char *indexName, Stats out[3])
{
    MainScene scene;
    scene.setImageRect(0, 0, 1920, 1080);
    scene.setItemIndexMethod(index);
    scene.setDrawProperty({{DrawProperty::OtherSetFloatNum, 2},
                           {DrawProperty::LineShowLength, true},
                           {DrawProperty::LineColor, QColor(255, 255, 0)},
                           {DrawProperty::LineWidth, 1},
                           {DrawProperty::LineTextSize, 13},
                           {DrawProperty::LineTextColor, QColor(Qt::white)},
                           {DrawProperty::RadiusCircleShowRadius, true},
                           {DrawProperty::RadiusCircleColor, QColor(0, 255, 0)},
                           {DrawProperty::RadiusCircleWidth, 1},
                           {DrawProperty::RadiusCircleTextSize, 13},
                           {DrawProperty::RadiusCircleTextColor, QColor(Qt::white)}});
    QRandomGenerator random(42);
    std::vector<QPointF> clickAt;
    if (content == Content::Reference)
        clickAt.push_back(QPointF(960, 540));
    for (int n = 0; content != Content::Reference && n < ShapeCount; ++n) {
        const QPointF a(random.bounded(1800) + 50, random.bounded(1000) + 40);
        const QPointF b = a + QPointF(random.bounded(100) + 10, random.bounded(60) - 30);
        const bool line = n % 2 == 0;
        if (content == Content::Shapes) {
            GraphicsItemBase *shape = createGraphicsItem(line ? 4 : 21, &scene);
            shape->addPoint(a, scene.micronsPerPixel());
            shape->setPointPos(2, b);
            shape->addPoint(b, scene.micronsPerPixel());
            shape->setDrawingFinished(true);
            scene.addShape(shape, false);
            shape->setSelectedHighlight(false);
            shape->setItemScale(scene.itemScale());
        } else {
            QGraphicsItem *item = nullptr;
            if (line) {
                item = new QGraphicsLineItem(QLineF(a, b), scene.backgroundItem());
                static_cast<QGraphicsLineItem *>(item)->setPen(QPen(QColor(255, 255, 0), 1));
            } else {
                const double r = QLineF(a, b).length();
                item = new QGraphicsEllipseItem(QRectF(a.x() - r, a.y() - r, 2 * r, 2 * r), scene.backgroundItem());
                static_cast<QGraphicsEllipseItem *>(item)->setPen(QPen(QColor(0, 255, 0), 1));
            }
            item->setFlags(QGraphicsItem::ItemIsSelectable | QGraphicsItem::ItemIsMovable);
        }
        if (n % 97 == 0)
            clickAt.push_back(line ? (a + b) / 2 : b);
    }
    QGraphicsView view(&scene);
    view.setSceneRect(-2000, -2000, 5920, 5080);
    view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view.resize(1920, 1080);
    view.show();
    view.centerOn(960, 540);
    QCoreApplication::processEvents();
    view.viewport()->repaint();

    const Stats pan = measure(view, [&](int i) {
        QScrollBar *bar = view.horizontalScrollBar();
        bar->setValue(bar->value() + (i % 2 ? -50 : 50));
    });
    double zoom = 1.0;
    const Stats zoomStep = measure(view, [&](int i) {
        const double factor = (i / 10) % 2 ? 1 / 1.1 : 1.1;
        view.scale(factor, factor);
        zoom *= factor;
        scene.setItemScale(1.0 / zoom);
    });
    view.resetTransform();
    scene.setItemScale(1.0);
    view.centerOn(960, 540);
    scene.setDrawType(DrawSelect);
    const Stats select = measure(view, [&](int i) {
        const QPointF at = clickAt[i % clickAt.size()];
        for (QEvent::Type type : {QEvent::GraphicsSceneMousePress, QEvent::GraphicsSceneMouseRelease}) {
            QGraphicsSceneMouseEvent event(type);
            event.setScenePos(at);
            event.setButtonDownScenePos(Qt::LeftButton, at);
            event.setButton(Qt::LeftButton);
            event.setButtons(type == QEvent::GraphicsSceneMousePress ? Qt::LeftButton : Qt::NoButton);
            scene.baseMouseEvent(&event);
        }
        scene.refreshSelection();
    });
    const char *names[] = {"reference", "real shapes", "plain items"};
    std::printf("%-12s %-4s  pan %7.2f / %7.2f ms   zoom %7.2f / %7.2f ms   select %7.2f / %7.2f ms\n",
                names[int(content)], indexName, pan.median, pan.worst, zoomStep.median, zoomStep.worst,
                select.median, select.worst);
    std::fflush(stdout);
    out[0] = pan;
    out[1] = zoomStep;
    out[2] = select;
    return pan;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc > 1 && std::atoi(argv[1]) > 0)
        Frames = std::atoi(argv[1]);
    std::printf("Scene 1920x1080, %d items (half lines, half circles), %d frames each, median / worst "
                "(targets with shapes: pan and zoom < 50 ms, select < 100 ms)\n",
                ShapeCount, Frames);
    for (auto index : {QGraphicsScene::NoIndex, QGraphicsScene::BspTreeIndex}) {
        const char *name = index == QGraphicsScene::NoIndex ? "none" : "bsp";
        Stats reference[3], shapes[3], plain[3];
        run(Content::Reference, index, name, reference);
        run(Content::Shapes, index, name, shapes);
        run(Content::PlainItems, index, name, plain);
        std::printf("ratio shapes / plain items (%s), medians: pan %.1f   zoom %.1f   select %.1f\n", name,
                    shapes[0].median / std::max(plain[0].median, 1e-3),
                    shapes[1].median / std::max(plain[1].median, 1e-3),
                    shapes[2].median / std::max(plain[2].median, 1e-3));
        std::fflush(stdout);
    }
    return 0;
}
