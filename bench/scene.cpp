// Scene benchmark: a MainScene holding 10,000 real labelled shapes of the
// kinds a count result and a measuring session leave (lines, centre-and-
// radius circles, rectangles, three-point angles and eight-point outlines),
// built from one layer document, shown in a 1920x1080 view of the program's
// own kind (GraphicsView, set up as the video widget sets up its view, over
// its picture widget), beside the same geometry as plain Qt items in a
// plain QGraphicsView of the same size. Each row is timed in three runs and printed as
// min / median / max of the runs (each run the median of its frames):
// pan (50 px), zoom step (item scale = 1 / zoom, as the video widget sets
// it), select one (a click on the view, delivered as the window system
// delivers it), select all (a rubber band over the picture, the shapes'
// selection alone; no target is set for it), select all shown (the same
// with the highlight the select tool gives what a band selected when the
// pointer lets go, as the result table gives the shapes of the rows it
// selects with them: what a user sees, timed against the select-all
// target),
// add one (a shape drawn with a tool finished, and its repaint), band drag
// (a rubber band dragged over the view, a move of the pointer a step),
// pointer move (the pointer moved
// over the view to another shape, no button held), drag one (a shape
// pressed, then moved a few pixels a step with the button held) and opening a still file that holds
// the shapes (read, built and first painted; with the longest time the GUI
// thread went without turning its event loop meanwhile). 100,000 shapes on a 3840x2160
// picture are timed for pan, zoom, select one, add one and drag one. Pan and zoom paint the whole view
// once a step (a step whose own update painted all of it, as a zoom's does,
// is not painted again); the selections and the added shape paint what the scene marks as changed,
// as the program's view does ("whole" paints the whole view for every row).
// The "glyphs" rows time pan and full quality of the shapes twice in one
// run: their labels' glyphs laid by the glyph compositor, and left to Qt's
// own glyph drawing (GlyphCompositor switched off, as ORVANT_QT_GLYPHS=1
// does in the program).
// Arguments: frames per run, then any of "scene", "scene:ROWS" (some of the
// rows pan,zoom,full,one,all,shown,add,move,drag,band,glyphs), "rows:ROWS" (only those rows of
// the scene and large parts; "change" for the large part's pan after a
// change, "first" for its first pan after the first paint and "zoompan"
// for its first pan after a zoom step, each after a second left idle), "open", "open:N" (a still file of N shapes),
// "large", "large:N" (N shapes instead of 100,000; the large part also
// prints the time to build the items and the heap bytes they hold per
// shape), "whole", "oldview" (the shapes in a plain QGraphicsView
// instead of the program's GraphicsView over its picture widget, where they
// are shown otherwise) and "rows" (the shapes listed band by band across
// the picture, as a count lists them, instead of scattered), "labelled"
// (each plain item also carries its shape's label text, as a Qt simple text
// item that keeps its size on the screen: what the labels' text costs with
// Qt's cheapest fixed-size labels; not for the still file), "split" (each
// frame's step, the events after it with the paint they bring, and the
// whole-view paint printed on stderr, with the start of the events as the
// monotonic clock's milliseconds to window a perf record -k CLOCK_MONOTONIC,
// and the pixels the frame's paints covered; for full quality the zoom
// step, then all until the view shows the new zoom's drawing, and the
// label texts laid out meanwhile (a zoom first seen lays out those shown;
// one seen before finds them kept); for the
// select-all rows the step's parts too: the selection or its clearing, the
// scene's report and the highlight; while a file opens, each turn of the
// GUI thread over 20 ms);
// "nobands" (its zoom's redraw on the GUI thread alone), "nosettle" (a
// zoom step's redraw begun at once however soon after the last step),
// "noprepare"
// (the shapes it has not drawn left to their first paint, none made ready
// while it is idle), "noahead" (no label text laid out ahead of a pan),
// "nosplit" (the picture under the shapes stretched by the GUI thread alone,
// not in two halves at once), "noaa" (both views without the antialiasing
// the program's drawing settings turn on, and both sides get otherwise);
// no part named runs them all but "tab" / "tab:N"
// (select all, clear and add one in a still tab with its result table, 3000
// or N shapes), which runs only when named. BENCH_ONLY=shapes or
// BENCH_ONLY=plain in the environment runs one side alone (to profile it;
// the scene and large parts).
// The program's view redraws its kept layer after a zoom in slices between
// events; its rows then also give "full quality" (a zoom step until the
// view shows the new zoom's drawing; the plain side shows full quality with
// its step) and, for the large scene, "pan after change" (the first pan
// step after a shape changed, with its paint).
// Needs a display: run under xvfb-run -s "-screen 0 1920x1200x24".
#include <QApplication>
#include <QElapsedTimer>
#include <QGraphicsEllipseItem>
#include <QGraphicsLineItem>
#include <QGraphicsPathItem>
#include <QGraphicsPolygonItem>
#include <QGraphicsRectItem>
#include <QGraphicsSimpleTextItem>
#include <QGraphicsView>
#include <QImageReader>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QWindow>
#include <QRandomGenerator>
#include <QRawFont>
#include <QTextDocument>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

#include <malloc.h>

#include "foundation/SettingIni.h"
#include "render/GlyphCompositor.h"
#include "scene/DrawTool.h"
#include "scene/MainScene.h"
#include "shapes/GraphicsItemBase.h"
#include "shapes/GraphicsItemFactory.h"
#include "shapes/GraphicsText.h"
#include "shapes/LabelTextLayout.h"
#include "video/SplitImageDraw.h"
#include "video/StillImageText.h"
#include "testsupport/StoredDrawProperties.h"
#include "render/GraphicsView.h"
#include "view/VideoWidget.h"

namespace {

constexpr int Runs = 3;
// Frames per run; the first argument may lower it on a busy machine.
int Frames = 20;

enum class Content { Shapes, PlainItems };

// Kinds of the layer document, one in five each.
constexpr int KindLine = 4, KindRadiusCircle = 21, KindRect = 17, KindAngle = 16, KindOutline = 26;

struct Geometry
{
    int kind;
    QVector<QPointF> points;
};

// "rows" on the command line lists the shapes band by band across the
// picture, as a count lists the objects it finds, instead of scattered.
bool ByRows = false;

std::vector<Geometry> makeGeometry(int count, int width, int height)
{
    QRandomGenerator random(42);
    std::vector<Geometry> out;
    out.reserve(count);
    const int kinds[] = {KindLine, KindRadiusCircle, KindRect, KindAngle, KindOutline};
    for (int n = 0; n < count; ++n) {
        const QPointF a(random.bounded(width - 160) + 60, random.bounded(height - 100) + 40);
        const double dx = random.bounded(60) + 10, dy = random.bounded(40) - 20;
        Geometry g{kinds[n % 5], {}};
        switch (g.kind) {
        case KindLine:
        case KindRadiusCircle:
            g.points = {a, a + QPointF(dx, dy)};
            break;
        case KindRect:
            g.points = {a, a + QPointF(dx, std::abs(dy) + 8)};
            break;
        case KindAngle:
            g.points = {a + QPointF(dx, -20), a, a + QPointF(dx, 20)};
            break;
        default: {
            // An outline as a contour of a counted particle: eight points.
            const double r = 8 + dx / 4;
            for (int k = 0; k < 8; ++k) {
                const double t = k * M_PI / 4;
                const double wobble = 1.0 + 0.15 * ((k * 7 + n) % 3 - 1);
                g.points << a + QPointF(r * wobble * std::cos(t), r * wobble * std::sin(t));
            }
        }
        }
        out.push_back(g);
    }
    if (ByRows) {
        std::stable_sort(out.begin(), out.end(), [](const Geometry &a, const Geometry &b) {
            const int bandA = int(a.points.first().y()) / 40, bandB = int(b.points.first().y()) / 40;
            return bandA != bandB ? bandA < bandB : a.points.first().x() < b.points.first().x();
        });
    }
    return out;
}

QString layerDocument(const std::vector<Geometry> &geometry)
{
    QJsonArray array;
    for (const Geometry &g : geometry) {
        QJsonArray points;
        for (const QPointF &p : g.points)
            points.append(QJsonObject{{"x", p.x()}, {"y", p.y()}});
        array.append(QJsonObject{{"type", g.kind}, {"point", points}});
    }
    return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact));
}

