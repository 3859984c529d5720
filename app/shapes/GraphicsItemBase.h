// GraphicsItemBase: the common base of every measurement and annotation shape
// on a tab's scene (which it reaches as a ShapeHost), and of the scene's region
// rectangles and scale bar.
// It owns the shape's control points and labels and carries the display state
// that every kind shares: pens, label look, layer, ids, unit and calibration
// factors. Setters take QVariant values straight from settings and convert
// them themselves; an invalid value leaves the state unchanged.
//
// The class is split over files by concern (shapes/):
//   GraphicsItemBase.cpp             points, labels, appearance setters, tip label
//   GraphicsItemBaseProperties.cpp   a new shape's drawing settings by kind
//   GraphicsItemBaseAnnotations.cpp  the annotation and marker kinds' settings,
//                                    labels of every segment
//   GraphicsItemBaseCollision.cpp    the band test of shapes, labels and handles
//   GraphicsItemBaseJson.cpp         the shape's JSON object
#pragma once

#include <QBrush>
#include <QGraphicsItem>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPainterPath>
#include <QPen>
#include <QJsonObject>
#include <QVariant>

#include <memory>
#include <optional>

#include "foundation/DrawProperty.h"
#include "shapes/MeasureTextFormatter.h"
#include "shapes/PointerCursor.h"

class GraphicsPoint;
class GraphicsText;
class PointHolderItem;
class ShapeHost;
class QGraphicsLineItem;

class GraphicsItemBase : public QObject, public QGraphicsItem, public PointerCursor
{
    Q_OBJECT
    Q_INTERFACES(QGraphicsItem)

public:
    enum { Type = QGraphicsItem::UserType + 1 };

    GraphicsItemBase(ShapeHost *scene, int pointMoveMode, int pointShape, QGraphicsItem *parent = nullptr);
    ~GraphicsItemBase() override;

    // ---- kind and drawing ----
    // Complete once the kind's point count is reached (never for the open
    // kinds); the counts are those of the kind table.
    virtual bool isComplete() const;
    virtual int pointCount() const { return m_points.size(); }
    virtual void addPoint(const QPointF &scenePos, double micronsPerPixel);
    virtual bool insertPointAt(const QPointF &) { return false; }
    virtual bool removePointAt(const QPointF &) { return false; }
    virtual bool isType(int drawType) const { return drawType == typeId(); }
    virtual int typeId() const { return -1; }
    // index counts from 1: moves control point index - 1.
    virtual void setPointPos(int index, const QPointF &scenePos);
    virtual QString typeName() const;
    virtual bool isMarker() const { return false; }
    virtual QString text() const { return m_text; }
    virtual void setText(const QString &text);
    // The shape object: JSON members as the layer document and the
    // measurement templates keep them; points scaled by `scale`.
    virtual QJsonObject toJson(double scale) const;
    // Reads an object into a shape without points. Members that are missing,
    // mistyped or not finite are skipped with a log line.
    virtual void fromJson(const QJsonObject &object, double scale);
    virtual bool hasDistinctPoints() const;
    virtual void setUnitIndex(int unitIndex);
    virtual void setShowPoints(bool) {}
    virtual bool showPoints() const { return false; }
    virtual GraphicsPoint *createPoint(const QPointF &pos);
    virtual void updateGeometry();
    virtual void updateLabelPosition();
    // Moves the labels to where the kind's paint anchors them. The paint
    // calls it, and so does the scene when a shape enters it: a label first
    // moved by a paint would have the view paint a second time.
    virtual void placeLabels() {}
    // Whether a label with text still waits out of sight for the shape's
    // first paint to place it (see GraphicsText::parkOutOfSight).
    bool hasParkedLabel() const;
    virtual void setShapeVisible(bool visible, bool reportMoves = true);
    virtual void setLineColor(const QVariant &color);
    virtual void setShowValue(int kind, bool show);
    // Draws the shape onto an export painter in scene coordinates, with the
    // export merge scale's widths and sizes; leaves the shape as it was.
    virtual void renderTo(QPainter *painter);
    virtual QString valueText(int kind) const;
    // Scale-bar length (the first argument is not used).
    virtual void setScaleLength(int, double) {}
    virtual bool isFinishTipPending() const { return false; }
    virtual void clearFinishTipPending() {}
    virtual void setItemScale(double itemScale);
    // Which of its scene's item scales the shape was last given: a zoom
    // gives each shape its new scale as the view draws it (MainScene).
    quint32 scaleStamp() const { return m_scaleStamp; }
    void setScaleStamp(quint32 stamp) { m_scaleStamp = stamp; }
    virtual QPainterPath buildPath() const { return QPainterPath(); }
    virtual QVariant updateMeasure() { return QVariant(); }
    virtual bool updateAuxiliaryLines(QPainter *) { return false; }
    virtual QPointF intersectionPoint() const { return QPointF(); }
    virtual void applyProperties() {}
    // Whether the shape draws anything outside its hit shape() that the clip
    // to that shape must cut away. The clip costs a path clip on every paint,
    // so shapes whose drawing lies inside their shape go without it: a solid
    // line does; the square caps of a dashed one poke out at corners.
    virtual bool needsOutlineClip() const;

