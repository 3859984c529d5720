// Test doubles of the scene tests: a shape that records every setter the
// scene calls on it (with the value it got), and a tool that records the
// events the scene hands it.
#pragma once

#include "scene/DrawTool.h"
#include "scene/MainScene.h"
#include "shapes/GraphicsItemBase.h"

#include <QGraphicsSceneMouseEvent>
#include <QKeyEvent>
#include <QStringList>

// Lets scene tests check what the scene does from plain string logs, without reading pixels.
// RecordingShape logs a setter's name and value through record(), then either forwards to
// GraphicsItemBase or stops there, so after a log-only setter the base still holds its old state.
// RecordingTool logs an event name and passes mouse events on to DrawTool. sendMouse() supplies
// the input by delivering an event straight to the scene, with no view involved. The logs keep
// call order and are not cleared here, so a test that looks at one step clears them first.
class RecordingShape : public GraphicsItemBase
{
public:
    // The scene is dereferenced here for its background item, so it must not be null.
    RecordingShape(MainScene *scene, int kind, bool complete = true)
        : GraphicsItemBase(scene, 0, 2, scene->backgroundItem())
        , m_kind(kind)
        , m_complete(complete)
    {
    }

    int typeId() const override { return m_kind; }
    bool isComplete() const override { return m_complete; }
    // The path is one straight segment between the first two points; further points are ignored,
    // and with fewer than two the path stays empty.
    QPainterPath buildPath() const override
    {
        QPainterPath path;
        const QList<QPointF> pts = scenePoints();
        if (pts.size() >= 2) {
            // scenePoints() are in scene coordinates while the path is in the item's own, hence
            // the mapping.
            path.moveTo(mapFromScene(pts.at(0)));
            path.lineTo(mapFromScene(pts.at(1)));
        }
        return path;
    }
    void renderTo(QPainter *painter) override
    {
        ++renderCount;
        GraphicsItemBase::renderTo(painter);
    }

    QStringList calls;
    int renderCount = 0;
    // Kept apart from calls, so a remeasure does not disturb an expected list of setter calls.
    int remeasureCount = 0;

    void record(const QString &name, const QVariant &value = QVariant())
    {
        // An invalid variant logs the bare name, so a cleared value differs from an empty one:
        // "lineColor" against "lineColor=". A bool logs as true or false, and the double 2.0 as
        // "2".
        calls << (value.isValid() ? name + QLatin1Char('=') + value.toString() : name);
    }