QGraphicsItem *plainItem(const Geometry &g, QGraphicsItem *parent)
{
    QGraphicsItem *item = nullptr;
    const QPen pen(QColor(255, 0, 0), 1);
    switch (g.kind) {
    case KindLine: {
        auto *line = new QGraphicsLineItem(QLineF(g.points[0], g.points[1]), parent);
        line->setPen(pen);
        item = line;
        break;
    }
    case KindRadiusCircle: {
        const double r = QLineF(g.points[0], g.points[1]).length();
        auto *circle = new QGraphicsEllipseItem(QRectF(g.points[0] - QPointF(r, r), QSizeF(2 * r, 2 * r)), parent);
        circle->setPen(pen);
        item = circle;
        break;
    }
    case KindRect: {
        auto *rect = new QGraphicsRectItem(QRectF(g.points[0], g.points[1]).normalized(), parent);
        rect->setPen(pen);
        item = rect;
        break;
    }
    case KindAngle: {
        QPainterPath path(g.points[0]);
        path.lineTo(g.points[1]);
        path.lineTo(g.points[2]);
        auto *angle = new QGraphicsPathItem(path, parent);
        angle->setPen(pen);
        item = angle;
        break;
    }
    default: {
        auto *outline = new QGraphicsPolygonItem(QPolygonF(g.points), parent);
        outline->setPen(pen);
        item = outline;
    }
    }
    item->setFlags(QGraphicsItem::ItemIsSelectable | QGraphicsItem::ItemIsMovable);
    return item;
}

// A shape's label as the plain side may carry it: text, font, colour and
// place taken from the shape once it is shown.
struct PlainLabel
{
    QString text;
    QFont font;
    QColor colour;
    QPointF at;
};

// "labelled": each plain item also carries its shape's label, as the
// cheapest fixed-size label Qt offers (a simple text item that ignores the
// view's scale), to show what drawing the labels' text costs by itself.
bool PlainLabelled = false;

void addPlainLabel(const PlainLabel &label, QGraphicsItem *item)
{
    if (label.text.isEmpty())
        return;
    auto *text = new QGraphicsSimpleTextItem(label.text, item);
    text->setFont(label.font);
    text->setBrush(label.colour);
    text->setPen(Qt::NoPen);
    text->setFlag(QGraphicsItem::ItemIgnoresTransformations, true);
    text->setPos(item->mapFromScene(label.at));
}

struct Figures
{
    std::vector<double> runs;
    void add(double ms) { runs.push_back(ms); }
};

double medianOf(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// How a step reaches the screen: the whole view painted (pan and zoom), or
// the updates the scene asks for painted as the view does it.
enum class Paint { Whole, Updates };
// "whole" on the command line paints the whole view after every step.
bool AlwaysWhole = false;
// "split" prints where each frame's time goes.
bool SplitFrames = false;

// Whether a viewport painted all of itself (in one paint or several) since
// it was reset: a zoom step's own update paints the whole view while its
// events are handled, and painting it again would time two paints for one
// step.
class WholePaintWatch : public QObject
{
public:
    explicit WholePaintWatch(QWidget *viewport)
        : m_viewport(viewport)
    {
        viewport->installEventFilter(this);
    }
    void reset() { m_painted = QRegion(); }
    bool paintedWhole() const { return (QRegion(m_viewport->rect()) - m_painted).isEmpty(); }
    // Pixels painted since the reset, for "split".
    qint64 paintedArea() const
    {
        qint64 area = 0;
        for (const QRect &r : m_painted)
            area += qint64(r.width()) * r.height();
        return area;
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_viewport && event->type() == QEvent::Paint)
            m_painted += static_cast<QPaintEvent *>(event)->region();
        return false;
    }

private:
    QWidget *m_viewport;
    QRegion m_painted;
};

// One frame's line of "split": its step, the events after it (from the
// monotonic clock's `from` ms), the paint and the pixels painted.
void printSplitFrame(int i, double stepped, double events, qint64 from, double paint, qint64 pixels)
{
    std::fprintf(stderr, "frame %d: step %.1f, events %.1f (from %lld ms), paint %.1f, %lld px\n", i, stepped, events,
                 static_cast<long long>(from), paint, static_cast<long long>(pixels));
}

// One run: the median of Frames steps, each followed by its paint.
// `prepare`, when given, runs before each frame untimed, its events and
// paints handled.
double frames(QGraphicsView &view, const std::function<void(int)> &step, Paint paint = Paint::Whole,
              const std::function<void(int)> &prepare = {})
{
    std::vector<double> times;
    WholePaintWatch watch(view.viewport());
    QElapsedTimer timer;
    for (int i = 0; i < Frames; ++i) {
        if (prepare) {
            prepare(i);
            QCoreApplication::processEvents();
            QCoreApplication::processEvents();
        }
        watch.reset();
        timer.start();
        step(i);
        const double stepped = timer.nsecsElapsed() / 1e6;
        const qint64 eventsFrom = timer.msecsSinceReference() + qint64(stepped);
        QCoreApplication::processEvents();
        const double handled = timer.nsecsElapsed() / 1e6;
        if ((paint == Paint::Whole || AlwaysWhole) && !watch.paintedWhole())
            view.viewport()->repaint();
        else
            QCoreApplication::processEvents();
        times.push_back(timer.nsecsElapsed() / 1e6);
        if (SplitFrames)
            printSplitFrame(i, stepped, handled - stepped, eventsFrom, times.back() - handled, watch.paintedArea());
    }
    return medianOf(times);
}