    // ---- appearance (virtual so that kinds may add their own reaction) ----
    virtual void setLineWidth(const QVariant &width, bool scale);
    virtual void setLineStyle(const QVariant &style);
    virtual void setFillColor(const QVariant &color);
    virtual void setPointColor(const QVariant &color);
    virtual void setPointLineWidth(const QVariant &width);
    virtual void setPointShape(int shape);
    virtual void setPointSize(double size);
    virtual void setTextColor(const QVariant &color);
    virtual void setTextSize(const QVariant &size);
    virtual void setTextBold(const QVariant &on);
    virtual void setTextItalic(const QVariant &on);
    virtual void setTextUnderline(const QVariant &on);
    virtual void setTextFont(const QVariant &font);
    virtual void setTextFontFamily(const QVariant &family);
    virtual void setTextBackgroundVisible(const QVariant &on);
    virtual void setTextBackgroundColor(const QVariant &color);
    virtual void setTextBorderVisible(const QVariant &on);
    virtual void setTextBorderStyle(const QVariant &style);
    virtual void setShowAuxiliaryLine(bool on);
    virtual void setPaintGuideLineMode(int mode);
    virtual void setAuxiliaryLineLength(double length);
    virtual void setStackedClosingLength(bool on);
    virtual void setCumulativeMode(bool on);
    virtual void setShowCenter(bool on);
    virtual void setSelectedHighlight(bool on);
    virtual void updatePointsAppearance(bool highlighted);
    virtual void setPointsMarked(bool on);
    virtual void setBaseLineWidth(double width) { m_lineWidth = width; }
    virtual void setBaseTextSize(double size) { m_textSize = size; }
    virtual void setMicronsPerPixel(double micronsPerPixel);
    virtual void setScaleRatio(double ratio);
    virtual void setImageScaleFactor(double factor);
    virtual void remeasure();
    virtual void setProperties(const QMap<int, QVariant> &properties);
    virtual void setLabelOptions(bool showSerialNumber, bool showDataType, bool showUnit);
    virtual void setMovable(bool movable);
    virtual void setSelectable(bool selectable);

    // ---- measurement text ----
    // Label lines of the entries through the formatter; answers whether the
    // label text changed (false without formatter or label).
    bool setMeasureTexts(const QList<MeasureEntry> &entries, GraphicsText *label);
    bool setMeasureText(const MeasureEntry &entry, GraphicsText *label);
    QString measurementText() const;
    // The values of measurementText's lines as numbers with their units.
    QList<MeasuredValue> measuredValues() const;
    // Decimals of the values: OtherSetFloatNum, 2 when absent.
    int valuePrecision() const;
    QMap<int, bool> showValueFlags() const { return m_showValueFlags; }
    MeasureTextFormatter *formatter() const { return m_formatter; }

