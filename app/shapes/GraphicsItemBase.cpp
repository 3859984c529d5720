// The shape base: points, labels, appearance setters and the tip label.
#include "shapes/GraphicsItemBase.h"

#include "calibration/UnitConverter.h"
#include "constants/DrawType.h"
#include "foundation/SettingIni.h"
#include "foundation/TranslationManager.h"
#include "shapes/DrawingTipGuard.h"
#include "shapes/EmptyPlace.h"
#include "shapes/GraphicsItemFactory.h"
#include "shapes/GraphicsPoint.h"
#include "shapes/GraphicsText.h"
#include "shapes/GuideLineItem.h"
#include "shapes/InternedValue.h"
#include "shapes/PointerCursor.h"
#include "shapes/PointHolderItem.h"
#include "shapes/SelectionBurst.h"
#include "shapes/ShapeHost.h"

#include <QCursor>
#include <QFont>
#include <QGraphicsLineItem>
#include <QGraphicsScene>
#include <QInputDialog>
#include <QPainterPathStroker>
#include <QPainter>
#include <QSet>
#include <QStringList>
#include <QStyleOptionGraphicsItem>
#include <QVector>
#include <QtMath>

#include <algorithm>

// Tells whether the factor is -1, the value for "no rescaling", within a relative tolerance of
// 1e-12. A factor of 0 gives false, as the right side is then 0.
bool isNoMergeScale(double mergeScale)
{
    return std::abs(mergeScale + 1) * 1e12 <= std::min(std::abs(mergeScale), 1.0);
}

bool fuzzyPointEqual(const QPointF &a, const QPointF &b)
{
    // qFuzzyCompare is relative and fails next to zero: 0 and 1e-13 would count as different. An
    // absolute limit of 1e-12 is used there, and the relative one for larger coordinates.
    auto eq = [](double x, double y) {
        if (qFuzzyIsNull(x) || qFuzzyIsNull(y))
            return std::abs(x - y) <= 1e-12;
        return qFuzzyCompare(x, y);
    };
    return eq(a.x(), b.x()) && eq(a.y(), b.y());
}

namespace {

QPen defaultPen()
{
    QPen pen(QBrush(Qt::white), 1.0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
    return pen;
}

// The result is opaque whatever the alpha of the colour given: red at half alpha becomes full
// cyan.
QColor invertedColor(const QColor &c)
{
    return QColor(255 - c.red(), 255 - c.green(), 255 - c.blue(), 255);
}

// The scene's settings as a shape keeps them, keyed by number: built once
// and shared (copy on write) by every shape made while the scene's map stays
// the same one. The source is held, so a map still shared with it is
// unchanged. Never destroyed: its values may outlive the application.
struct KeyedProperties
{
    QMap<DrawProperty, QVariant> source;
    QMap<int, QVariant> keyed;
};

QMap<int, QVariant> keyedByNumber(KeyedProperties &cache, const QMap<DrawProperty, QVariant> &source)
{
    // This compares the shared data, not the contents, so it costs the same for any map size. An
    // equal map with data of its own counts as changed and is converted once more, with the same
    // result.
    if (!cache.source.isSharedWith(source)) {
        QMap<int, QVariant> keyed;
        for (auto it = source.cbegin(); it != source.cend(); ++it)
            keyed.insert(static_cast<int>(it.key()), it.value());
        cache.source = source;
        cache.keyed = keyed;
    }
    return cache.keyed;
}

// The shapes highlighted as selected, so that a selection change visits
// them rather than every shape of a scene. Never destroyed: a shape may be
// deleted after static destruction began.
QSet<GraphicsItemBase *> &highlightedSet()
{
    static auto *shapes = new QSet<GraphicsItemBase *>;
    return *shapes;
}

} // namespace

// The item base is given no parent at first, so the shape cannot reach a scene while its label and
// formatter are still missing. typeId() must not be asked here either, as the class of the kind is
// not constructed yet.
GraphicsItemBase::GraphicsItemBase(ShapeHost *scene, int pointMoveMode, int pointShape, QGraphicsItem *parent)
    : QGraphicsItem(nullptr)
    , m_scene(scene)
    , m_unitIndex(scene ? scene->unitIndex() : 1)
    , m_pointMoveMode(pointMoveMode)
    , m_pointShape(pointShape)
    , m_label(new GraphicsText(this))
    , m_linePen(defaultPen())
    , m_pointPen(defaultPen())
    , m_graphicNumber(scene ? scene->graphicCount() + 1 : 1)
{
    // ItemSendsGeometryChanges is what makes Qt report moves to itemChange; without it the shape
    // could be dragged off the image and would not be measured again after a move.
    setFlags(ItemIsMovable | ItemIsSelectable | ItemSendsGeometryChanges | ItemClipsToShape);
    PointerCursor::set(this, Qt::SizeAllCursor);
    m_formatter = new MeasureTextFormatter(this);
    // The label waits out of sight, as the first point leaves it until the
    // kind places it: parked only once in the scene, it would report its
    // empty box at the scene's origin, and a view keeping its picture would
    // draw that corner again for every shape made.
    m_label->parkOutOfSight(m_label->offset() - QPointF(500, 500));
    // Into the scene only now, once made.
    setParentItem(parent);
}

GraphicsItemBase::~GraphicsItemBase()
{
    // The set is shared by all shapes; an entry left behind would hand a deleted shape to the next
    // caller of highlightedShapes.
    highlightedSet().remove(this);
    SelectionBurst::forgetItem(this, &m_quietEntry);
    // The points, labels and formatter are deleted here while the shape's members still exist. The
    // guide lines are left to QGraphicsItem, which deletes the remaining children.
    for (GraphicsPoint *point : qAsConst(m_points)) {
        if (point->scene())
            point->scene()->removeItem(point);
        delete point;
    }
    m_points.clear();
    delete m_label;
    m_label = nullptr;
    qDeleteAll(m_extraLabels);
    m_extraLabels.clear();
    delete m_formatter;
    m_formatter = nullptr;
}

// Stroking a path is dear and shape() is asked often, so the last stroke is kept with the outline
// and pen it was made from. The pen belongs to the comparison because its width, cap and join
// shape the stroke.
QPainterPath GraphicsItemBase::cachedShape(const QPainterPath &outline) const
{
    if (!(outline == m_shapeSource) || m_shapePen != m_linePen) {
        m_shapeSource = outline;
        m_shapePen = m_linePen;
        m_shapeStroke = shapeFromPath(outline, m_linePen);
    }
    return m_shapeStroke;
}

// A record of what a measurement depended on and the texts it left. A new input has to be added in
// four places: here, in the comparison below, in currentMeasureInputs and in measureInputsChanged.
// If the last is forgotten, a change of that input does not lead to a new measuring.
struct GraphicsItemBase::MeasureInputs
{
    QVector<QPointF> points;
    QPointF pos;
    QMap<int, QVariant> properties;
    QMap<int, bool> showFlags;
    int number = 0;
    int unit = 0;
    double micronsPerPixel = 0.0;
    double sceneMicronsPerPixel = 0.0;
    double scaleRatio = 0.0;
    bool options[3] = {true, true, true};
    bool finished = false;
    bool cumulative = false;
    bool stacked = false;
    bool centre = false;
    double auxiliaryLength = 0.0;
    QString calibrationUnit;
    int translations = 0;
    QString text;
    QStringList labelTexts;
    QString measurement;