// A pointer event on the view's viewport at `local` (viewport pixels).
void sendPointer(QGraphicsView &view, QEvent::Type type, const QPoint &local, Qt::MouseButton button,
                 Qt::MouseButtons held)
{
    QMouseEvent event(type, local, view.viewport()->mapToGlobal(local), button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(view.viewport(), &event);
}

// A click as the window system delivers it: press and release on the view's
// viewport, so the view, the scene's event handling and the select tool all
// see it as they do in the program (a fresh hit test for every press).
void mouseClick(QGraphicsView &view, const QPointF &at)
{
    const QPoint local = view.mapFromScene(at);
    sendPointer(view, QEvent::MouseButtonPress, local, Qt::LeftButton, Qt::LeftButton);
    sendPointer(view, QEvent::MouseButtonRelease, local, Qt::LeftButton, Qt::NoButton);
}

// A widget not yet mapped by the X server paints nothing and drops its
// updates: the first timed frame would carry the window's first whole paint,
// or a run would time steps that never reach the screen.
void waitUntilShown(QWidget &widget)
{
    QElapsedTimer waited;
    waited.start();
    while (!(widget.windowHandle() && widget.windowHandle()->isExposed()) && waited.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    if (!widget.windowHandle() || !widget.windowHandle()->isExposed())
        std::fprintf(stderr, "the view was not shown within 5 s: its figures are not valid\n");
    QCoreApplication::processEvents();
}

// The program's view: until a zoom's redraw, drawn between events, is
// shown (at once for other views). False after 20 s.
bool waitForRedraw(QGraphicsView &view)
{
    auto *own = qobject_cast<GraphicsView *>(&view);
    if (!own)
        return true;
    QElapsedTimer waited;
    waited.start();
    while (own->isRedrawing()) {
        if (waited.elapsed() > 20000) {
            std::fprintf(stderr, "the zoom's redraw was not finished within 20 s\n");
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    }
    return true;
}

struct Setup
{
    std::unique_ptr<MainScene> scene;
    std::unique_ptr<QGraphicsView> view;
    // Building the items (shapes from their document, or plain items):
    // the time taken and the heap they hold afterwards.
    double buildMs = 0;
    double heapBytes = 0;
    QSize picture;
};

// The picture child sized for `zoom` as the video widget places it: the
// picture at the zoom, so that the part of it the view shows is drawn
// unscaled at 1 and scaled at any other zoom.
void placePicture(Setup &s, double zoom)
{
    if (auto *view = dynamic_cast<GraphicsView *>(s.view.get())) {
        view->setScale(zoom);
        view->resizeContent(int(s.picture.width() * zoom), int(s.picture.height() * zoom));
    }
}

// Bytes the heap hands out at the moment.
double heapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return double(info.uordblks) + double(info.hblkhd);
}

// "oldview" shows the shapes in a plain QGraphicsView as the plain items
// are, instead of the program's own view.
bool ShapesInPlainView = false;
// "nobands": the program's view redraws a zoom on the GUI thread alone.
bool NoBands = false;
// "nosettle": a zoom's redraw begins at once, in a run of steps too.
bool NoSettle = false;
// "noprepare": the program's view leaves the shapes it has not drawn to
// their first paint.
bool NoPrepare = false;
// "noahead": no label text laid out ahead of a pan on a thread of its own.
bool NoAhead = false;
// "noaa": both views draw without antialiasing (the program turns it on).
bool NoAntialiasing = false;

// The stored drawing settings, antialiasing off when "noaa" asks.
QMap<DrawProperty, QVariant> shippedDrawProperties()
{
    QMap<DrawProperty, QVariant> map = storedDrawProperties();
    if (NoAntialiasing)
        map.insert(DrawProperty::OtherSetAntialiasing, false);
    return map;
}

Setup makeScene(Content content, const std::vector<Geometry> &geometry, const QString &document, QSize picture,
                const std::vector<PlainLabel> *labels = nullptr)
{
    // Each run opens the document anew, as a user does once: the label
    // texts laid out for an earlier run's scene are not kept for it (and
    // their memory is not counted against this one's).
    if (content == Content::Shapes)
        LabelTextLayout::clearCache();
    Setup s;
    s.picture = picture;
    s.scene = std::make_unique<MainScene>();
    MainScene &scene = *s.scene;
    scene.setImageRect(0, 0, picture.width(), picture.height());
    scene.setDrawProperty(storedDrawProperties());
    const double heapBefore = heapInUse();
    QElapsedTimer built;
    built.start();
    if (content == Content::Shapes) {
        scene.importItemsJson(document, 1);
    } else {
        for (size_t n = 0; n < geometry.size(); ++n) {
            QGraphicsItem *item = plainItem(geometry[n], scene.backgroundItem());
            if (labels && n < labels->size())
                addPlainLabel((*labels)[n], item);
        }
    }
    s.buildMs = built.nsecsElapsed() / 1e6;
    s.heapBytes = heapInUse() - heapBefore;
    if (content == Content::Shapes && !ShapesInPlainView) {
        // The shapes in the view the program shows them in, set up as the
        // tab's view is: transparent over the picture widget below it.
        auto view = std::make_unique<GraphicsView>(false);
        view->setRenderHint(QPainter::SmoothPixmapTransform);
        view->viewport()->setAutoFillBackground(false);
        view->setBackgroundBrush(Qt::NoBrush);
        view->setFrameShape(QFrame::NoFrame);
        view->setScene(&scene);
        view->setBandedRedrawEnabled(!NoBands);
        if (NoSettle)
            view->setRedrawSettleMs(0);
        if (NoPrepare)
            view->setPrepareIdleMs(-1);
        view->setLabelsLaidOutAhead(!NoAhead);
        scene.setView(view.get());
        QPixmap pixmap(picture);
        pixmap.fill(QColor(30, 60, 90));
        view->setPixmap(pixmap);
        s.view = std::move(view);
        placePicture(s, 1.0);
    } else {
        s.view = std::make_unique<QGraphicsView>(&scene);
    }
    QGraphicsView &view = *s.view;
    // Antialiasing as the program ships it (the stored drawing settings turn
    // it on, and the video widget gives it to its view), on both sides;
    // "noaa" draws without it.
    view.setRenderHint(QPainter::Antialiasing,
                       shippedDrawProperties().value(DrawProperty::OtherSetAntialiasing, true).toBool());
    view.setSceneRect(-2000, -2000, picture.width() + 4000, picture.height() + 4000);
    view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view.resize(1920, 1080);
    view.show();
    view.centerOn(960, 540);
    waitUntilShown(view);
    view.viewport()->repaint();
    waitForRedraw(view);
    return s;
}

// The shapes' labels as the program shows them, one per geometry entry,
// for the "labelled" plain side. A label is placed at its shape's first
// drawing: the whole scene is drawn once, small, before they are read.
std::vector<PlainLabel> shapeLabels(const std::vector<Geometry> &geometry, const QString &document, QSize picture)
{
    Setup s = makeScene(Content::Shapes, geometry, document, picture);
    {
        QImage small(picture / 8, QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&small);
        s.scene->render(&painter, QRectF(), QRectF(QPointF(0, 0), picture));
    }
    std::vector<PlainLabel> out;
    const QList<GraphicsItemBase *> &shapes = s.scene->shapeList();
    if (size_t(shapes.size()) != geometry.size()) {
        std::fprintf(stderr, "labelled: %d shapes for %d entries, the plain items go without labels\n",
                     int(shapes.size()), int(geometry.size()));
        return out;
    }
    for (const GraphicsItemBase *shape : shapes) {
        PlainLabel label;
        if (const GraphicsText *text = shape->label(); text && text->isVisible()) {
            label.text = text->plainText();
            label.font = text->font();
            label.colour = text->defaultTextColor();
            label.at = text->scenePos();
        }
        out.push_back(label);
    }
    return out;
}

double panRun(Setup &s)
{
    return frames(*s.view, [&](int i) {
        QScrollBar *bar = s.view->horizontalScrollBar();
        bar->setValue(bar->value() + (i % 2 ? -50 : 50));
    });
}

// One zoom step about the view's centre in both views, as the zoom buttons
// do: the program's view anchors under the mouse, which the bench has not
// moved, and would zoom about its corner (showing another part of the
// picture than the plain view). `zoom` follows the steps.
void zoomStep(Setup &s, int i, double &zoom)
{
    const double factor = (i / 5) % 2 ? 1 / 1.1 : 1.1;
    const QPointF centre = s.view->mapToScene(s.view->viewport()->rect().center());
    s.view->scale(factor, factor);
    s.view->centerOn(centre);
    zoom *= factor;
    s.scene->setItemScale(1.0 / zoom);
    placePicture(s, zoom);
}

void resetZoom(Setup &s)
{
    s.view->resetTransform();
    s.scene->setItemScale(1.0);
    placePicture(s, 1.0);
    s.view->centerOn(960, 540);
    // The paint that starts the view's redraw, then the redraw.
    QCoreApplication::processEvents();
    waitForRedraw(*s.view);
}

// A zoom step until the view shows every shape drawn at the new zoom: the
// redrawn layer of the program's view; the plain view's step paints it whole.
double fullQualityRun(Setup &s)
{
    double zoom = 1.0;
    std::vector<double> times;
    QElapsedTimer timer;
    // As a zoom row's step: painted once, by its own update when that
    // painted the whole view.
    WholePaintWatch watch(s.view->viewport());
    for (int i = 0; i < Frames; ++i) {
        watch.reset();
        const int laidBefore = LabelTextLayout::layoutCount();
        timer.start();
        zoomStep(s, i, zoom);
        const double stepped = timer.nsecsElapsed() / 1e6;
        const qint64 eventsFrom = timer.msecsSinceReference() + qint64(stepped);
        QCoreApplication::processEvents();
        if (AlwaysWhole || !watch.paintedWhole())
            s.view->viewport()->repaint();
        waitForRedraw(*s.view);
        times.push_back(timer.nsecsElapsed() / 1e6);
        if (SplitFrames) {
            printSplitFrame(i, stepped, times.back() - stepped, eventsFrom, 0.0, watch.paintedArea());
            std::fprintf(stderr, "  label texts laid out: %d\n", LabelTextLayout::layoutCount() - laidBefore);
        }
    }
    resetZoom(s);
    return medianOf(times);
}

// The program left idle for a while, as a user looks at what it shows
// before the next step: whatever it does between events meanwhile runs.
void idleFor(int ms)
{
    QElapsedTimer idle;
    idle.start();
    while (idle.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
}

// One pan step with its paint.
double timedPan(Setup &s, int by)
{
    QElapsedTimer timer;
    timer.start();
    QScrollBar *bar = s.view->horizontalScrollBar();
    bar->setValue(bar->value() + by);
    QCoreApplication::processEvents();
    s.view->viewport()->repaint();
    return timer.nsecsElapsed() / 1e6;
}

// The first pan step after a shape changed, with its paint: a kept picture
// of the view must follow the change.
double panAfterChangeRun(Setup &s)
{
    std::vector<double> times;
    const QList<GraphicsItemBase *> &shapes = s.scene->shapeList();
    for (int i = 0; i < Frames; ++i) {
        waitForRedraw(*s.view);
        if (!shapes.isEmpty()) {
            const QPointF centre = s.view->mapToScene(s.view->viewport()->rect().center());
            const QList<QGraphicsItem *> near = s.scene->items(QRectF(centre - QPointF(100, 100), QSizeF(200, 200)));
            for (QGraphicsItem *item : near) {
                if (auto *shape = dynamic_cast<GraphicsItemBase *>(item)) {
                    shape->moveBy(i % 2 ? -3 : 3, 0);
                    break;
                }
            }
        } else {
            const QPointF centre = s.view->mapToScene(s.view->viewport()->rect().center());
            for (QGraphicsItem *item : s.scene->items(QRectF(centre - QPointF(100, 100), QSizeF(200, 200)))) {
                if (item->parentItem() == s.scene->backgroundItem()) {
                    item->moveBy(i % 2 ? -3 : 3, 0);
                    break;
                }
            }
        }
        times.push_back(timedPan(s, i % 2 ? -50 : 50));
    }
    return medianOf(times);
}

// Pans on across the picture, 50 px right a step, uncovering shapes the
// view never drew before at every step (the pan row goes back and forth).
double panAcrossRun(Setup &s)
{
    QScrollBar *bar = s.view->horizontalScrollBar();
    const int from = bar->value();
    const int onGui = LabelTextLayout::layoutCount();
    const int ahead = LabelTextLayout::laidOutAhead();
    const double ms = frames(*s.view, [&](int) { bar->setValue(bar->value() + 50); });
    if (SplitFrames)
        std::fprintf(stderr, "pan across: %d label texts laid out on the GUI thread, %d ahead\n",
                     LabelTextLayout::layoutCount() - onGui, LabelTextLayout::laidOutAhead() - ahead);
    bar->setValue(from);
    QCoreApplication::processEvents();
    return ms;
}

// The first pan after the view was first painted and left idle for a
// second: a file opened, then panned.
double firstPanRun(Setup &s)
{
    idleFor(1000);
    const double ms = timedPan(s, 50);
    timedPan(s, -50);
    return ms;
}

// The first pan after a zoom step, once the view shows the new zoom at full
// quality and was left idle for a second. A quarter of the frames (each
// takes over a second).
double panAfterZoomRun(Setup &s)
{
    double zoom = 1.0;
    std::vector<double> times;
    for (int i = 0; i < std::max(1, Frames / 4); ++i) {
        zoomStep(s, i, zoom);
        QCoreApplication::processEvents();
        s.view->viewport()->repaint();
        waitForRedraw(*s.view);
        idleFor(1000);
        times.push_back(timedPan(s, i % 2 ? -50 : 50));
    }
    resetZoom(s);
    return medianOf(times);
}

double zoomRun(Setup &s)
{
    double zoom = 1.0;
    const double ms = frames(*s.view, [&](int i) { zoomStep(s, i, zoom); });
    resetZoom(s);
    return ms;
}

// Every 97th shape's second point among those the view shows now (away
// from its edges): where the large scene's clicks land.
std::vector<QPointF> shownPoints(const Setup &s, const std::vector<Geometry> &geometry)
{
    const QRectF shown = s.view->mapToScene(s.view->viewport()->rect().adjusted(20, 20, -20, -20)).boundingRect();
    std::vector<QPointF> out;
    for (size_t n = 0; n < geometry.size(); n += 97) {
        if (shown.contains(geometry[n].points[1]))
            out.push_back(geometry[n].points[1]);
    }
    return out;
}

double selectOneRun(Setup &s, const std::vector<QPointF> &clickAt)
{
    s.scene->setDrawType(DrawSelect);
    int unchanged = 0;
    const double ms = frames(*s.view, [&](int i) {
        const QList<QGraphicsItem *> before = s.scene->selectedItems();
        mouseClick(*s.view, clickAt[i % clickAt.size()]);
        s.scene->refreshSelection();
        if (s.scene->selectedItems() == before)
            ++unchanged;
    }, Paint::Updates);
    // Every click lands on another item: a click that changes nothing would
    // time a hit test alone.
    if (unchanged > 0)
        std::fprintf(stderr, "select one: %d of %d clicks changed no selection\n", unchanged, Frames);
    return ms;
}

// Nothing selected or highlighted, as after a click on an empty place,
// and the repaint that follows.
void clearShownSelection(Setup &s)
{
    s.scene->clearSelection();
    s.scene->refreshSelection();
    s.scene->highlightSelectedShapes();
    QCoreApplication::processEvents();
}

// A rubber band dragged over the view with the left button held, as the
// window system delivers it: pressed at the view's top left corner, each
// frame a move further towards the bottom right (the band taking in more
// shapes), released after the last (untimed).
double bandDragRun(Setup &s)
{
    s.scene->setDrawType(DrawSelect);
    const QGraphicsView::DragMode mode = s.view->dragMode();
    s.view->setDragMode(QGraphicsView::RubberBandDrag);
    QWidget *viewport = s.view->viewport();
    const QPoint from(2, 2);
    const QPoint to(viewport->width() - 3, viewport->height() - 3);
    sendPointer(*s.view, QEvent::MouseMove, from, Qt::NoButton, Qt::NoButton);
    sendPointer(*s.view, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    QCoreApplication::processEvents();
    const double ms = frames(*s.view, [&](int i) {
        const double t = double(i + 1) / Frames;
        const QPoint at = from + QPoint(int((to.x() - from.x()) * t), int((to.y() - from.y()) * t));
        sendPointer(*s.view, QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton);
    }, Paint::Updates);
    sendPointer(*s.view, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
    QCoreApplication::processEvents();
    s.view->setDragMode(mode);
    clearShownSelection(s);
    return ms;
}

// One shape dragged with the left button held, as the window system
// delivers it: pressed on a shape (which selects it), each frame a move a
// few pixels further, released after the last (untimed).
double dragOneRun(Setup &s, const std::vector<QPointF> &pressAt)
{
    s.scene->setDrawType(DrawSelect);
    const QPoint from = s.view->mapFromScene(pressAt[pressAt.size() / 2]);
    sendPointer(*s.view, QEvent::MouseMove, from, Qt::NoButton, Qt::NoButton);
    sendPointer(*s.view, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    QCoreApplication::processEvents();
    if (s.scene->selectedItems().isEmpty())
        std::fprintf(stderr, "drag one: the press selected nothing\n");
    QPoint at = from;
    const double ms = frames(*s.view, [&](int) {
        at += QPoint(3, 2);
        sendPointer(*s.view, QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton);
    }, Paint::Updates);
    sendPointer(*s.view, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
    QCoreApplication::processEvents();
    clearShownSelection(s);
    return ms;
}

// The pointer moved over the view with no button held, as the window
// system delivers it, to the place of another shape each frame: the view
// finds the cursor of what lies under the pointer.
double pointerMoveRun(Setup &s, const std::vector<QPointF> &moveTo)
{
    s.scene->setDrawType(DrawSelect);
    return frames(*s.view, [&](int i) {
        const QPoint local = s.view->mapFromScene(moveTo[size_t(i) % moveTo.size()]);
        sendPointer(*s.view, QEvent::MouseMove, local, Qt::NoButton, Qt::NoButton);
    }, Paint::Updates);
}

// The median of a few whole-view paints, in ms.
double wholePaint(QGraphicsView &view)
{
    std::vector<double> times;
    QElapsedTimer timer;
    for (int i = 0; i < 5; ++i) {
        timer.start();
        view.viewport()->repaint();
        times.push_back(timer.nsecsElapsed() / 1e6);
    }
    return medianOf(times);
}

// What the labels hand to the glyph drawing: glyph runs and glyphs per
// label, and the pixels of the glyphs' coverage maps (each blended on its
// own).
void printLabelFigures(const QList<QGraphicsItem *> &labels)
{
    qint64 runs = 0, glyphs = 0, pixels = 0;
    int shown = 0;
    for (QGraphicsItem *item : labels) {
        auto *text = static_cast<GraphicsText *>(item);
        const LabelTextLayout *layout = text->sharedLayout();
        if (!layout || !text->isVisible())
            continue;
        ++shown;
        for (const LabelTextLayout::Laid::Run &placed : layout->laid().runs) {
            const QGlyphRun run = placed.glyphRun();
            ++runs;
            const QVector<quint32> indexes = run.glyphIndexes();
            glyphs += indexes.size();
            for (quint32 glyph : indexes) {
                const QImage map = run.rawFont().alphaMapForGlyph(glyph, QRawFont::PixelAntialiasing);
                pixels += qint64(map.width()) * map.height();
            }
        }
    }
    if (shown > 0 && glyphs > 0)
        std::fprintf(stderr, "labels %d: %.2f glyph runs and %.1f glyphs a label, %.1f coverage pixels a glyph\n",
                     shown, double(runs) / shown, double(glyphs) / shown, double(pixels) / glyphs);
}

// What a whole-view paint costs with everything selected and with nothing
// selected, and for the shapes the same with their labels hidden: the part
// of the select-all frame that is pixels (printed on stderr with "split").
void printPaintFloor(Setup &s, const QPainterPath &all)
{
    s.scene->setSelectionArea(all, Qt::IntersectsItemShape);
    s.scene->refreshSelection();
    QCoreApplication::processEvents();
    const double selected = wholePaint(*s.view);
    s.scene->clearSelection();
    s.scene->refreshSelection();
    QCoreApplication::processEvents();
    const double cleared = wholePaint(*s.view);
    QList<QGraphicsItem *> labels;
    for (QGraphicsItem *item : s.scene->items()) {
        if (item->type() == GraphicsText::Type)
            labels << item;
    }
    printLabelFigures(labels);
    std::fprintf(stderr, "whole paint: selected %.1f, cleared %.1f", selected, cleared);
    if (!labels.isEmpty()) {
        for (QGraphicsItem *label : labels)
            label->hide();
        QCoreApplication::processEvents();
        std::fprintf(stderr, ", without the %d labels %.1f", int(labels.size()), wholePaint(*s.view));
        for (QGraphicsItem *label : labels)
            label->show();
        QCoreApplication::processEvents();
    }
    std::fprintf(stderr, "\n");
}

// With `shown`, each step also highlights what it selected, as the select
// tool does when the pointer lets go of a band (every shape's handles and
// guides shown; plain items show Qt's own selection look either way).
double selectAllRun(Setup &s, QSize picture, bool shown = false)
{
    s.scene->setDrawType(DrawSelect);
    QPainterPath all;
    all.addRect(QRectF(QPointF(0, 0), picture));
    const double ms = frames(*s.view, [&](int i) {
        QElapsedTimer parts;
        parts.start();
        if (i % 2)
            s.scene->clearSelection();
        else
            s.scene->setSelectionArea(all, Qt::IntersectsItemShape);
        const double selected = parts.nsecsElapsed() / 1e6;
        s.scene->refreshSelection();
        const double refreshed = parts.nsecsElapsed() / 1e6;
        if (shown)
            s.scene->highlightSelectedShapes();
        if (SplitFrames)
            std::fprintf(stderr, "step %d: %s %.1f, report %.1f, highlight %.1f\n", i, i % 2 ? "clear" : "select",
                         selected, refreshed - selected, parts.nsecsElapsed() / 1e6 - refreshed);
    }, Paint::Updates);
    if (SplitFrames && !shown)
        printPaintFloor(s, all);
    clearShownSelection(s);
    return ms;
}

// A shape is timed as the drawing tool finishes it: made under the
// background item with its points, held by its kind's tool as the shape it
// draws and shown as it is while drawn (untimed), then let go by the tool,
// finished, put in the scene's shapes and repainted. With "labelled",
// a new plain item carries the text of a label of the scene, placed beside
// it as the shapes place theirs.
double addOneRun(Setup &s, Content content, QSize picture, const std::vector<PlainLabel> &labels)
{
    const std::vector<Geometry> extra = makeGeometry(Frames, picture.width(), picture.height());
    GraphicsItemBase *drawn = nullptr;
    DrawTool *tool = nullptr;
    const auto draw = [&](int i) {
        const Geometry &g = extra[i];
        drawn = createGraphicsItem(g.kind, s.scene.get());
        drawn->buildFromScenePoints(QList<QPointF>(g.points.begin(), g.points.end()), s.scene->micronsPerPixel());
        tool = DrawTool::findTool(s.scene.get(), g.kind);
        if (tool)
            tool->setShapeInProgress(drawn);
    };
    return frames(*s.view, [&](int i) {
        const Geometry &g = extra[i];
        if (content == Content::Shapes) {
            // As the drawing tool finishes a shape: geometry, then the scene.
            GraphicsItemBase *shape = drawn;
            if (tool)
                tool->setShapeInProgress(nullptr);
            shape->updatePointsAppearance(false);
            shape->updateGeometry();
            shape->setDrawingFinished(true);
            s.scene->addShape(shape, false);
        } else {
            QGraphicsItem *item = plainItem(g, s.scene->backgroundItem());
            if (!labels.empty()) {
                PlainLabel label = labels[size_t(i) % labels.size()];
                label.at = item->sceneBoundingRect().bottomRight();
                addPlainLabel(label, item);
            }
        }
    }, Paint::Updates, content == Content::Shapes ? std::function<void(int)>(draw) : std::function<void(int)>());
}

QString writeStill(const QString &folder, const QString &document, QSize picture)
{
    VideoWidget widget(nullptr, false);
    QPixmap pixmap(picture);
    pixmap.fill(QColor(30, 60, 90));
    widget.setImage(pixmap, false);
    widget.scene()->importItemsJson(document, 1);
    const QString path = folder + QStringLiteral("/still.png");
    if (!widget.saveImage(path, pixmap)) {
        std::fprintf(stderr, "still file not written: %s\n", qPrintable(widget.lastSaveError()));
        std::exit(1);
    }
    return path;
}

// The longest the GUI thread went without turning its event loop: a 1 ms
// timer on it notes the widest gap between its ticks (and up to the stop).
class GuiHoldMeter
{
public:
    GuiHoldMeter()
    {
        m_timer.setInterval(1);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { tick(); });
        m_since.start();
        m_timer.start();
    }
    double stopMs()
    {
        tick();
        m_timer.stop();
        return m_longest / 1e6;
    }

private:
    void tick()
    {
        const qint64 now = m_since.nsecsElapsed();
        // With "split", each turn over 20 ms, on the monotonic clock.
        if (SplitFrames && now - m_last > 20000000) {
            const double from = m_since.msecsSinceReference() + m_last / 1e6;
            std::fprintf(stderr, "gui held from %.1f to %.1f: %.1f ms\n", from, from + (now - m_last) / 1e6,
                         (now - m_last) / 1e6);
        }
        m_longest = std::max(m_longest, now - m_last);
        m_last = now;
    }
    QTimer m_timer;
    QElapsedTimer m_since;
    qint64 m_last = 0;
    qint64 m_longest = 0;
};

// Opening the still file: read, every shape built and the view painted
// (the total), the longest the GUI thread was held until the last shape
// was in, and the first paint of them all after that.
struct Opened
{
    double totalMs = 0;
    double holdMs = 0;
    double paintMs = 0;
};

Opened openRun(Content content, const QString &path)
{
    QElapsedTimer timer;
    Opened opened;
    if (content == Content::Shapes) {
        VideoWidget widget(nullptr, false);
        // The drawing settings as the main window hands them to a tab.
        widget.applyDrawProperties(shippedDrawProperties());
        widget.resize(1920, 1080);
        widget.show();
        waitUntilShown(widget);
        GuiHoldMeter meter;
        // Opened as for the first time (see makeScene).
        LabelTextLayout::clearCache();
        timer.start();
        widget.openImage(path);
        // A large document's shapes arrive in slices after the call.
        while (widget.isLoadingShapes() && timer.elapsed() < 600000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        // The first paint is part of opening: until the shapes are shown
        // (drawn in slices for a large file).
        QElapsedTimer painted;
        painted.start();
        QCoreApplication::processEvents();
        GraphicsView *view = widget.graphicsView();
        const int redraws = view->redrawsFinished();
        view->viewport()->repaint();
        waitForRedraw(*view);
        // A redraw ended by a change of the view starts again: the shapes
        // are shown once one is finished.
        while (view->redrawsFinished() == redraws && painted.elapsed() < 20000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        opened.paintMs = painted.nsecsElapsed() / 1e6;
        opened.holdMs = meter.stopMs();
        opened.totalMs = timer.nsecsElapsed() / 1e6;
        if (widget.scene()->shapeList().isEmpty())
            std::fprintf(stderr, "the still file opened without shapes\n");
        return opened;
    }
    QGraphicsScene scene;
    QGraphicsView view(&scene);
    view.resize(1920, 1080);
    view.show();
    waitUntilShown(view);
    GuiHoldMeter meter;
    timer.start();
    QImage image;
    QImageReader(path).read(&image);
    const QJsonArray array = QJsonDocument::fromJson(stilltext::text(image, QStringLiteral("Exif.Graphics")).toUtf8()).array();
    scene.addPixmap(QPixmap::fromImage(image));
    for (const QJsonValue &value : array) {
        const QJsonObject object = value.toObject();
        Geometry g{object.value("type").toInt(), {}};
        for (const QJsonValue &p : object.value("point").toArray())
            g.points << QPointF(p.toObject().value("x").toDouble(), p.toObject().value("y").toDouble());
        scene.addItem(plainItem(g, nullptr));
    }
    QElapsedTimer painted;
    painted.start();
    QCoreApplication::processEvents();
    view.viewport()->repaint();
    opened.paintMs = painted.nsecsElapsed() / 1e6;
    opened.holdMs = meter.stopMs();
    opened.totalMs = timer.nsecsElapsed() / 1e6;
    return opened;
}

// Select all, clear and add one in a still tab (VideoWidget) whose result
// table holds a row per shape, as the program shows them: the scene's
// selection reaches the table's rows, a new shape gets its row (and its undo
// step). One figure per step kind, the median of the frames.
void tabSelectRun(int count, QSize picture, Figures &select, Figures &clear, Figures &add)
{
    VideoWidget widget(nullptr, false);
    widget.applyDrawProperties(shippedDrawProperties());
    widget.resize(1920, 1080);
    widget.show();
    QPixmap pixmap(picture);
    pixmap.fill(QColor(30, 60, 90));
    widget.setImage(pixmap, false);
    widget.scene()->importItemsJson(layerDocument(makeGeometry(count, picture.width(), picture.height())), 1);
    waitUntilShown(widget);
    MainScene *scene = widget.scene();
    scene->setDrawType(DrawSelect);
    QPainterPath all;
    all.addRect(QRectF(QPointF(0, 0), picture));
    std::vector<double> selectTimes, clearTimes;
    QElapsedTimer timer;
    for (int i = 0; i < 2 * std::max(1, Frames / 2); ++i) {
        timer.start();
        if (i % 2)
            scene->clearSelection();
        else
            scene->setSelectionArea(all, Qt::IntersectsItemShape);
        scene->refreshSelection();
        QCoreApplication::processEvents();
        (i % 2 ? clearTimes : selectTimes).push_back(timer.nsecsElapsed() / 1e6);
    }
    select.add(medianOf(selectTimes));
    clear.add(medianOf(clearTimes));
    const std::vector<Geometry> extra = makeGeometry(Frames, picture.width(), picture.height());
    std::vector<double> addTimes;
    for (const Geometry &g : extra) {
        timer.start();
        GraphicsItemBase *shape = createGraphicsItem(g.kind, scene);
        shape->buildFromScenePoints(QList<QPointF>(g.points.begin(), g.points.end()), scene->micronsPerPixel());
        shape->updatePointsAppearance(false);
        shape->updateGeometry();
        shape->setDrawingFinished(true);
        scene->addShape(shape, false);
        QCoreApplication::processEvents();
        addTimes.push_back(timer.nsecsElapsed() / 1e6);
    }
    add.add(medianOf(addTimes));
}

void printRow(const char *name, const Figures &shapes, const Figures &plain, double target)
{
    auto line = [](const Figures &f, double &median) {
        std::vector<double> v = f.runs;
        if (v.empty()) // the side left out by BENCH_ONLY
            v.push_back(0.0);
        std::sort(v.begin(), v.end());
        median = v[v.size() / 2];
        return std::make_tuple(v.front(), median, v.back());
    };
    double ms, mp;
    const auto [s0, s1, s2] = line(shapes, ms);
    const auto [p0, p1, p2] = line(plain, mp);
    const double ratio = ms / std::max(mp, 1e-3);
    const bool timeMet = target <= 0 || ms <= target;
    std::printf("%-16s shapes %8.2f %8.2f %8.2f   plain %8.2f %8.2f %8.2f", name, s0, s1, s2, p0, p1, p2);
    // With one side left out there is nothing to compare.
    if (!shapes.runs.empty() && !plain.runs.empty())
        std::printf("   ratio %6.2f %s", ratio, ratio <= 1.5 ? "(<= 1.5)" : "(> 1.5!)");
    if (target > 0)
        std::printf("   %s %.0f ms", timeMet ? "within" : "OVER", target);
    std::printf("\n");
    std::fflush(stdout);
}

// The same rows of the shapes, glyphs laid by the compositor and by Qt.
void printGlyphRow(const char *name, const Figures &compositor, const Figures &qt)
{
    auto line = [](const Figures &f) {
        std::vector<double> v = f.runs;
        if (v.empty())
            v.push_back(0.0);
        std::sort(v.begin(), v.end());
        return std::make_tuple(v.front(), v[v.size() / 2], v.back());
    };
    const auto [c0, c1, c2] = line(compositor);
    const auto [q0, q1, q2] = line(qt);
    std::printf("%-16s compositor %8.2f %8.2f %8.2f   Qt glyphs %8.2f %8.2f %8.2f   compositor / Qt %6.2f\n", name, c0,
                c1, c2, q0, q1, q2, c1 / std::max(q1, 1e-3));
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv)
{
    // The settings store of the test mode: the user's own stays untouched.
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    if (argc > 1 && std::atoi(argv[1]) > 0)
        Frames = std::atoi(argv[1]);
    // Further arguments choose the parts: "scene", "open", "large" (all without).
    QStringList parts;
    for (int i = 2; i < argc; ++i)
        parts << QString::fromLocal8Bit(argv[i]);
    AlwaysWhole = parts.removeAll(QStringLiteral("whole")) > 0;
    SplitFrames = parts.removeAll(QStringLiteral("split")) > 0;
    ShapesInPlainView = parts.removeAll(QStringLiteral("oldview")) > 0;
    ByRows = parts.removeAll(QStringLiteral("rows")) > 0;
    NoBands = parts.removeAll(QStringLiteral("nobands")) > 0;
    NoSettle = parts.removeAll(QStringLiteral("nosettle")) > 0;
    NoPrepare = parts.removeAll(QStringLiteral("noprepare")) > 0;
    NoAhead = parts.removeAll(QStringLiteral("noahead")) > 0;
    NoAntialiasing = parts.removeAll(QStringLiteral("noaa")) > 0;
    SplitImageDraw::setSplitting(parts.removeAll(QStringLiteral("nosplit")) == 0);
    PlainLabelled = parts.removeAll(QStringLiteral("labelled")) > 0;
    // "open:N" opens a still file of N shapes instead of 10,000 (the results
    // table that the file fills grows slowly with many rows).
    int openCount = 10000;
    int largeCount = 100000;
    for (const QString &part : QStringList(parts)) {
        if (part.startsWith(QLatin1String("open:"))) {
            openCount = std::max(1, part.mid(5).toInt());
            parts << QStringLiteral("open");
        } else if (part.startsWith(QLatin1String("large:"))) {
            largeCount = std::max(1, part.mid(6).toInt());
            parts << QStringLiteral("large");
        }
    }
    auto wanted = [&](const char *part) { return parts.isEmpty() || parts.contains(QLatin1String(part)); };
    std::printf("%d runs of %d frames; per row min / median / max of the run medians in ms; ratio of medians "
                "shapes / plain items; shapes in %s, plain items%s in a plain QGraphicsView; shapes %s\n",
                Runs, Frames, ShapesInPlainView ? "a plain QGraphicsView" : "the program's view (GraphicsView)",
                PlainLabelled ? " with the shapes' label texts (simple text items of fixed screen size)" : "",
                ByRows ? "listed band by band" : "scattered");

    const QSize picture(1920, 1080);
    const std::vector<Geometry> geometry = makeGeometry(10000, picture.width(), picture.height());
    const QString document = layerDocument(geometry);
    std::vector<QPointF> clickAt;
    for (size_t n = 0; n < geometry.size(); n += 97)
        clickAt.push_back(geometry[n].points[1]);

    // "scene:pan,zoom,one,all,add" runs only the named rows of the scene part
    // (to profile one of them alone).
    QStringList rows = {QStringLiteral("pan"), QStringLiteral("zoom"), QStringLiteral("full"), QStringLiteral("one"),
                        QStringLiteral("all"), QStringLiteral("shown"), QStringLiteral("band"), QStringLiteral("add"), QStringLiteral("move"), QStringLiteral("drag"), QStringLiteral("change"),
                        QStringLiteral("first"), QStringLiteral("zoompan"), QStringLiteral("across"), QStringLiteral("glyphs")};
    for (const QString &part : QStringList(parts)) {
        if (part.startsWith(QLatin1String("scene:"))) {
            rows = part.mid(6).split(QLatin1Char(','), Qt::SkipEmptyParts);
            parts << QStringLiteral("scene");
        } else if (part.startsWith(QLatin1String("rows:"))) {
            rows = part.mid(5).split(QLatin1Char(','), Qt::SkipEmptyParts);
            parts.removeAll(part);
        }
    }
    auto row = [&](const char *name) { return rows.contains(QLatin1String(name)); };
    // BENCH_ONLY=shapes or plain: one side of the scene and large parts
    // alone, to profile it.
    const QByteArray only = qgetenv("BENCH_ONLY");
    auto sideWanted = [&only](Content content) {
        return only.isEmpty() || only == (content == Content::Shapes ? "shapes" : "plain");
    };
    std::vector<PlainLabel> labels;
    if (PlainLabelled && sideWanted(Content::PlainItems) && wanted("scene"))
        labels = shapeLabels(geometry, document, picture);
    Figures pan[2], zoom[2], full[2], selectOne[2], selectAll[2], selectShown[2], band[2], addOne[2], move[2], drag[2], open[2], openHold[2],
        openPaint[2];
    for (int run = 0; run < Runs && wanted("scene"); ++run) {
        for (Content content : {Content::Shapes, Content::PlainItems}) {
            const int c = int(content);
            if (!sideWanted(content))
                continue;
            Setup s = makeScene(content, geometry, document, picture, &labels);
            if (row("pan"))
                pan[c].add(panRun(s));
            if (row("zoom"))
                zoom[c].add(zoomRun(s));
            if (row("full"))
                full[c].add(fullQualityRun(s));
            if (row("one"))
                selectOne[c].add(selectOneRun(s, clickAt));
            if (row("all"))
                selectAll[c].add(selectAllRun(s, picture));
            if (row("add"))
                addOne[c].add(addOneRun(s, content, picture, labels));
            if (row("move"))
                move[c].add(pointerMoveRun(s, clickAt));
            if (row("drag"))
                drag[c].add(dragOneRun(s, clickAt));
            // Last: their highlights make every shape's guides.
            if (row("shown"))
                selectShown[c].add(selectAllRun(s, picture, true));
            if (row("band"))
                band[c].add(bandDragRun(s));
        }
    }
    // Compositor first, then Qt's glyph drawing, in each run.
    Figures glyphPan[2], glyphFull[2];
    for (int run = 0; run < Runs && wanted("scene") && row("glyphs") && sideWanted(Content::Shapes); ++run) {
        for (bool compositor : {true, false}) {
            GlyphCompositor::setEnabled(compositor);
            Setup s = makeScene(Content::Shapes, geometry, document, picture);
            glyphPan[compositor ? 0 : 1].add(panRun(s));
            glyphFull[compositor ? 0 : 1].add(fullQualityRun(s));
        }
        GlyphCompositor::setEnabled(true);
    }
    std::printf("10 000 shapes, 1920x1080 picture, 1920x1080 view\n");
    if (wanted("scene")) {
        if (row("pan"))
            printRow("pan", pan[0], pan[1], 16);
        if (row("zoom"))
            printRow("zoom", zoom[0], zoom[1], 16);
        if (row("full"))
            printRow("full quality", full[0], full[1], 150);
        if (row("one"))
            printRow("select one", selectOne[0], selectOne[1], 30);
        if (row("all"))
            printRow("select all", selectAll[0], selectAll[1], 0);
        if (row("shown"))
            printRow("select all shown", selectShown[0], selectShown[1], 100);
        if (row("add"))
            printRow("add one", addOne[0], addOne[1], 5);
        if (row("move"))
            printRow("pointer move", move[0], move[1], 0);
        if (row("drag"))
            printRow("drag one", drag[0], drag[1], 0);
        if (row("band"))
            printRow("band drag", band[0], band[1], 0);
        if (row("glyphs") && sideWanted(Content::Shapes)) {
            printGlyphRow("glyphs: pan", glyphPan[0], glyphPan[1]);
            printGlyphRow("glyphs: full", glyphFull[0], glyphFull[1]);
        }
    }
    if (wanted("open")) {
        QTemporaryDir folder;
        const std::vector<Geometry> stillGeometry = makeGeometry(openCount, picture.width(), picture.height());
        const QString still = writeStill(folder.path(), layerDocument(stillGeometry), picture);
        for (int run = 0; run < Runs; ++run) {
            for (Content content : {Content::Shapes, Content::PlainItems}) {
                const Opened opened = openRun(content, still);
                open[int(content)].add(opened.totalMs);
                openHold[int(content)].add(opened.holdMs);
                openPaint[int(content)].add(opened.paintMs);
            }
        }
        std::printf("still file of %d shapes\n", openCount);
        printRow("open still file", open[0], open[1], 0);
        printRow("open: GUI held", openHold[0], openHold[1], 100);
        printRow("open: 1st paint", openPaint[0], openPaint[1], 0);
    }

    if (parts.contains(QLatin1String("tab")) || std::any_of(parts.cbegin(), parts.cend(), [](const QString &p) {
            return p.startsWith(QLatin1String("tab:"));
        })) {
        int tabCount = 3000;
        for (const QString &part : qAsConst(parts)) {
            if (part.startsWith(QLatin1String("tab:")))
                tabCount = std::max(1, part.mid(4).toInt());
        }
        Figures select, clear, add;
        for (int run = 0; run < Runs; ++run)
            tabSelectRun(tabCount, picture, select, clear, add);
        std::vector<double> s = select.runs, c = clear.runs, a = add.runs;
        std::sort(s.begin(), s.end());
        std::sort(c.begin(), c.end());
        std::sort(a.begin(), a.end());
        std::printf("still tab with its result table, %d shapes\n", tabCount);
        std::printf("%-16s shapes %8.2f %8.2f %8.2f\n", "tab select all", s.front(), s[s.size() / 2], s.back());
        std::printf("%-16s shapes %8.2f %8.2f %8.2f\n", "tab clear", c.front(), c[c.size() / 2], c.back());
        std::printf("%-16s shapes %8.2f %8.2f %8.2f\n", "tab add one", a.front(), a[a.size() / 2], a.back());
    }

    if (wanted("large")) {
        const QSize big(3840, 2160);
        const std::vector<Geometry> many = makeGeometry(largeCount, big.width(), big.height());
        const QString manyDocument = layerDocument(many);
        Figures bigPan[2], bigZoom[2], bigFull[2], bigChange[2], bigOne[2], bigMove[2], bigBuild[2], bigHeap[2],
            bigFirst[2], bigZoomPan[2], bigAcross[2], bigAdd[2], bigDrag[2];
        std::vector<QPointF> moveTo;
        for (size_t n = 0; n < many.size(); n += 997)
            moveTo.push_back(many[n].points[1]);
        std::vector<PlainLabel> manyLabels;
        if (PlainLabelled && sideWanted(Content::PlainItems))
            manyLabels = shapeLabels(many, manyDocument, big);
        for (int run = 0; run < Runs; ++run) {
            for (Content content : {Content::Shapes, Content::PlainItems}) {
                if (!sideWanted(content))
                    continue;
                Setup s = makeScene(content, many, manyDocument, big, &manyLabels);
                bigBuild[int(content)].add(s.buildMs);
                bigHeap[int(content)].add(s.heapBytes / largeCount);
                if (row("first"))
                    bigFirst[int(content)].add(firstPanRun(s));
                if (row("pan"))
                    bigPan[int(content)].add(panRun(s));
                if (row("across"))
                    bigAcross[int(content)].add(panAcrossRun(s));
                if (row("zoom"))
                    bigZoom[int(content)].add(zoomRun(s));
                if (row("full"))
                    bigFull[int(content)].add(fullQualityRun(s));
                if (row("change"))
                    bigChange[int(content)].add(panAfterChangeRun(s));
                if (row("zoompan"))
                    bigZoomPan[int(content)].add(panAfterZoomRun(s));
                if (row("one"))
                    bigOne[int(content)].add(selectOneRun(s, shownPoints(s, many)));
                if (row("move"))
                    bigMove[int(content)].add(pointerMoveRun(s, moveTo));
                if (row("drag"))
                    bigDrag[int(content)].add(dragOneRun(s, shownPoints(s, many)));
                if (row("add"))
                    bigAdd[int(content)].add(addOneRun(s, content, big, manyLabels));
            }
        }
        std::printf("%d shapes, 3840x2160 picture, 1920x1080 view\n", largeCount);
        if (row("pan"))
            printRow("pan", bigPan[0], bigPan[1], 33);
        if (row("across"))
            printRow("pan across", bigAcross[0], bigAcross[1], 33);
        if (row("zoom"))
            printRow("zoom", bigZoom[0], bigZoom[1], 33);
        if (row("full"))
            printRow("full quality", bigFull[0], bigFull[1], 1000);
        if (row("change"))
            printRow("pan after change", bigChange[0], bigChange[1], 100);
        if (row("first"))
            printRow("1st pan, opened", bigFirst[0], bigFirst[1], 0);
        if (row("zoompan"))
            printRow("pan after zoom", bigZoomPan[0], bigZoomPan[1], 0);
        if (row("one"))
            printRow("select one", bigOne[0], bigOne[1], 0);
        if (row("move"))
            printRow("pointer move", bigMove[0], bigMove[1], 0);
        if (row("drag"))
            printRow("drag one", bigDrag[0], bigDrag[1], 0);
        if (row("add"))
            printRow("add one", bigAdd[0], bigAdd[1], 0);
        printRow("build", bigBuild[0], bigBuild[1], 0);
        printRow("heap B/shape", bigHeap[0], bigHeap[1], 0);
    }
    return 0;
}