    // ---- plain state ----
    // After the first click: copies the scene's settings, parks the label
    // and applies the kind's drawing settings.
    void initFromScene();
    // Rebuilds the end markers of the line kinds 4, 6 and 7.
    void updateEndMarkers();
    // Finished, the shape hears of every move of its control points
    // (slotposChanged).
    void setDrawingFinished(bool finished);
    bool isDrawingFinished() const { return m_drawingFinished; }
    // A control point that reports to this shape has moved: slotposChanged
    // with the point known to the kind (movedPoint).
    void reportPointMove(GraphicsPoint *point, const QPointF &pos);
    void removeLastPoint();
    void setPointScenePos(int index, const QPointF &scenePos);
    // While a stored shape is built point by point, adding or placing a
    // point does not measure the shape, and no measuring writes its texts
    // (the label still takes its first place): the builder measures the
    // finished shape once.
    void setMeasuringDeferred(bool on) { m_measuringDeferred = on; }
    // Takes what the measuring reads now as measured (see
    // measureInputsChanged): the opener of a stored shape calls it after
    // the shape's one finished measuring, so that its first paint does not
    // measure it again.
    void keepMeasureInputs();
    // A shape of any number of points from its stored points, as drawing
    // them would (first point, then one per click, the last one placed),
    // without measuring between points: updateGeometry() follows once.
    void buildFromScenePoints(const QList<QPointF> &scenePoints, double micronsPerPixel);
    // The eight box handles of the points; for the region rectangles.
    void setScenePoints(const QList<QPointF> &scenePoints);
    QList<GraphicsPoint *> points() const { return m_points; }
    QList<QPointF> scenePoints() const;
    QPointF scenePointAt(int n) const;
    GraphicsText *label() const { return m_label; }
    // Guide line item n (0 or 1), made now if it was not yet.
    QGraphicsLineItem *guideItem(int n);
    QList<GraphicsText *> extraLabels() const { return m_extraLabels; }
    // Every label, the main one first.
    QList<GraphicsText *> allLabels() const;
    void setLabelText(const QString &text);
    int graphicsId() const { return m_graphicsId; }
    void setGraphicsId(int id) { m_graphicsId = id; }
    QString layerName() const { return m_layerName; }
    void setLayerName(const QString &name) { m_layerName = name; }
    int graphicNumber() const { return m_label ? m_graphicNumber : -1; }
    void setGraphicNumber(int number) { m_graphicNumber = number; }
    int serialNumber() const { return m_serialNumber; }
    virtual void setSerialNumber(int number) { m_serialNumber = number; }
    int unitIndex() const { return m_unitIndex; }
    double micronsPerPixel() const { return m_micronsPerPixel; }
    double scaleRatio() const { return m_scaleRatio; }
    double imageScaleFactor() const { return m_imageScaleFactor; }
    double itemScale() const;
    double lineWidth() const { return m_lineWidth; }
    double textSize() const { return m_textSize; }
    QPen linePen() const { return m_linePen; }
    // The line pen, inverted while the shape is highlighted as selected.
    QPen paintPen() const;
    QPen pointPen() const { return m_pointPen; }
    QColor fillColor() const { return m_fillColor; }
    // A solid brush of the fill colour.
    QBrush fillBrush() const;
    QColor textColor() const;
    int guideLineMode() const { return m_guideLineMode; }
    bool showAuxiliaryLine() const { return m_showAuxiliaryLine; }
    bool isSelectedHighlight() const { return m_selectedHighlight; }
    bool isSelectable() const { return m_selectable; }
    bool isMovableFlag() const { return flags() & ItemIsMovable; }
    bool isValueShown(int kind) const { return m_showValueFlags.value(kind, false); }
    QMap<int, QVariant> properties() const { return m_properties; }
    bool isCumulativeMode() const { return m_cumulativeMode; }
    bool hasStackedClosingLength() const { return m_stackedClosingLength; }
    bool showCenter() const { return m_showCenter; }
    double auxiliaryLineLength() const { return m_auxiliaryLineLength; }
    void labelOptions(bool &showSerialNumber, bool &showDataType, bool &showUnit) const;
    // The shape, its label, an extra label or a control point is selected.
    bool isAnyPartSelected() const;
    // Every shape now highlighted as selected, in no particular order: a
    // scene refreshes the highlights of these and of its selected shapes
    // only.
    static QList<GraphicsItemBase *> highlightedShapes();
    ShapeHost *scene() const { return m_scene; }

    // QGraphicsItem
    int type() const override { return Type; }
    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;
    bool collidesWithPath(const QPainterPath &path, Qt::ItemSelectionMode mode) const override;
    bool collidesWithItem(const QGraphicsItem *other, Qt::ItemSelectionMode mode) const override;