    bool operator==(const MeasureInputs &o) const
    {
        return number == o.number && unit == o.unit && micronsPerPixel == o.micronsPerPixel
               && sceneMicronsPerPixel == o.sceneMicronsPerPixel && scaleRatio == o.scaleRatio && pos == o.pos
               && options[0] == o.options[0] && options[1] == o.options[1] && options[2] == o.options[2]
               && finished == o.finished && cumulative == o.cumulative && stacked == o.stacked
               && centre == o.centre && auxiliaryLength == o.auxiliaryLength && translations == o.translations
               && points == o.points && properties == o.properties && showFlags == o.showFlags
               && calibrationUnit == o.calibrationUnit && text == o.text && labelTexts == o.labelTexts
               && measurement == o.measurement;
    }
};

GraphicsItemBase::MeasureInputs GraphicsItemBase::currentMeasureInputs() const
{
    MeasureInputs in;
    in.points.reserve(m_points.size());
    for (GraphicsPoint *p : m_points)
        in.points << p->pos();
    in.pos = pos();
    in.properties = m_properties;
    in.showFlags = m_showValueFlags;
    in.number = m_graphicNumber;
    in.unit = m_unitIndex;
    in.micronsPerPixel = m_micronsPerPixel;
    in.sceneMicronsPerPixel = m_scene ? m_scene->micronsPerPixel() : 0.0;
    in.scaleRatio = m_scaleRatio;
    std::copy(std::begin(m_labelOptions), std::end(m_labelOptions), std::begin(in.options));
    in.finished = m_drawingFinished;
    in.cumulative = m_cumulativeMode;
    in.stacked = m_stackedClosingLength;
    in.centre = m_showCenter;
    in.auxiliaryLength = m_auxiliaryLineLength;
    in.calibrationUnit = UnitConverter::instance()->calibrationUnit();
    in.translations = TranslationManager::instance()->generation();
    in.text = m_text;
    // The main label comes first and the extra ones follow in list order; measureInputsChanged
    // walks them in this same order.
    for (GraphicsText *label : allLabels())
        in.labelTexts << label->plainText();
    in.measurement = m_formatter ? m_formatter->text() : QString();
    return in;
}

// Asking is itself the sign that a kind measures on changes only: the first call turns Unknown
// into OnChange, which opens the short way in paintAuxiliaryLines. A kind already set to Always
// stays so.
bool GraphicsItemBase::measureWanted()
{
    if (m_measuring == Measuring::Unknown)
        m_measuring = Measuring::OnChange;
    return measureInputsChanged();
}

bool GraphicsItemBase::measureInputsChanged() const
{
    // Set by paintAuxiliaryLines after it has compared the inputs, so that the kind's own question
    // in the same paint is answered without comparing again.
    if (m_inputsSettled)
        return false;
    // With caching switched off, or before the first record, there is nothing to compare with and
    // the shape is measured.
    if (!MeasureTextFormatter::isCachingEnabled() || !m_measuredInputs)
        return true;
    // Asked on every paint of every shape: compared field by field with the
    // kept record, cheapest first, without building a new one (its points,
    // label list and texts would be allocated for each paint).
    const MeasureInputs &kept = *m_measuredInputs;
    if (kept.number != m_graphicNumber || kept.unit != m_unitIndex || kept.micronsPerPixel != m_micronsPerPixel
        || kept.sceneMicronsPerPixel != (m_scene ? m_scene->micronsPerPixel() : 0.0)
        || kept.scaleRatio != m_scaleRatio || kept.pos != pos() || kept.finished != m_drawingFinished
        || kept.cumulative != m_cumulativeMode || kept.stacked != m_stackedClosingLength
        || kept.centre != m_showCenter || kept.auxiliaryLength != m_auxiliaryLineLength
        || kept.translations != TranslationManager::instance()->generation())
        return true;
    if (!std::equal(std::begin(m_labelOptions), std::end(m_labelOptions), std::begin(kept.options)))
        return true;
    // The sizes must agree before the loop, which reads both lists by the same index.
    if (kept.points.size() != m_points.size())
        return true;
    for (int n = 0; n < m_points.size(); ++n) {
        if (kept.points.at(n) != m_points.at(n)->pos())
            return true;
    }
    if (kept.properties != m_properties || kept.showFlags != m_showValueFlags || kept.text != m_text
        || kept.calibrationUnit != UnitConverter::instance()->calibrationUnit())
        return true;
    const int labels = (m_label ? 1 : 0) + m_extraLabels.size();
    if (kept.labelTexts.size() != labels)
        return true;
    int n = 0;
    // The index moves on only if there is a main label, because the second half of the condition
    // is not evaluated without one. The extra labels then start at entry 1 or at entry 0, as
    // allLabels lists them.
    if (m_label && kept.labelTexts.at(n++) != m_label->plainText())
        return true;
    for (const GraphicsText *label : m_extraLabels) {
        if (kept.labelTexts.at(n++) != label->plainText())
            return true;
    }
    return kept.measurement != (m_formatter ? m_formatter->text() : QString());
}

// Belongs after a measuring, not before it: the record includes the texts of the labels and the
// formatter, and texts written later would count as a change at the next paint.
void GraphicsItemBase::keepMeasureInputs()
{
    m_measuredInputs = std::make_shared<MeasureInputs>(currentMeasureInputs());
}

// The centre is given in shape coordinates but reported in scene coordinates, converted to the
// unit of the shape. The scene's microns per pixel come first; the shape's own serve only when it
// has no scene.
MeasureEntry GraphicsItemBase::centreEntry(const QPointF &centre) const
{
    const QPointF inScene = mapToScene(centre);
    const int p = valuePrecision();
    UnitConverter *units = UnitConverter::instance();
    const double mpp = m_scene ? m_scene->micronsPerPixel() : m_micronsPerPixel;
    auto convert = [&](double v) {
        const double c = units->fromPixels(v, m_unitIndex, 1.0, mpp, false, m_scaleRatio);
        // Rounds by way of text, so the entry holds just the digits that are shown: with a
        // precision of 2, 1.23456 becomes 1.23.
        return QString::number(c, 'f', p).toDouble();
    };
    MeasureEntry entry;
    entry.format = QStringLiteral("Center = ");
    entry.center = QPointF(convert(inScene.x()), convert(inScene.y()));
    entry.hasCenter = true;
    return entry;
}

void GraphicsItemBase::drawCross(QPainter *painter, const QPointF &c) const
{
    const double d = 7 * itemScale();
    painter->setPen(paintPen());
    // The ends are cut to whole coordinates: at a scale of 1, a centre at x = 10.6 is drawn from 3
    // to 17. The arms reach 7 units to each side, and itemScale() enlarges or shrinks them with
    // the view.
    painter->drawLine(QLine(int(c.x() - d), int(c.y() - d), int(c.x() + d), int(c.y() + d)));
    painter->drawLine(QLine(int(c.x() - d), int(c.y() + d), int(c.x() + d), int(c.y() - d)));
}

// The same cross as drawCross makes, but as part of a path and without cutting to whole numbers.
// Both use the length 7 and have to change together.
void GraphicsItemBase::addCross(QPainterPath &path, const QPointF &c) const
{
    const double d = 7 * itemScale();
    path.moveTo(c.x() - d, c.y() - d);
    path.lineTo(c.x() + d, c.y() + d);
    path.moveTo(c.x() - d, c.y() + d);
    path.lineTo(c.x() + d, c.y() - d);
}

void GraphicsItemBase::setGuidesVisible(bool visible)
{
    // Stored before guideItem is called, which gives new guide lines this visibility. Hiding
    // creates nothing, so a shape that never shows guides has no items for them.
    m_guidesVisible = visible;
    if (visible)
        guideItem(0);
    for (QGraphicsLineItem *line : {m_auxLine1, m_auxLine2}) {
        if (line)
            line->setVisible(visible);
    }
}

void GraphicsItemBase::setGuideLines(const QLineF &first, const QLineF &second)
{
    // Kept in the members as well, because the guide items may not exist yet; guideItem starts
    // them from these values. Both items are made together, so testing the first is enough.
    m_guideLines[0] = first;
    m_guideLines[1] = second;
    if (m_auxLine1) {
        m_auxLine1->setLine(first);
        m_auxLine2->setLine(second);
    }
}

void GraphicsItemBase::setGuidePen(const QPen &pen)
{
    m_guidePen = pen;
    for (QGraphicsLineItem *line : {m_auxLine1, m_auxLine2}) {
        if (line)
            line->setPen(pen);
    }
}

QLineF GraphicsItemBase::guideLine(int n) const
{
    QGraphicsLineItem *line = n == 0 ? m_auxLine1 : m_auxLine2;
    // Once the items exist they are the ones to ask, as a line or pen may have been set on the
    // item itself; the members only serve the time before.
    return line ? line->line() : m_guideLines[n == 0 ? 0 : 1];
}

QPen GraphicsItemBase::guidePen() const
{
    return m_auxLine1 ? m_auxLine1->pen() : m_guidePen;
}

QGraphicsLineItem *GraphicsItemBase::guideItem(int n)
{
    if (!m_auxLine1) {
        // Set up before they join the shape (see GuideLineItem.h).
        m_auxLine1 = new GuideLineItem(m_guideLines[0]);
        m_auxLine2 = new GuideLineItem(m_guideLines[1]);
        for (QGraphicsLineItem *line : {m_auxLine1, m_auxLine2}) {
            line->setVisible(m_guidesVisible);
            line->setPen(m_guidePen);
            line->setParentItem(this);
        }
        // Stacked as when they were made with the shape, right after the
        // label: before every later child of the same height.
        QGraphicsItem *laterSibling = nullptr;
        // Qt returns the children in stacking order, so the first match is the lowest of its
        // height, and going before it means going before all the others of that height. Placing
        // the first guide and then the second keeps them in that order.
        for (QGraphicsItem *child : childItems()) {
            if (child != m_label && child != m_auxLine1 && child != m_auxLine2
                && child->zValue() == m_auxLine1->zValue()) {
                laterSibling = child;
                break;
            }
        }
        if (laterSibling) {
            m_auxLine1->stackBefore(laterSibling);
            m_auxLine2->stackBefore(laterSibling);
        }
    }
    return n == 0 ? m_auxLine1 : m_auxLine2;
}

// Thousands of shapes share a few pens and fill colours. The inverted pen
// made last is handed out again while it inverts the same pen (and the fill
// brush likewise, see madeOfColour): nothing is made at every paint, and a
// painter set to the very pen or brush it holds sees so at once.
QPen GraphicsItemBase::paintPen() const
{
    if (!m_selectedHighlight)
        return m_linePen;
    struct Inverted
    {
        QPen from;
        QPen pen;
        // Needed because a fresh record holds a default pen: a line pen equal to that would match
        // it and be returned without being inverted.
        bool made = false;
    };
    // One record for each thread, so that painting in two threads at once cannot mix up their
    // pens.
    thread_local Inverted last;
    if (!last.made || !(last.from == m_linePen)) {
        last.from = m_linePen;
        last.pen = m_linePen;
        last.pen.setColor(invertedColor(m_linePen.color()));
        last.made = true;
    }
    return last.pen;
}

QBrush GraphicsItemBase::fillBrush() const
{
    return madeOfColour<QBrush>(m_fillColor);
}

bool GraphicsItemBase::isComplete() const
{
    // A negative count stands for a kind without a fixed number of points: it is never complete,
    // and addPoint goes on accepting points.
    const int count = shapeKindCompleteAt(typeId());
    return count >= 0 && pointCount() >= count;
}

QString GraphicsItemBase::typeName() const
{
    const QString name = shapeKindName(typeId());
    return name.isEmpty() ? QStringLiteral("graphicsBase") : name;
}

// Called by addPoint after the first points have been created, so that setters which loop over the
// points reach them. Later points take pen, shape and size from createPoint instead.
void GraphicsItemBase::initFromScene()
{
    if (m_scene) {
        // Two caches, one for each source map. With a single one the two calls would replace each
        // other's entry, and both maps would be converted again for each new shape.
        static auto *scaledCache = new KeyedProperties;
        static auto *storedCache = new KeyedProperties;
        m_scaledProperties = keyedByNumber(*scaledCache, m_scene->scaledDrawProperties());
        m_properties = keyedByNumber(*storedCache, m_scene->drawProperties());
    }
    // The constructor cannot ask the kind; the first point is the first
    // moment the shape draws anything.
    updateOutlineClip();
    if (!m_label) {
        applyProperties();
        return;
    }
    // Out of sight until the kind places the label.
    if (!m_label->isSelected())
        m_label->parkOutOfSight(m_label->offset() - QPointF(500, 500));
    m_label->setFontFamily(m_properties.value(static_cast<int>(DrawProperty::OtherSetFontFamily)).toString());
    m_label->setBorderWidth(itemScale());
    m_label->update();
    applyProperties();
}

bool GraphicsItemBase::setMeasureTexts(const QList<MeasureEntry> &entries, GraphicsText *label)
{
    // A shape being opened gets its texts from its one finished measuring.
    if (!m_formatter || !label || m_measuringDeferred)
        return false;
    QString text;
    m_formatter->formatEntries(entries, text);
    const bool hideWhileDrawing =
        m_properties.value(static_cast<int>(DrawProperty::OtherSetHideTextOnDrawing), false).toBool();
    // The setting can hide a label only while the shape is being drawn; once it is finished the
    // text is shown in either case.
    label->setVisible(m_drawingFinished || !hideWhileDrawing);
    return label->updateText(text);
}

bool GraphicsItemBase::setMeasureText(const MeasureEntry &entry, GraphicsText *label)
{
    // A shape being opened gets its texts from its one finished measuring.
    if (!m_formatter || !label || m_measuringDeferred)
        return false;
    QString text;
    m_formatter->formatEntry(entry, text);
    const bool hideWhileDrawing =
        m_properties.value(static_cast<int>(DrawProperty::OtherSetHideTextOnDrawing), false).toBool();
    label->setVisible(m_drawingFinished || !hideWhileDrawing);
    return label->updateText(text);
}

// Gives nothing for a shape whose label was dropped, even though its formatter still exists.
QString GraphicsItemBase::measurementText() const
{
    return m_label && m_formatter ? m_formatter->text() : QString();
}

QList<MeasuredValue> GraphicsItemBase::measuredValues() const
{
    return m_label && m_formatter ? m_formatter->values() : QList<MeasuredValue>();
}

int GraphicsItemBase::valuePrecision() const
{
    return m_properties.value(static_cast<int>(DrawProperty::OtherSetFloatNum), 2).toInt();
}

// Only the three plain line kinds have markers to refresh. All points are visited and not just the
// new one, since adding a point changes which one is the last.
void GraphicsItemBase::updateEndMarkers()
{
    const int kind = typeId();
    if (kind != DrawLine && kind != DrawHLine && kind != DrawVLine)
        return;
    for (GraphicsPoint *p : qAsConst(m_points))
        p->updateMarker();
}

// The position is not used: measuring reads the points themselves, which have already moved.
void GraphicsItemBase::reactToPointMove(const QPointF &)
{
    updateGeometry();
}

void GraphicsItemBase::paintAuxiliaryLines(QPainter *painter)
{
    // Most paints of a kind that measures only on a change find its inputs
    // as kept: nothing is measured, so the texts and the outline (a path
    // built anew for some kinds) are not kept to compare.
    if (m_measuring == Measuring::OnChange && !measureInputsChanged()) {
        // Set only around this one call. If it stayed on, later changes would not be noticed and
        // the old values would remain on the shape.
        m_inputsSettled = true;
        const bool reported = updateAuxiliaryLines(painter);
        m_inputsSettled = false;
        if (!reported)
            return;
        // A kind that measured all the same (one that asks and then measures
        // on): with nothing kept to compare, the shape is announced, and its
        // paints keep their texts and outline from now on.
        m_measuring = Measuring::Always;
        if (m_scene)
            m_scene->notifyItemUpdate(this);
        return;
    }
    // The measurement text counts too: the segmented and multi-line kinds
    // keep their summary there and not in the main label.
    const QString labelBefore = m_label ? m_label->plainText() : QString();
    const QString textBefore = m_label ? m_formatter->text() : QString();
    // The outline is taken before and after, because measuring during a paint may change it. The
    // scene is told only about a real difference, so that repeated paints of an unchanged shape do
    // not each send a report.
    const QPainterPath outline = buildPath();
    const bool reported = updateAuxiliaryLines(painter);
    if (!reported || !m_scene)
        return;
    const bool textChanged =
        m_label && (m_label->plainText() != labelBefore || m_formatter->text() != textBefore);
    if (textChanged || buildPath() != outline)
        m_scene->notifyItemUpdate(this);
}

double GraphicsItemBase::itemScale() const
{
    return m_scene ? m_scene->itemScale() : 1.0;
}

// For a kind that has no main label. From here on m_label is null, and code that uses it must
// check for that; the extra labels are not affected.
void GraphicsItemBase::dropLabel()
{
    delete m_label;
    m_label = nullptr;
}

bool GraphicsItemBase::hasParkedLabel() const
{
    // A kind that shows its values in labels of its own leaves its main
    // label empty and parked for good.
    const auto waits = [](const GraphicsText *label) { return label->isParked() && !label->plainText().isEmpty(); };
    if (m_label && waits(m_label))
        return true;
    return std::any_of(m_extraLabels.cbegin(), m_extraLabels.cend(), waits);
}

QList<GraphicsText *> GraphicsItemBase::allLabels() const
{
    QList<GraphicsText *> labels;
    if (m_label)
        labels << m_label;
    labels << m_extraLabels;
    return labels;
}

// Adds what one click adds. Later calls create one point; the first creates two, so the shape has
// a loose end to follow the pointer. Calls on a complete shape are ignored.
void GraphicsItemBase::addPoint(const QPointF &scenePos, double micronsPerPixel)
{
    if (isComplete())
        return;
    const QPointF local = mapFromScene(scenePos);
    if (m_points.size() >= 2) {
        createPoint(local);
    } else {
        int created = 0;
        // Both points start at the same place, and hasDistinctPoints stays false until the second
        // is moved away. A kind that is complete with one point leaves the loop after the first.
        while (!isComplete() && created < 2) {
            createPoint(local);
            ++created;
        }
        // A shape built from a document's points is not being drawn: no tip
        // (a file of outlines made and threw away one label per outline).
        if (isFinishTipPending() && !m_building) {
            showFinishTip(m_scene, QString());
            moveFinishTip(scenePos);
        }
        initFromScene();
    }
    // The two scales must be set before the label is updated below, because that call measures the
    // shape with them.
    m_micronsPerPixel = micronsPerPixel;
    if (m_scene)
        m_scaleRatio = m_scene->scaleRatio();
    update();
    updateLabelPosition();
}

// The index counts from 1 here, so 1 is the first point and 0 is rejected. setPointScenePos does
// the same job with an index from 0.
void GraphicsItemBase::setPointPos(int index, const QPointF &scenePos)
{
    if (index < 1 || index > m_points.size())
        return;
    m_points.at(index - 1)->setPos(mapFromScene(scenePos));
    updateGeometry();
}

void GraphicsItemBase::setText(const QString &text)
{
    m_text = text;
    if (m_label)
        m_label->setPlainText(text);
    emit textChanged(text);
}

// Compares each pair and not just neighbours, so a line that ends on its own first point is not
// distinct. Fewer than two points give false.
bool GraphicsItemBase::hasDistinctPoints() const
{
    if (m_points.size() < 2)
        return false;
    for (int i = 0; i < m_points.size(); ++i) {
        for (int j = i + 1; j < m_points.size(); ++j) {
            if (fuzzyPointEqual(m_points.at(i)->pos(), m_points.at(j)->pos()))
                return false;
        }
    }
    return true;
}

void GraphicsItemBase::setUnitIndex(int unitIndex)
{
    if (unitIndex == m_unitIndex)
        return;
    m_unitIndex = unitIndex;
    updateLabelPosition();
}

GraphicsPoint *GraphicsItemBase::createPoint(const QPointF &pos)
{
    const int kind = typeId();
    // The freehand kinds get smaller handles, 5 against 7. setItemScale repeats these two numbers
    // and has to agree with them, or the handles would change size at the next zoom.
    const double halfSize = itemScale() * ((kind == DrawAnyLine || kind == DrawMarkAnyLine) ? 5.0 : 7.0);
    auto *point = new GraphicsPoint(pos, m_scene, m_pointMoveMode, m_pointShape, halfSize, pointParent());
    point->setPen(m_pointPen);
    point->setZValue(100);
    m_points.append(point);
    // A new point is shown.
    if (showPoints())
        updatePointsAppearance(m_selectedHighlight);
    else
        setPointHolderShown(true);
    updateEndMarkers();
    // Sent after the point is in the list, so a receiver can look it up by the index, which counts
    // from 0.
    emit pointAdded(m_points.size() - 1);
    return point;
}

// Measures and places first and emits last, so that receivers of positionChanged find the new
// values already in place.
void GraphicsItemBase::updateGeometry()
{
    updateMeasure();
    updateLabelPosition();
    update();
    emit positionChanged();
}

void GraphicsItemBase::updateLabelPosition()
{
    // While a stored shape is built, labels wait for its one measuring.
    if (!m_label || m_building)
        return;
    // A null position means the label has not been placed yet. It then goes to the mean of the
    // points plus its offset: (0,0) and (10,20) give (5,10). A label already moved keeps its
    // place, since this test fails for it.
    if (!m_points.isEmpty() && m_label->pos().isNull()) {
        QPointF centroid;
        for (GraphicsPoint *p : qAsConst(m_points))
            centroid += p->pos();
        centroid /= m_points.size();
        m_label->setPos(centroid + m_labelOffset);
    }
    // While measuring is deferred the position is still given, but the text waits for the one
    // measuring that the caller makes at the end.
    if (!m_measuringDeferred)
        updateMeasure();
}

void GraphicsItemBase::setShapeVisible(bool visible, bool reportMoves)
{
    setVisible(visible);
    for (GraphicsPoint *p : qAsConst(m_points))
        p->setEmitsPosChanged(reportMoves);
}

void GraphicsItemBase::setLineColor(const QVariant &color)
{
    if (!color.isValid() || !color.canConvert<QColor>())
        return;
    m_linePen.setColor(color.value<QColor>());
    // Equal pens are exchanged for one shared pen, so that comparing them and setting them on a
    // painter stays cheap over many shapes.
    m_linePen = interned(m_linePen);
    update();
}

void GraphicsItemBase::setShowValue(int kind, bool show)
{
    m_showValueFlags[kind] = show;
    updateLabelPosition();
}

// Paints the shape once for an export, with export widths and colours put into its members for
// that time. They are written directly and not through the setters, which would ask for repaints.
// Everything changed is put back at the end, so a return added in between would leave the shape
// altered on screen.
void GraphicsItemBase::renderTo(QPainter *painter)
{
    if (!painter || !painter->isActive())
        return;
    painter->save();
    // Combined with the transform the painter already has, so that a scale or offset set by the
    // caller stays in force.
    painter->setTransform(sceneTransform(), true);
    painter->setRenderHint(QPainter::Antialiasing, true);
    SettingIni *store = SettingIni::instance();
    // The default for a setting that is not stored: -1 means that screen widths and sizes are used
    // as they are.
    QVariant merge(-1.0);
    store->getSnapProperty(SnapProperty::MergeScale, merge);
    const double f = merge.toDouble();
    QVariant guideSetting(false);
    store->getDrawProperty(DrawProperty::GeneralMergePaintGuide, guideSetting);
    const bool guides = guideSetting.toBool();
    const bool rescale = !isNoMergeScale(f);

    // Export widths and sizes for this paint only; a selected shape is
    // exported in its own colours.
    const double screenWidth = m_linePen.widthF();
    const bool highlighted = m_selectedHighlight;
    const QFont screenFont = m_label ? m_label->font() : QFont();
    m_selectedHighlight = false;
    if (rescale) {
        // Starts from the unscaled width and not from the pen, whose width follows the zoom: a
        // factor of 2 and a width of 1.5 give 3 at any zoom.
        m_linePen.setWidthF(f * m_lineWidth);
        // The size is cut to a whole number; if that leaves 0 the label keeps its font, as a font
        // needs a positive pixel size.
        const int pixelSize = int(f * m_textSize);
        if (m_label && pixelSize > 0) {
            QFont font = m_label->font();
            font.setPixelSize(pixelSize);
            m_label->setFont(font);
        }
    }

    const QStyleOptionGraphicsItem option;
    paint(painter, &option, nullptr);
    // Mode 2 shows the guides at all times, so they belong to the export. Those of mode 1 appear
    // only on a selected shape and are left out.
    if (guides && m_showAuxiliaryLine && m_guideLineMode == 2) {
        // The guide items sit at the shape's origin: their lines are in
        // shape coordinates.
        for (int n = 0; n < 2; ++n) {
            const QLineF line = guideLine(n);
            // A guide that was never set has no length, and a pen with square caps would still
            // draw a dot for it.
            if (line.length() <= 1e-12)
                continue;
            QPen pen = guidePen();
            if (rescale)
                pen.setWidthF(f * m_lineWidth);
            painter->setPen(pen);
            painter->drawLine(line);
        }
    }

    m_linePen.setWidthF(screenWidth);
    m_selectedHighlight = highlighted;
    if (m_label && m_label->font() != screenFont)
        m_label->setFont(screenFont);
    painter->restore();
}

QString GraphicsItemBase::valueText(int kind) const
{
    if (!m_label || !m_formatter)
        return QString();
    QString out;
    m_formatter->valueText(kind, out);
    return out;
}

void GraphicsItemBase::setItemScale(double s)
{
    // The least width a pen may shrink to: a width of 1.5 at a scale of 0.5 would be 0.75 and is
    // raised to 1.
    const double bound = typeId() == DrawSerialNumber ? 3.0 : 1.0;
    // Passed as already scaled, because storing it as the base width would make each zoom step
    // scale the result of the step before.
    setLineWidth(std::max(bound, s * m_lineWidth), false);
    // Rounded as a QVariant holding the double converts it, without one.
    setTextSize(int(qRound64(s * m_textSize)));
    const int kind = typeId();
    setPointSize(s * ((kind == DrawAnyLine || kind == DrawMarkAnyLine) ? 5.0 : 7.0));
    // The border width repaints the label.
    if (m_label && !m_label->plainText().isEmpty())
        m_label->setBorderWidth(s);
}

void GraphicsItemBase::setLineWidth(const QVariant &width, bool scale)
{
    if (!width.isValid())
        return;
    double w = width.toDouble();
    if (scale) {
        // With scale set, the width is the chosen one: it is kept as the base from which
        // setItemScale computes, and only the pens get the scaled value.
        m_lineWidth = w;
        w = itemScale() * w;
    }
    // Zooming in keeps thin pens at their least width at every step: with
    // every pen already at it (the handles' follow the handle pen) nothing
    // changes, and reaching every handle of every shape at each step was a
    // third of re-scaling a scene of thousands.
    if (w == m_linePen.widthF() && w == m_pointPen.widthF() && m_guidePen == m_linePen) {
        updateOutlineClip();
        return;
    }
    // Every shape of a kind takes the same width at a zoom step: they share
    // their pens again (see interned), as a painter then sees at once.
    m_linePen.setWidthF(w);
    m_linePen = interned(m_linePen);
    updateOutlineClip();
    m_pointPen.setWidthF(w);
    m_pointPen = interned(m_pointPen);
    setGuidePen(m_linePen);
    for (GraphicsPoint *p : qAsConst(m_points)) {
        // Each point starts from its own pen and only the width is replaced, since a highlighted
        // point has an inverted colour that has to survive.
        QPen pen = p->pen();
        pen.setWidthF(w);
        p->setPen(interned(pen));
    }
    update();
}

void GraphicsItemBase::setLineStyle(const QVariant &style)
{
    if (!style.isValid())
        return;
    m_linePen.setStyle(static_cast<Qt::PenStyle>(style.toInt()));
    // Style, width and fill decide whether the shape is clipped, so each setter that changes one
    // of them has to call this.
    updateOutlineClip();
    update();
}

void GraphicsItemBase::setFillColor(const QVariant &color)
{
    if (!color.isValid())
        return;
    const QColor c = color.value<QColor>();
    if (!c.isValid())
        return;
    m_fillColor = c;
    updateOutlineClip();
    update();
}

bool GraphicsItemBase::needsOutlineClip() const
{
    return m_linePen.style() != Qt::SolidLine;
}

bool GraphicsItemBase::wideCornersNeedClip() const
{
    // The base rule is called by its full name: a kind whose own needsOutlineClip returns this
    // function would otherwise call itself without end.
    return GraphicsItemBase::needsOutlineClip() || m_linePen.widthF() > std::max(1.0, itemScale());
}

void GraphicsItemBase::updateOutlineClip()
{
    // A fill that is not fully transparent turns the clip off. The clip is shape(), and where that
    // is just a band along the outline it would cut the fill away.
    setFlag(ItemClipsToShape, m_fillColor.alpha() <= 0 && needsOutlineClip());
}

void GraphicsItemBase::setPointColor(const QVariant &color)
{
    if (!color.isValid())
        return;
    const QColor c = color.value<QColor>();
    if (!c.isValid())
        return;
    m_pointPen.setColor(c);
    m_pointPen = interned(m_pointPen);
    for (GraphicsPoint *p : qAsConst(m_points))
        p->setColor(c);
    update();
}

// Changes the handles only, and lasts until setLineWidth next gives them the width of the line
// again.
void GraphicsItemBase::setPointLineWidth(const QVariant &width)
{
    if (!width.isValid())
        return;
    m_pointPen.setWidthF(width.toDouble());
    for (GraphicsPoint *p : qAsConst(m_points)) {
        QPen pen = p->pen();
        pen.setWidthF(width.toDouble());
        p->setPen(pen);
    }
    update();
}

void GraphicsItemBase::setPointShape(int shape)
{
    // Kept for points made later; the loop reaches only those that exist.
    m_pointShape = shape;
    for (GraphicsPoint *p : qAsConst(m_points))
        p->setPointShape(shape);
}

void GraphicsItemBase::setPointSize(double size)
{
    for (GraphicsPoint *p : qAsConst(m_points))
        p->setHalfSize(size);
}

void GraphicsItemBase::setTextColor(const QVariant &color)
{
    if (!color.isValid() || !color.canConvert<QColor>())
        return;
    for (GraphicsText *label : allLabels())
        label->setTextColor(color.value<QColor>());
}

namespace {

// A label lays its text out afresh on every new font, even an equal one:
// zooming sets the size of every label again and again.
void setLabelFont(GraphicsText *label, const QFont &font)
{
    // Equality of fonts leaves out the resolve mask, which records the attributes set explicitly.
    // Two equal fonts with different masks can inherit differently, so the mask is compared too.
    if (label->font() != font || label->font().resolve() != font.resolve())
        label->setFont(font);
}

void copyLabelFont(GraphicsText *label, const QList<GraphicsText *> &extra)
{
    for (GraphicsText *t : extra)
        setLabelFont(t, label->font());
}

// `font` at `pixelSize`. A zoom step gives every label of a scene the same
// size: the font made for the label before is handed out again, so that
// the labels share one font instead of each making its own (and equal
// shared fonts compare at once, here and where their layouts are looked
// up). GUI thread only, as the labels are; never destroyed, as a font
// must not outlive the application.
QFont sizedFont(const QFont &font, int pixelSize)
{
    struct Made
    {
        QFont from;
        QFont to;
        int size = -1;
    };
    static Made *last = new Made;
    // Both the font and its mask have to match, for the same reason as in setLabelFont. The
    // starting size of -1 matches no request, as setTextSize lets only positive sizes through.
    if (last->size == pixelSize && font == last->from && font.resolve() == last->from.resolve())
        return last->to;
    QFont sized = font;
    sized.setPixelSize(pixelSize);
    last->from = font;
    last->to = sized;
    last->size = pixelSize;
    return sized;
}

} // namespace

void GraphicsItemBase::setTextSize(const QVariant &size)
{
    // A size of 0 or less is no font size: the label keeps its own.
    if (!m_label || !size.isValid() || size.toInt() <= 0)
        return;
    // The extra labels take the whole font of the main one afterwards, family and weight included,
    // not just the size. A shape without a main label is left unchanged.
    setLabelFont(m_label, sizedFont(m_label->font(), size.toInt()));
    copyLabelFont(m_label, m_extraLabels);
}

void GraphicsItemBase::setTextBold(const QVariant &on)
{
    if (!m_label || !on.isValid())
        return;
    QFont f = m_label->font();
    // These are the values of QFont::Bold and QFont::Normal on the weight scale of Qt 5.
    f.setWeight(on.toBool() ? 75 : 50);
    m_label->setFont(f);
    copyLabelFont(m_label, m_extraLabels);
}

void GraphicsItemBase::setTextItalic(const QVariant &on)
{
    if (!m_label || !on.isValid())
        return;
    QFont f = m_label->font();
    f.setItalic(on.toBool());
    m_label->setFont(f);
    copyLabelFont(m_label, m_extraLabels);
}

void GraphicsItemBase::setTextUnderline(const QVariant &on)
{
    if (!m_label || !on.isValid())
        return;
    QFont f = m_label->font();
    f.setUnderline(on.toBool());
    m_label->setFont(f);
    copyLabelFont(m_label, m_extraLabels);
}

// Works on all labels directly, so it also serves a shape that has extra labels but no main one,
// unlike the single attribute setters above.
void GraphicsItemBase::setTextFont(const QVariant &font)
{
    if (!font.isValid() || !font.canConvert<QFont>())
        return;
    for (GraphicsText *label : allLabels())
        label->setFont(font.value<QFont>());
}

void GraphicsItemBase::setTextFontFamily(const QVariant &family)
{
    if (!family.isValid() || !family.canConvert<QString>())
        return;
    for (GraphicsText *label : allLabels())
        label->setFontFamily(family.toString());
}

void GraphicsItemBase::setTextBackgroundVisible(const QVariant &on)
{
    if (!m_label || !on.isValid())
        return;
    for (GraphicsText *label : allLabels())
        label->setBackgroundVisible(on.toBool());
}

void GraphicsItemBase::setTextBackgroundColor(const QVariant &color)
{
    if (!m_label || !color.isValid())
        return;
    const QColor c = color.value<QColor>();
    if (!c.isValid())
        return;
    for (GraphicsText *label : allLabels())
        label->setBackgroundColor(c);
}

void GraphicsItemBase::setTextBorderVisible(const QVariant &on)
{
    if (!m_label || !on.isValid())
        return;
    for (GraphicsText *label : allLabels())
        label->setBorderVisible(on.toBool());
}

void GraphicsItemBase::setTextBorderStyle(const QVariant &style)
{
    if (!m_label || !style.isValid())
        return;
    bool ok = false;
    int value = style.toInt(&ok);
    if (!ok)
        value = 0;
    for (GraphicsText *label : allLabels())
        label->setBorderStyle(value);
}

void GraphicsItemBase::setShowAuxiliaryLine(bool on)
{
    m_showAuxiliaryLine = on;
    // Mode 2 shows the guides at all times, mode 1 only while the shape is highlighted, and any
    // other mode not at all.
    setGuidesVisible(on && (m_guideLineMode == 2 || (m_guideLineMode == 1 && m_selectedHighlight)));
}

void GraphicsItemBase::setPaintGuideLineMode(int mode)
{
    m_guideLineMode = mode;
    setGuidesVisible(m_showAuxiliaryLine && (mode == 2 || (mode == 1 && m_selectedHighlight)));
}

void GraphicsItemBase::setAuxiliaryLineLength(double length)
{
    m_auxiliaryLineLength = length;
    updateGeometry();
}

void GraphicsItemBase::setStackedClosingLength(bool on)
{
    m_stackedClosingLength = on;
    // Has to come before the measuring: the scene needs the old bounds to clear the area the shape
    // covered, and measuring may change them.
    prepareGeometryChange();
    updateMeasure();
    update();
}

void GraphicsItemBase::setCumulativeMode(bool on)
{
    m_cumulativeMode = on;
    prepareGeometryChange();
    updateMeasure();
    update();
}

// Only stored, without a repaint. The value is one of the measuring inputs, so the next paint
// notices the change and measures again.
void GraphicsItemBase::setShowCenter(bool on)
{
    m_showCenter = on;
}

void GraphicsItemBase::setSelectedHighlight(bool on)
{
    // Without this return each repeated call would be noted as a change of look and repaint the
    // shape with its points and labels.
    if (on == m_selectedHighlight)
        return;
    m_selectedHighlight = on;
    SelectionBurst::noteLookChange(this);
    // The set and the flag have to change together, because highlightedShapes reads only the set.
    if (on)
        highlightedSet().insert(this);
    else
        highlightedSet().remove(this);
    setGuidesVisible(m_guideLineMode == 2 || (m_guideLineMode == 1 && on));
    updatePointsAppearance(on);
    for (GraphicsText *label : allLabels())
        label->setHighlighted(on);
    update();
}

void GraphicsItemBase::updatePointsAppearance(bool highlighted)
{
    // The loop runs over a shared copy, so a change of m_points during the calls cannot disturb
    // it.
    const QList<GraphicsPoint *> copy = m_points;
    bool anyShown = false;
    for (GraphicsPoint *p : copy) {
        QColor colour = m_pointPen.color();
        // A marked point of a highlighted shape is shown even if points are switched off, in the
        // inverted colour. The others follow the general setting and get the plain colour back.
        if (highlighted && p->isMarked()) {
            p->setVisible(true);
            p->setZValue(999);
            colour = invertedColor(colour);
            anyShown = true;
        } else {
            p->setVisible(showPoints());
            if (showPoints())
                p->setZValue(999);
            anyShown = anyShown || showPoints();
        }
        p->setColor(colour);
    }
    // The points are children of the holder and can be seen only while it is visible. With no
    // point shown the holder is hidden too, which takes them all out at once.
    setPointHolderShown(anyShown);
}

QGraphicsItem *GraphicsItemBase::pointParent()
{
    if (!m_pointHolder)
        m_pointHolder = new PointHolderItem(this);
    return m_pointHolder;
}

void GraphicsItemBase::setPointHolderShown(bool shown)
{
    if (m_pointHolder)
        m_pointHolder->setVisible(shown);
}

void GraphicsItemBase::setPointsMarked(bool on)
{
    for (GraphicsPoint *p : qAsConst(m_points))
        p->setMarked(on);
}

void GraphicsItemBase::setMicronsPerPixel(double micronsPerPixel)
{
    m_micronsPerPixel = micronsPerPixel;
    updateLabelPosition();
}

void GraphicsItemBase::setScaleRatio(double ratio)
{
    m_scaleRatio = ratio;
    update();
}

void GraphicsItemBase::setImageScaleFactor(double factor)
{
    if (qFuzzyCompare(factor, m_imageScaleFactor))
        return;
    m_imageScaleFactor = factor;
    for (int i = 0; i < m_points.size(); ++i) {
        GraphicsPoint *p = m_points.at(i);
        const bool last = i == m_points.size() - 1;
        const bool blocked = p->signalsBlocked();
        // Signals are blocked on all points but the last, so that the change is announced once,
        // when every point is in place. With four points, 0 to 2 are quiet and 3 signals. The
        // earlier state is put back afterwards, as the caller may have blocked them too.
        p->blockSignals(!last);
        // Scaled in scene coordinates and then mapped back: the shape's own position is not
        // scaled, so scaling local coordinates would miss its share.
        const QPointF scaled = p->scenePos() * factor;
        p->placeAt(mapFromScene(scaled));
        p->blockSignals(blocked);
    }
    if (m_label) {
        // All three are scaled together, since a label placed later from an unscaled offset or
        // last position would jump away from its shape.
        m_label->setLastPos(m_label->lastPos() * factor);
        m_label->setOffset(m_label->offset() * factor);
        m_label->setPos(m_label->pos() * factor);
    }
    updateGeometry();
    update();
}

void GraphicsItemBase::remeasure()
{
    prepareGeometryChange();
    updateMeasure();
    update();
}

// Replaces the stored settings but not the scaled ones, and applies none of them to pens or
// labels. The measured text follows at the next paint, because the map is among the measuring
// inputs.
void GraphicsItemBase::setProperties(const QMap<int, QVariant> &properties)
{
    m_properties = properties;
    update();
}

void GraphicsItemBase::setLabelOptions(bool showSerialNumber, bool showDataType, bool showUnit)
{
    m_labelOptions[0] = showSerialNumber;
    m_labelOptions[1] = showDataType;
    m_labelOptions[2] = showUnit;
}

void GraphicsItemBase::labelOptions(bool &showSerialNumber, bool &showDataType, bool &showUnit) const
{
    showSerialNumber = m_labelOptions[0];
    showDataType = m_labelOptions[1];
    showUnit = m_labelOptions[2];
}

void GraphicsItemBase::setMovable(bool movable)
{
    m_movable = movable;
    setFlag(ItemIsMovable, movable);
    for (GraphicsPoint *p : qAsConst(m_points))
        p->setFlag(ItemIsMovable, movable);
    if (m_label)
        m_label->setFlag(ItemIsMovable, movable);
}

void GraphicsItemBase::setSelectable(bool selectable)
{
    m_selectable = selectable;
    const Qt::CursorShape cursor = selectable ? Qt::SizeAllCursor : Qt::ArrowCursor;
    setFlag(ItemIsSelectable, selectable);
    PointerCursor::set(this, cursor);
    if (m_label) {
        m_label->setFlag(ItemIsSelectable, selectable);
        PointerCursor::set(m_label, cursor);
    }
    for (GraphicsPoint *p : qAsConst(m_points)) {
        p->setFlag(ItemIsSelectable, selectable);
        PointerCursor::set(p, cursor);
    }
}

void GraphicsItemBase::setDrawingFinished(bool finished)
{
    m_drawingFinished = finished;
    if (!finished)
        return;
    // The points call the shape rather than each holding a connection to
    // it: a connection costs a handle more than its marker and pen, and a
    // count's document has tens of thousands of handles.
    for (GraphicsPoint *p : qAsConst(m_points))
        p->setMoveListener(this);
    // Comes after the flag is set: the measuring behind this call shows a label that was hidden
    // while drawing, and it does so only for a finished shape.
    updateLabelPosition();
}

void GraphicsItemBase::reportPointMove(GraphicsPoint *point, const QPointF &pos)
{
    // Reacting to one point may move another, which reports in turn. The outer point is put back
    // afterwards, so movedPoint is still right for the rest of the first reaction.
    GraphicsPoint *const outer = m_movingPoint;
    m_movingPoint = point;
    slotposChanged(pos);
    m_movingPoint = outer;
}

GraphicsPoint *GraphicsItemBase::movedPoint() const
{
    // During reportPointMove the point is known directly. Otherwise the sender of a connected
    // signal is used, which gives null if that is no point or if no signal is being handled.
    return m_movingPoint ? m_movingPoint : qobject_cast<GraphicsPoint *>(sender());
}

void GraphicsItemBase::removeLastPoint()
{
    if (m_points.isEmpty())
        return;
    GraphicsPoint *point = m_points.takeLast();
    if (point->scene())
        point->scene()->removeItem(point);
    // One extra label goes with each removed point, the last with the last. It leaves the scene at
    // once but is freed later by the event loop, while the point is deleted here.
    if (!m_extraLabels.isEmpty()) {
        GraphicsText *last = m_extraLabels.takeLast();
        if (last->scene())
            last->scene()->removeItem(last);
        last->deleteLater();
    }
    delete point;
    updateGeometry();
}

void GraphicsItemBase::setPointScenePos(int index, const QPointF &scenePos)
{
    if (index < 0 || index >= m_points.size())
        return;
    // The index counts from 0. While measuring is deferred only the point moves, and the caller
    // has to measure once all points are set.
    m_points.at(index)->placeAt(mapFromScene(scenePos));
    if (!m_measuringDeferred)
        updateGeometry();
}

void GraphicsItemBase::buildFromScenePoints(const QList<QPointF> &scenePoints, double micronsPerPixel)
{
    // The drawing path point by point (each kind keeps its own rule for a
    // new point), without the re-measuring that moving the loose end costs:
    // the caller measures the finished shape once.
    if (scenePoints.isEmpty())
        return;
    auto placeQuietly = [this](int index, const QPointF &scenePos) {
        // A kind may create fewer points than the list holds; positions beyond its last point are
        // then dropped.
        if (index < 0 || index >= m_points.size())
            return;
        GraphicsPoint *point = m_points.at(index);
        const bool blocked = point->signalsBlocked();
        point->blockSignals(true);
        point->placeAt(mapFromScene(scenePos));
        point->blockSignals(blocked);
    };
    // While this is set, no finish tip appears and updateLabelPosition returns at once. It is
    // cleared at the end, or the label would stay parked after later changes.
    m_building = true;
    addPoint(scenePoints.first(), micronsPerPixel);
    // Each round moves the loose end to its point and adds the next loose end there. For A, B, C,
    // D: the first call makes 0 and 1 at A, then 1 goes to B and 2 is made, 2 goes to C and 3 is
    // made, and 3 goes to D after the loop.
    for (int k = 1; k + 1 < scenePoints.size(); ++k) {
        placeQuietly(k, scenePoints.at(k));
        addPoint(scenePoints.at(k), micronsPerPixel);
    }
    placeQuietly(scenePoints.size() - 1, scenePoints.last());
    m_building = false;
}

void GraphicsItemBase::setScenePoints(const QList<QPointF> &scenePoints)
{
    if (scenePoints.isEmpty())
        return;
    // The handles go on the bounding box of the given points and not on the points themselves. A
    // shape with fewer than eight points takes the first of them, in the order boxHandles gives.
    const QList<QPointF> handles = boxHandles(scenePoints);
    const int n = std::min(m_points.size(), handles.size());
    for (int i = 0; i < n; ++i) {
        GraphicsPoint *p = m_points.at(i);
        const bool blocked = p->signalsBlocked();
        p->blockSignals(i != n - 1);
        p->placeAt(mapFromScene(handles.at(i)));
        p->blockSignals(blocked);
    }
    updateGeometry();
    update();
}

QList<QPointF> GraphicsItemBase::scenePoints() const
{
    QList<QPointF> out;
    out.reserve(m_points.size());
    for (GraphicsPoint *p : m_points)
        out << p->scenePos();
    return out;
}

// An index out of range gives (0,0), which is also a possible position, so a caller that has to
// tell them apart must check the count first.
QPointF GraphicsItemBase::scenePointAt(int n) const
{
    if (n < 0 || n >= m_points.size())
        return QPointF();
    return m_points.at(n)->scenePos();
}

void GraphicsItemBase::setLabelText(const QString &text)
{
    if (m_label)
        m_label->setPlainText(text);
}

QColor GraphicsItemBase::textColor() const
{
    if (m_label)
        return m_label->pen().color();
    if (!m_extraLabels.isEmpty())
        return m_extraLabels.first()->pen().color();
    return QColor();
}

QList<GraphicsItemBase *> GraphicsItemBase::highlightedShapes()
{
    return highlightedSet().values();
}

bool GraphicsItemBase::isAnyPartSelected() const
{
    // Asked of every shape after every selection change: no label list is
    // built for it.
    if (isSelected() || (m_label && m_label->isSelected()))
        return true;
    for (GraphicsText *label : m_extraLabels) {
        if (label->isSelected())
            return true;
    }
    for (GraphicsPoint *p : m_points) {
        if (p->isSelected())
            return true;
    }
    return false;
}

QRectF GraphicsItemBase::boundingRect() const
{
    // Asked for by every paint of every visible shape: no allocation here.
    if (m_points.isEmpty())
        return noOutlineBox();
    const QPointF first = m_points.first()->pos();
    double left = first.x(), right = left, top = first.y(), bottom = top;
    auto take = [&](const QPointF &p) {
        left = std::min(left, p.x());
        right = std::max(right, p.x());
        top = std::min(top, p.y());
        bottom = std::max(bottom, p.y());
    };
    for (GraphicsPoint *p : m_points)
        take(p->pos());
    // A null point stands for no crossing. One that lies off the segments enlarges the box, as it
    // would otherwise be drawn outside the bounds and leave traces.
    const QPointF cross = intersectionPoint();
    if (!cross.isNull())
        take(cross);
    // The margin of 10 on each side leaves room for the pen: points at (0,0) and (100,50) give a
    // box from (-10,-10) to (110,60).
    return QRectF(QPointF(left, top), QPointF(right, bottom)).adjusted(-10, -10, 10, 10);
}

QRectF GraphicsItemBase::noOutlineBox() const
{
    return emptyPlace(m_points.isEmpty() ? QPointF() : m_points.first()->pos());
}

QPainterPath GraphicsItemBase::shape() const
{
    return buildPath();
}

void GraphicsItemBase::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    const QPainterPath path = buildPath();
    if (path.isEmpty())
        return;
    painter->setPen(paintPen());
    painter->setBrush(fillBrush());
    painter->drawPath(path);
}