    void setShowValue(int kind, bool show) override
    {
        // The kind becomes part of the name: kind 2 switched on logs "showValue2=true".
        record(QStringLiteral("showValue%1").arg(kind), show);
        GraphicsItemBase::setShowValue(kind, show);
    }
    void setLineColor(const QVariant &v) override { record("lineColor", v); GraphicsItemBase::setLineColor(v); }
    void setPointColor(const QVariant &v) override { record("pointColor", v); GraphicsItemBase::setPointColor(v); }
    void setLineWidth(const QVariant &v, bool scale) override
    {
        // The scale flag is logged through the name: width 3 gives "lineWidthScaled=3" with it and
        // "lineWidth=3" without.
        record(scale ? "lineWidthScaled" : "lineWidth", v);
        GraphicsItemBase::setLineWidth(v, scale);
    }
    // From here to setFillColor() the calls are only logged; the base never sees the value.
    void setPointLineWidth(const QVariant &v) override { record("pointLineWidth", v); }
    void setLineStyle(const QVariant &v) override { record("lineStyle", v); }
    void setTextColor(const QVariant &v) override { record("textColor", v); }
    void setTextSize(const QVariant &v) override { record("textSize", v); }
    void setTextBold(const QVariant &v) override { record("textBold", v); }
    void setTextItalic(const QVariant &v) override { record("textItalic", v); }
    void setTextUnderline(const QVariant &v) override { record("textUnderline", v); }
    // A valid font logs as the fixed text "textFont=font", so expectations do not depend on how a
    // font converts to a string; an invalid one logs "textFont".
    void setTextFont(const QVariant &v) override { record("textFont", v.isValid() ? QVariant("font") : v); }
    void setTextFontFamily(const QVariant &v) override { record("textFontFamily", v); }
    void setTextBackgroundVisible(const QVariant &v) override { record("textBackgroundVisible", v); }
    void setTextBackgroundColor(const QVariant &v) override { record("textBackgroundColor", v); }
    void setTextBorderVisible(const QVariant &v) override { record("textBorderVisible", v); }
    void setTextBorderStyle(const QVariant &v) override { record("textBorderStyle", v); }
    void setFillColor(const QVariant &v) override { record("fillColor", v); }
    void setBaseLineWidth(double w) override { record("baseLineWidth", w); GraphicsItemBase::setBaseLineWidth(w); }
    void setBaseTextSize(double t) override { record("baseTextSize", t); GraphicsItemBase::setBaseTextSize(t); }
    void setPaintGuideLineMode(int m) override { record("guideMode", m); }
    void setAuxiliaryLineLength(double l) override { record("auxLength", l); }
    void setPointShape(int s) override { record("pointShape", s); }
    void setShowPoints(bool on) override { record("showPoints", on); }
    void setShowAuxiliaryLine(bool on) override { record("showAux", on); }
    void setCumulativeMode(bool on) override { record("cumulative", on); }
    void setStackedClosingLength(bool on) override { record("stacked", on); }
    void setShowCenter(bool on) override { record("showCenter", on); }
    void setLabelOptions(bool a, bool b, bool c) override
    {
        // The three flags become digits in argument order: true, false, true logs
        // "labelOptions=101".
        record("labelOptions", QStringLiteral("%1%2%3").arg(int(a)).arg(int(b)).arg(int(c)));
    }
    // Only the name is logged, not the map's contents. Logging comes before forwarding, so entries
    // from overridden setters that the base may call would follow this one.
    void setProperties(const QMap<int, QVariant> &p) override { record("properties"); GraphicsItemBase::setProperties(p); }
    void updateGeometry() override { record("updateGeometry"); GraphicsItemBase::updateGeometry(); }
    void setItemScale(double s) override { record("itemScale", s); }
    void setMicronsPerPixel(double v) override { record("micronsPerPixel", v); }
    void setScaleRatio(double v) override { record("scaleRatio", v); GraphicsItemBase::setScaleRatio(v); }
    void setUnitIndex(int v) override { record("unitIndex", v); }
    // Counted only; the base's remeasuring does not run.
    void remeasure() override { ++remeasureCount; }

private:
    int m_kind;
    bool m_complete;
};

class RecordingTool : public DrawTool
{
public:
    explicit RecordingTool(int mode)
        : DrawTool(mode)
    {
    }

    QStringList events;

    void mousePressEvent(QGraphicsSceneMouseEvent *e, MainScene *s) override
    {
        events << "press";
        DrawTool::mousePressEvent(e, s);
    }
    void mouseMoveEvent(QGraphicsSceneMouseEvent *e, MainScene *s) override
    {
        events << "move";
        DrawTool::mouseMoveEvent(e, s);
    }
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *e, MainScene *s) override
    {
        events << "release";
        DrawTool::mouseReleaseEvent(e, s);
    }
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent *e, MainScene *s) override
    {
        events << "double";
        DrawTool::mouseDoubleClickEvent(e, s);
    }
    // Unlike the mouse handlers, the key handlers do not call DrawTool, so its own key handling
    // does not run.
    void keyPressEvent(QKeyEvent *, MainScene *) override { events << "key"; }
    void keyReleaseEvent(QKeyEvent *, MainScene *) override { events << "keyRelease"; }
};

// Sends one synthetic mouse event of the type to the scene.
inline void sendMouse(MainScene &scene, QEvent::Type type, const QPointF &pos,
                      Qt::MouseButton button = Qt::LeftButton)
{
    QGraphicsSceneMouseEvent event(type);
    event.setScenePos(pos);
    event.setButton(button);
    // buttons() means the buttons still down after the event, so a release reports none. Other
    // types, moves included, report the given button as held; pass Qt::NoButton for a hover move.
    event.setButtons(type == QEvent::GraphicsSceneMouseRelease ? Qt::NoButton : Qt::MouseButtons(button));
    event.setAccepted(true);
    // Delivery is synchronous, so the event can live on the stack. Only the scene position is set;
    // screen and last positions keep their defaults.
    QCoreApplication::sendEvent(&scene, &event);
}