    // Qt's answer to item->collidesWithPath(band, mode) where it is certain
    // without the clip path Qt builds for every item under the picture's
    // clipping background: a rectangular band, an item clipped only by
    // rectangles holding its box, in the shape modes. Empty otherwise, and
    // while an ItemCollision is alive.
    static std::optional<bool> bandCollision(const QGraphicsItem *item, const QPainterPath &band,
                                             Qt::ItemSelectionMode mode);
    // Alive while an item is tested against another item: Qt then tests by
    // the shape alone where both share a clip, which only its own path test
    // knows. Nests; GUI thread only.
    class ItemCollision
    {
    public:
        ItemCollision();
        ~ItemCollision();
        ItemCollision(const ItemCollision &) = delete;
        ItemCollision &operator=(const ItemCollision &) = delete;
    };

signals:
    void positionChanged();
    void selectedChanged(bool selected);
    void valueChanged(double value);
    void textChanged(QString text);
    void pointAdded(int index);
    void pointRemoved(int index);
    void pointMoved(int index, QPointF newPos);
    void signalItemMove();
    void signalDrawChange(QMap<DrawProperty, QVariant> drawMap);

public slots:
    void slotposChanged(QPointF pos);

protected:
    QVariant itemChange(GraphicsItemChange change, const QVariant &value) override;
    // The box of a shape with no outline yet: an empty place at its first
    // point (see EmptyPlace.h).
    QRectF noOutlineBox() const;
    void reportChildPlaces(const QGraphicsItem *item);
    // Deletes the label (markers have none).
    void dropLabel();
    // The kind's reaction to a dragged control point of a finished shape.
    virtual void reactToPointMove(const QPointF &pos);
    // The point whose move slotposChanged is handling.
    GraphicsPoint *movedPoint() const;
    // Runs updateAuxiliaryLines from a paint and has the scene announce the
    // shape only when the label text or the outline really changed, so that
    // a repaint never sets off another one.
    void paintAuxiliaryLines(QPainter *painter);

    // The standard sequence of the kind's drawing settings (kind table of
    // display properties); the calibration kinds' own short sequence.
    void applyKindStyle();
    void applyCalibrationStyle();
    // The own sequences of the annotation and marker kinds: a marker's colour,
    // width and style keys (width key first, style and colour after it); a
    // position or serial-number mark's block of twelve keys from its show key.
    void applyMarkerStyle(DrawProperty widthKey);
    void applyMarkStyle(DrawProperty showKey, int showKind, bool roundWidth);
    // A new extra label that looks like the main label (font, background,
    // border) in the given text colour, parked off the image until the kind
    // anchors it. Null without a main label.
    GraphicsText *createExtraLabel(const QColor &textColour);
    // Kinds with one extra label per segment or distance create the labels
    // that their points call for; the JSON reader runs it after the points.
    virtual void fitExtraLabels() {}
    // What a new control point hangs under (made on first use).
    QGraphicsItem *pointParent();
    // The points' holder is shown while one of the points is: whoever shows
    // or hides points says whether one is left shown.
    void setPointHolderShown(bool shown);

    // The position and serial-number marks: the text as the measurement
    // text and the label's text, the label shown unless the kind's show
    // flag is false; answers whether the label text changed.
    bool showMarkText(int showKind, const QString &text);
    // Their box: 100 x 100 about point 0; empty without a point.
    QRectF markBox() const;

    // The clip to the shape while the fill is transparent (a filled shape is
    // never clipped: its shape is only the stroke), for the kinds that need it.
    void updateOutlineClip();
    // For the kinds with sharp corners: a pen wider than 1 on the screen
    // (or than the lower bound of 1), or a dashed one.
    bool wideCornersNeedClip() const;

    // shapeFromPath of the outline with the line pen, kept while outline and
    // pen stay the same: a shape that clips to its shape is asked for it on
    // every paint.
    QPainterPath cachedShape(const QPainterPath &outline) const;

    // Whether anything the measuring reads (points, position, unit,
    // calibration, scale ratio, decimals and other settings, show flags,
    // label options, number, label texts, the calibration unit and the
    // translations) changed since keepMeasureInputs: a paint of an unchanged
    // shape then skips building and formatting its label lines again.
    // Always true while the formatter's keeping is off.
    bool measureInputsChanged() const;
    // The same, asked by a kind that measures only when it is true: such a
    // kind reports nothing from a paint that finds the inputs as kept, so
    // those paints need not keep its texts and outline to compare (see
    // paintAuxiliaryLines).
    bool measureWanted();

    // The two guide lines across a shape's ends. Most shapes never show
    // them, so their items are made the first time they are shown; until
    // then only their geometry and pen are kept.
    void setGuidesVisible(bool visible);
    void setGuideLines(const QLineF &first, const QLineF &second);
    void setGuidePen(const QPen &pen);
    QLineF guideLine(int n) const;
    QPen guidePen() const;