void GraphicsItemBase::slotposChanged(QPointF pos)
{
    // The shape adapts before the signal goes out, so that receivers read the moved shape and its
    // new values.
    reactToPointMove(pos);
    emit signalItemMove();
}

QVariant GraphicsItemBase::itemChange(GraphicsItemChange change, const QVariant &value)
{
    // A shape draws the same selected or not; its highlight shows it.
    if (change == ItemSelectedChange)
        SelectionBurst::noteChange(this, false, &m_quietEntry);
    // Reported before the move, while the children still have their old places; afterwards these
    // could no longer be asked for.
    if ((change == ItemPositionChange || change == ItemTransformChange) && QGraphicsItem::scene())
        reportChildPlaces(this);
    if (change == ItemPositionChange && QGraphicsItem::scene()) {
        const QRectF r = QGraphicsItem::scene()->sceneRect();
        const QPointF proposed = value.toPointF();
        QPointF delta = proposed - pos();
        const QPointF wanted = delta;
        for (GraphicsPoint *p : qAsConst(m_points)) {
            // A shape that already has a point outside the image moves freely, as the limits below
            // could otherwise hold it there or make it jump.
            if (!r.contains(p->scenePos()))
                return proposed;
        }
        // Each point can only shorten the move, so in the end it suits all of them. In an image
        // from 0 to 100, points at 80 and 95 moved by 10 lead to a move of 5: the first would
        // allow 10, the second stops at 100.
        for (GraphicsPoint *p : qAsConst(m_points)) {
            const QPointF s = p->scenePos();
            if (s.x() + delta.x() < r.left())
                delta.setX(std::max(delta.x(), r.left() - s.x()));
            else if (s.x() + delta.x() > r.right())
                delta.setX(std::min(delta.x(), r.right() - s.x()));
            if (s.y() + delta.y() < r.top())
                delta.setY(std::max(delta.y(), r.top() - s.y()));
            else if (s.y() + delta.y() > r.bottom())
                delta.setY(std::min(delta.y(), r.bottom() - s.y()));
        }
        // The 1 is added because qFuzzyCompare does not work for values near 0, which are common
        // here. An unshortened move returns the proposed position itself, free of rounding from
        // the sum.
        if (qFuzzyCompare(delta.x() + 1, wanted.x() + 1) && qFuzzyCompare(delta.y() + 1, wanted.y() + 1))
            return proposed;
        return pos() + delta;
    }
    if (change == ItemPositionHasChanged) {
        // The points travel with the shape and keep their local positions, so none of them reports
        // a move; the shape has to measure and announce it for them.
        updateGeometry();
        emit signalItemMove();
    }
    return QGraphicsItem::itemChange(change, value);
}

