// MainScene: building shapes from their JSON objects (layer documents,
// measurement templates) from the stored points, and renumbering
// the SerialNumber shapes of a list.
#include "scene/MainScene.h"

#include "constants/DrawType.h"

#include <QColor>
#include <QDebug>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cmath>

#include "foundation/InputLimits.h"
#include "shapes/GraphicsItemBase.h"
#include "shapes/GraphicsItemFactory.h"
#include "shapes/GraphicsText.h"

namespace {

// Scene coordinates an imported point may have, in picture pixels.
constexpr double MaxImportedCoordinate = 1e6;

// Kinds whose point count is not fixed (the open kinds of the kinds table):
// they finish at the last stored point.
bool isVariablePointKind(int kind)
{
    return !shapeKindName(kind).isEmpty() && shapeKindCompleteAt(kind) < 0;
}

QPointF pointAt(const QJsonArray &points, int index)
{
    if (index < 0 || index >= points.size())
        return QPointF(0, 0);
    const QJsonObject p = points.at(index).toObject();
    return QPointF(p.value(QStringLiteral("x")).toDouble(), p.value(QStringLiteral("y")).toDouble());
}

void setColour(GraphicsItemBase *shape, const QJsonObject &object, const char *key, bool line)
{
    const QJsonValue value = object.value(QLatin1String(key));
    if (!value.isString())
        return;
    const QColor colour(value.toString());
    if (!colour.isValid())
        return;
    if (line)
        shape->setLineColor(QVariant(colour));
    else
        shape->setTextColor(QVariant(colour));
}

} // namespace

void MainScene::startImport()
{
    m_importedPoints = 0;
    // Read from the settings file: once per document, not once per shape.
    m_importMaxShapePoints = InputLimits::maxShapePoints();
    m_importMaxDocumentPoints = InputLimits::maxDocumentPoints();
}

void MainScene::importItemsJson(const QString &text, int firstIndex)
{
    startImport();
    const int mode = m_fDrawType;
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8());
    if (document.isNull() || !document.isArray()) {
        qDebug() << "Failed to parse JSON data.";
    } else {
        int index = firstIndex;
        for (const QJsonValue &value : document.array()) {
            if (value.isObject())
                createItemFromJson(value.toObject(), index++);
        }
    }
    finishImport();
    // The remembered mode is applied afresh.
    m_fDrawType = 53;
    setDrawType(mode, false);
}

void MainScene::finishImport()
{
    loosenShapeGroups();
}