    // The "Center = " record: the centre in scene coordinates converted into
    // the unit and rounded to the shape's decimals.
    MeasureEntry centreEntry(const QPointF &centre) const;
    // The diagonal centre cross (half size 7 x item scale): painted with the
    // paint pen, end points truncated; or added to a hit outline.
    void drawCross(QPainter *painter, const QPointF &centre) const;
    void addCross(QPainterPath &path, const QPointF &centre) const;

    MeasureTextFormatter *m_formatter = nullptr;
    mutable QPainterPath m_shapeSource;
    mutable QPainterPath m_shapeStroke;
    mutable QPen m_shapePen;

    QList<GraphicsPoint *> m_points;
    // The parent of the points, made with the first (see PointHolderItem).
    PointHolderItem *m_pointHolder = nullptr;
    ShapeHost *m_scene;
    int m_unitIndex;
    int m_pointMoveMode;
    int m_pointShape;
    int m_graphicsId = 0;
    QString m_layerName;
    double m_micronsPerPixel = 0.0;
    QString m_text;
    bool m_stackedClosingLength = false;
    bool m_cumulativeMode = false;
    double m_auxiliaryLineLength = 0.0;
    bool m_showCenter = false;
    GraphicsText *m_label = nullptr;
    QList<GraphicsText *> m_extraLabels;
    QPen m_linePen;
    QPen m_pointPen;
    QBrush m_brush;
    QColor m_fillColor = QColor(0, 0, 0, 0);
    QPointF m_labelOffset;
    QGraphicsLineItem *m_auxLine1 = nullptr;
    QGraphicsLineItem *m_auxLine2 = nullptr;
    bool m_guidesVisible = false;
    QLineF m_guideLines[2];
    QPen m_guidePen;
    bool m_showAuxiliaryLine = false;
    int m_guideLineMode = 0;
    bool m_selectedHighlight = false;
    // Where the scene's selection burst keeps this shape's quiet place.
    int m_quietEntry = -1;
    bool m_movable = true;
    bool m_selectable = true;
    bool m_drawingFinished = false;
    GraphicsPoint *m_movingPoint = nullptr;
    double m_imageScaleFactor = 1.0;
    double m_lineWidth = 1.0;
    double m_textSize = 1.0;
    quint32 m_scaleStamp = 0;
    double m_scaleRatio = 1.0;
    QMap<int, bool> m_showValueFlags;
    QMap<int, QVariant> m_properties;
    QMap<int, QVariant> m_scaledProperties;
    int m_graphicNumber;
    bool m_labelOptions[3] = {true, true, true};
    int m_serialNumber = -1;
    struct MeasureInputs;
    MeasureInputs currentMeasureInputs() const;
    std::shared_ptr<MeasureInputs> m_measuredInputs;
    // Set while buildFromScenePoints runs: labels are not re-measured per point.
    bool m_building = false;
    bool m_measuringDeferred = false;
    // Whether the kind measures only on a change (it asks measureWanted), or
    // measured from a paint that found the inputs as kept (for good).
    enum class Measuring : quint8 { Unknown, OnChange, Always };
    Measuring m_measuring = Measuring::Unknown;
    // While a paint that found the inputs as kept runs the kind's
    // updateAuxiliaryLines: its own question needs no second comparison.
    bool m_inputsSettled = false;
};

// The control point of the scene's shapes (the scale bar excluded) that is
// the only one selected, visible, movable and selectable; null when none,
// when several, or when the scale bar is selected.
GraphicsPoint *selectedShape(ShapeHost *scene);

// The outline of a path widened so that a thin line is easy to hit.
QPainterPath shapeFromPath(const QPainterPath &path, const QPen &pen);

// The export merge scale -1 (fuzzy): keep the on-screen widths and sizes.
bool isNoMergeScale(double mergeScale);
// Equal positions, exact near zero and relative elsewhere.
bool fuzzyPointEqual(const QPointF &a, const QPointF &b);
// The eight handles of the points' bounding box, clockwise from top left.
QList<QPointF> boxHandles(const QList<QPointF> &points);
// Asks for a text in a modal dialog at the cursor; empty when cancelled.
QString askItemText();
void setLineItemColor(QGraphicsLineItem *line, const QColor &color);
void setLineItemWidth(QGraphicsLineItem *line, int width);

// The finish-drawing tip: one label for the whole program.
GraphicsText *finishTipItem(ShapeHost *scene);
// The tip while it is alive, without creating it.
GraphicsText *currentFinishTip();
void showFinishTip(ShapeHost *scene, const QString &text);
void moveFinishTip(const QPointF &scenePos);
// Hides and deletes the tip, if it still exists.
void removeFlashItem();