void GraphicsItemBase::reportChildPlaces(const QGraphicsItem *item)
{
    // Qt tells the scene's listeners the old place of an item that moves,
    // but not the old places of the children it carries along: a view that
    // keeps what it drew redraws those from this report.
    for (const QGraphicsItem *child : item->childItems()) {
        // The children of a hidden item are hidden with it, so the whole branch can be skipped.
        if (!child->isVisible())
            continue;
        QGraphicsItem::scene()->update(child->sceneBoundingRect());
        reportChildPlaces(child);
    }
}

// Finds the one selected handle that can be moved, and returns that point, not its shape. None or
// more than one gives null, and so does a selected scale bar.
GraphicsPoint *selectedShape(ShapeHost *scene)
{
    if (!scene || scene->selectedScaleBar())
        return nullptr;
    GraphicsPoint *found = nullptr;
    for (GraphicsItemBase *shape : scene->selectedShapes()) {
        if (shape->isType(DrawMeasureScale))
            continue;
        for (GraphicsPoint *p : shape->points()) {
            if (p->isSelected() && p->isVisible() && (p->flags() & QGraphicsItem::ItemIsMovable)
                && (p->flags() & QGraphicsItem::ItemIsSelectable)) {
                // A second match ends the search, since it would be unclear which handle is meant.
                if (found)
                    return nullptr;
                found = p;
            }
        }
    }
    return found;
}