void MainScene::createItemFromJson(const QJsonObject &object, int index)
{
    Q_UNUSED(index)
    int kind = 0;
    if (!object.contains(QStringLiteral("drawName"))) {
        kind = object.value(QStringLiteral("type")).toInt();
    } else {
        const QString name = object.value(QStringLiteral("drawName")).toString();
        kind = -1;
        const QMap<int, QString> &names = drawTypeNames();
        for (auto it = names.cbegin(); it != names.cend(); ++it) {
            if (it.value() == name) {
                kind = it.key();
                break;
            }
        }
        if (kind < 0)
            return;
    }
    m_fDrawType = kind;
    GraphicsItemBase *shape = createGraphicsItem(kind, this);
    if (!shape)
        return;
    if (!shape->isType(kind)) {
        m_fDrawType = 3;
        delete shape;
        return;
    }
    shape->setLayerName(object.value(QStringLiteral("LayerName")).toString());
    if (object.contains(QStringLiteral("GraphicsID")))
        shape->setGraphicsId(object.value(QStringLiteral("GraphicsID")).toInt());
    else
        shape->setGraphicsId(m_nextGraphicsId++);
    if (object.contains(QStringLiteral("GraphicNumber"))) {
        shape->setGraphicNumber(object.value(QStringLiteral("GraphicNumber")).toInt());
    } else {
        ++m_graphicCount;
        shape->setGraphicNumber(m_graphicCount);
    }

    const QJsonArray points = object.value(QStringLiteral("point")).toArray();
    const QJsonArray offsets = object.value(QStringLiteral("textOffsets")).toArray();
    // A file may list any number of points: far more than anyone draws is
    // refused before anything is built.
    if (m_importMaxShapePoints < 0)
        startImport();
    const int maxShape = m_importMaxShapePoints;
    const int maxDocument = m_importMaxDocumentPoints;
    if (points.size() > maxShape || m_importedPoints + points.size() > maxDocument) {
        qWarning().noquote() << "Imported shape refused:" << points.size() << "points,"
                             << (points.size() > maxShape ? QStringLiteral("more than %1 per shape").arg(maxShape)
                                                          : QStringLiteral("more than %1 per document").arg(maxDocument));
        m_fDrawType = 3;
        delete shape;
        return;
    }
    // Far outside any picture: curves through such points take Qt's path
    // code practically forever to measure (an arc through y = -4e12 never
    // finished), so the shape is refused like one of too many points.
    for (int k = 0; k < points.size(); ++k) {
        const QPointF p = pointAt(points, k);
        if (!(std::abs(p.x()) <= MaxImportedCoordinate && std::abs(p.y()) <= MaxImportedCoordinate)) {
            qWarning().noquote() << "Imported shape refused: point" << k << "lies outside"
                                 << QStringLiteral("±%1").arg(MaxImportedCoordinate);
            m_fDrawType = 3;
            delete shape;
            return;
        }
    }
    m_importedPoints += points.size();
    bool finished = false;
    bool variableFinish = false;
    if (isVariablePointKind(kind) && points.size() >= 2) {
        // Built from all its points in one step and measured once (by
        // addImportedShape): replaying every point through the drawing path
        // re-measures the whole shape per point.
        QList<QPointF> scenePoints;
        scenePoints.reserve(points.size());
        for (int k = 0; k < points.size(); ++k)
            scenePoints << pointAt(points, k);
        shape->buildFromScenePoints(scenePoints, m_micronsPerPixel);
        finished = true;
        variableFinish = true;
    }
    // Measured once, finished, by addImportedShape, not at every point.
    shape->setMeasuringDeferred(true);
    for (int k = 0; k < points.size() && !finished; ++k) {
        const int i = k + 1;
        shape->addPoint(pointAt(points, k), m_micronsPerPixel);
        shape->setPointScenePos(i, pointAt(points, i));
        if (kind == DrawPosition || kind == DrawSerialNumber) {
            shape->setPointsMarked(false);
            finished = true;
        } else if (kind == DrawLText) {
            shape->setPointsMarked(false);
            shape->setLabelText(object.value(QStringLiteral("text")).toString());
            finished = true;
        } else if (shape->isComplete()) {
            finished = true;
        } else if (isVariablePointKind(kind) && i == points.size() - 1) {
            removeFlashItem();
            finished = true;
            variableFinish = true;
        }
    }
    shape->setMeasuringDeferred(false);
    if (!finished) {
        // Too few points: the shape is discarded.
        delete shape;
        return;
    }
    if (!offsets.isEmpty() && shape->label()) {
        shape->label()->setOffset(pointAt(offsets, 0));
        if (isVariablePointKind(kind)) {
            const QList<GraphicsText *> extras = shape->extraLabels();
            for (int e = 0; e < extras.size() && e + 1 < offsets.size(); ++e)
                extras.at(e)->setOffset(pointAt(offsets, e + 1));
        }
    }
    setColour(shape, object, "LineColor", true);
    setColour(shape, object, "TextColor", false);
    addImportedShape(shape);
    if (variableFinish)
        m_fDrawType = 3;
}

void MainScene::addImportedShape(GraphicsItemBase *shape)
{
    if (!shape)
        return;
    // Its geometry and guides as drawn; finishing it (in addShape) then
    // measures it and writes its texts, once.
    shape->setMeasuringDeferred(true);
    shape->updateGeometry();
    shape->setMeasuringDeferred(false);
    addShape(shape, true);
    if (shape->label())
        shape->keepMeasureInputs();
    emit itemAdded(shape);
}

void MainScene::renumberItems(QList<GraphicsItemBase *> shapes)
{
    // Only serial numbers are numbered: they are taken out before the sort,
    // which over a hundred thousand shapes of a file held the window for
    // tens of milliseconds. Shapes of one id (a hand-edited file) keep the
    // list's order.
    shapes.erase(std::remove_if(shapes.begin(), shapes.end(),
                                [](const GraphicsItemBase *shape) { return shape->typeId() != DrawSerialNumber; }),
                 shapes.end());
    std::stable_sort(shapes.begin(), shapes.end(),
                     [](GraphicsItemBase *a, GraphicsItemBase *b) { return a->graphicsId() < b->graphicsId(); });
    int number = 0;
    for (GraphicsItemBase *shape : qAsConst(shapes)) {
        shape->setSerialNumber(++number);
        shape->updateGeometry();
    }
}
