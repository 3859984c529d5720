// Scene benchmark: a 1920x1080 MainScene in a view with 10,000 labelled line
// shapes, against the same scene without shapes (the reference). For each it
// prints the median and worst of 100 frames for a 50 px pan, a zoom step
// (item scale = 1 / zoom, as the video widget sets it) and a click selection,
// once with the scene's own item index (none) and once with Qt's BSP index.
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
#include <vector>

#include "scene/MainScene.h"
#include "shapes/GraphicsItemBase.h"
#include "shapes/GraphicsItemFactory.h"
#include "shapes/GraphicsText.h"

namespace {

constexpr int ShapeCount = 10000;
constexpr int Frames = 100;

// Stands in for the Line shape until it exists: two points, a line and a
// measurement label.
class BenchLine : public GraphicsItemBase
{
public:
    BenchLine(MainScene *scene, const QPointF &a, const QPointF &b, int n)
        : GraphicsItemBase(scene, 0, 2, scene->backgroundItem())
    {
        addPoint(a, 1.0);
        setPointPos(2, b);
        setLineColor(QColor(255, 255, 0));
        // Base sizes as the drawing defaults give them, applied at the
        // scene's item scale as when a shape is added.
        setBaseLineWidth(1.0);
        setBaseTextSize(13.0);
        setItemScale(scene->itemScale());
        label()->setPlainText(QStringLiteral("[%1] Len = %2pix").arg(n).arg(QLineF(a, b).length(), 0, 'f', 2));
        label()->setPos((a + b) / 2);
        label()->setTextColor(Qt::white);
        QPainterPathStroker stroker;
        stroker.setWidth(linePen().widthF() + 10);
        m_shape = stroker.createStroke(buildPath());
    }
    int typeId() const override { return 4; }
    bool isComplete() const override { return pointCount() >= 2; }
    QPainterPath buildPath() const override
    {
        QPainterPath path;
        if (pointCount() >= 2) {
            path.moveTo(scenePoints().at(0));
            path.lineTo(scenePoints().at(1));
        }
        return path;
    }
    // A band around the line, so that it can be hit and is not clipped
    // away; built once, as the line does not move here.
    QPainterPath shape() const override { return m_shape; }

private:
    QPainterPath m_shape;
};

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

void run(bool withShapes, QGraphicsScene::ItemIndexMethod index, const char *indexName)
{
    MainScene scene;
    scene.setImageRect(0, 0, 1920, 1080);
    scene.setItemIndexMethod(index);
    QRandomGenerator random(42);
    std::vector<QPointF> clickAt;
    if (withShapes) {
        // The factory gives no line shape yet; fall back to the bench line.
        if (GraphicsItemBase *probe = createGraphicsItem(4, &scene))
            delete probe;
        for (int n = 0; n < ShapeCount; ++n) {
            const QPointF a(random.bounded(1800), random.bounded(1000));
            const QPointF b = a + QPointF(random.bounded(100) + 10, random.bounded(60));
            auto *shape = new BenchLine(&scene, a, b, n + 1);
            scene.addShape(shape, false);
            if (n % 97 == 0)
                clickAt.push_back((a + b) / 2);
        }
    } else {
        clickAt.push_back(QPointF(960, 540));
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
    std::printf("%-12s %-4s  pan %7.2f / %7.2f ms   zoom %7.2f / %7.2f ms   select %7.2f / %7.2f ms\n",
                withShapes ? "10000 lines" : "reference", indexName, pan.median, pan.worst, zoomStep.median,
                zoomStep.worst, select.median, select.worst);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    std::printf("Scene 1920x1080, %d frames each, median / worst (targets with shapes: pan and zoom < 50 ms, "
                "select < 100 ms)\n",
                Frames);
    for (auto index : {QGraphicsScene::NoIndex, QGraphicsScene::BspTreeIndex}) {
        const char *name = index == QGraphicsScene::NoIndex ? "none" : "bsp";
        run(false, index, name);
        run(true, index, name);
    }
    return 0;
}