GraphicsText *currentFinishTip()
{
    return DrawingTipLabel.data();
}

GraphicsText *finishTipItem(ShapeHost *scene)
{
    // One tip serves the whole program: while it exists it is returned, even if another scene is
    // passed.
    if (DrawingTipLabel)
        return DrawingTipLabel.data();
    auto *tip = new GraphicsText;
    QFont f = tip->font();
    f.setPixelSize(12);
    tip->setFont(f);
    tip->setTextColor(Qt::white);
    tip->setBackgroundColor(Qt::gray);
    tip->setBackgroundVisible(true);
    tip->setZValue(999);
    if (scene)
        scene->graphicsScene()->addItem(tip);
    tip->hide();
    DrawingTipLabel = tip;
    return tip;
}

void showFinishTip(ShapeHost *scene, const QString &text)
{
    GraphicsText *tip = finishTipItem(scene);
    tip->setPlainText(text.isEmpty() ? TranslationManager::instance()->translate(QStringLiteral("id_finish_drawing_tip"))
                                     : text);
    QFont f = tip->font();
    // The size follows the scale of the view, 11 at a scale of 1 and 27 at 2.5. A very small scale
    // would be cut to 0, which Qt rejects as a point size, so 1 is the least.
    f.setPointSize(std::max(1, int(std::trunc((scene ? scene->itemScale() : 1.0) * 11))));
    tip->setFont(f);
    tip->show();
    tip->setScale(1.0);
}

void moveFinishTip(const QPointF &scenePos)
{
    if (DrawingTipLabel && DrawingTipLabel->isVisible())
        DrawingTipLabel->moveToAnchor(QPointF(scenePos.x(), scenePos.y() - 20));
}

void removeFlashItem()
{
    if (!DrawingTipLabel)
        return;
    GraphicsText *tip = DrawingTipLabel.data();
    tip->hide();
    // Cleared before the deletion, so that nothing called meanwhile can reach the tip through
    // DrawingTipLabel.
    DrawingTipLabel.clear();
    delete tip;
}

// Widens an outline to the area in which the mouse hits it. Without a visible pen, or with nothing
// to stroke, the path itself is returned.
QPainterPath shapeFromPath(const QPainterPath &path, const QPen &pen)
{
    if (path.isEmpty() || pen.style() == Qt::NoPen)
        return path;
    QPainterPathStroker stroker;
    stroker.setCapStyle(pen.capStyle());
    stroker.setJoinStyle(pen.joinStyle());
    stroker.setMiterLimit(pen.miterLimit());
    // The band is 10 units wider than the pen, with pens up to 1 treated as 1: a width of 3 gives
    // 13, which is 6.5 to each side of the line. Thin lines stay easy to grab this way.
    stroker.setWidth(pen.widthF() <= 1.0 ? 11.0 : pen.widthF() + 10);
    return stroker.createStroke(path);
}

// The order is fixed, clockwise from the top left with corners and edge middles in turn: (0,0) and
// (100,50) give (0,0), (50,0), (100,0), (100,25), (100,50), (50,50), (0,50), (0,25).
// setScenePoints assigns them by index.
QList<QPointF> boxHandles(const QList<QPointF> &points)
{
    if (points.isEmpty())
        return {};
    double left = points.first().x(), right = left, top = points.first().y(), bottom = top;
    for (const QPointF &p : points) {
        left = std::min(left, p.x());
        right = std::max(right, p.x());
        top = std::min(top, p.y());
        bottom = std::max(bottom, p.y());
    }
    const double midX = (left + right) / 2;
    const double midY = (top + bottom) / 2;
    return {QPointF(left, top),     QPointF(midX, top),    QPointF(right, top),  QPointF(right, midY),
            QPointF(right, bottom), QPointF(midX, bottom), QPointF(left, bottom), QPointF(left, midY)};
}

QString askItemText()
{
    TranslationManager *tr = TranslationManager::instance();
    QInputDialog dialog(nullptr, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    dialog.setLabelText(tr->translate(QStringLiteral("id_input_data")));
    dialog.setOkButtonText(tr->translate(QStringLiteral("id_ok")));
    dialog.setCancelButtonText(tr->translate(QStringLiteral("id_cancel")));
    dialog.move(QCursor::pos());
    // Waits here until the dialog is closed. Cancelling gives a null string, which isEmpty() does
    // not tell apart from an accepted empty text.
    return dialog.exec() == QDialog::Accepted ? dialog.textValue() : QString();
}

// setPen prepares the geometry change of the line item itself.
void setLineItemColor(QGraphicsLineItem *line, const QColor &color)
{
    if (!line)
        return;
    QPen pen = line->pen();
    pen.setColor(color);
    line->setPen(pen);
    line->update();
}

void setLineItemWidth(QGraphicsLineItem *line, int width)
{
    if (!line)
        return;
    QPen pen = line->pen();
    pen.setWidth(width);
    line->setPen(pen);
    line->update();
}

#include "moc_GraphicsItemBase.cpp"
