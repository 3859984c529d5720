// The shape's JSON object: writing, and reading that skips what it cannot use.
#include "shapes/GraphicsItemBase.h"

#include "constants/DrawType.h"
#include "shapes/GraphicsPoint.h"
#include "shapes/GraphicsText.h"
#include "shapes/ShapeHost.h"

#include <QJsonArray>
#include <QtDebug>

#include <cmath>

namespace {

// Converts a shape to and from a QJsonObject. toJson multiplies scene positions by the scale;
// fromJson divides by it and maps the result into item coordinates, so both need the same scale to
// bring a point back: x = 10 at scale 2 is stored as 20 and read as 10. Label offsets bypass the
// scale both ways. Reading goes member by member, and a bad value costs a warning while the rest
// is still applied. Points are read before the text, and the text before the offsets, which need a
// label to land on.
QJsonObject pointObject(const QPointF &p)
{
    return QJsonObject{{QStringLiteral("x"), p.x()}, {QStringLiteral("y"), p.y()}};
}

// A point from {"x", "y"} divided by the scale; false when a member is
// missing, not a number, or the result is not finite.
bool readPoint(const QJsonValue &value, double scale, QPointF &out)
{
    if (!value.isObject())
        return false;
    const QJsonObject o = value.toObject();
    const QJsonValue x = o.value(QStringLiteral("x"));
    const QJsonValue y = o.value(QStringLiteral("y"));
    if (!x.isDouble() || !y.isDouble())
        return false;
    // A zero scale gives infinity or NaN here, which the finite test rejects, so out is written
    // only with a usable point.
    const QPointF p(x.toDouble() / scale, y.toDouble() / scale);
    if (!std::isfinite(p.x()) || !std::isfinite(p.y()))
        return false;
    out = p;
    return true;
}

// False means keep the present colour: silently when the key is missing, with a warning when its
// value is no colour. out is written only on success.
bool readColour(const QJsonObject &object, const QString &key, QColor &out)
{
    if (!object.contains(key))
        return false;
    const QJsonValue v = object.value(key);
    const QColor c(v.toString());
    if (!v.isString() || !c.isValid()) {
        qWarning("Shape JSON: %s is not a colour, ignored", qPrintable(key));
        return false;
    }
    out = c;
    return true;
}

} // namespace

QJsonObject GraphicsItemBase::toJson(double scale) const
{
    QJsonObject object;
    object.insert(QStringLiteral("drawName"), m_scene ? m_scene->drawTypeName(typeId()) : QString());
    object.insert(QStringLiteral("type"), typeId());
    // -1 marks a shape without a label; fromJson reads this number only when it has to create the
    // label for a text.
    object.insert(QStringLiteral("GraphicNumber"), m_label ? m_graphicNumber : -1);
    object.insert(QStringLiteral("GraphicsID"), m_graphicsId);
    QJsonArray points;
    for (GraphicsPoint *p : m_points)
        points.append(pointObject(p->scenePos() * scale));
    object.insert(QStringLiteral("point"), points);
    if (m_label) {
        QJsonArray offsets;
        offsets.append(pointObject(m_label->offset()));
        if (typeId() == DrawLText)
            object.insert(QStringLiteral("text"), m_label->toPlainText());
        for (GraphicsText *extra : m_extraLabels)
            offsets.append(pointObject(extra->offset()));
        object.insert(QStringLiteral("textOffsets"), offsets);
    }
    object.insert(QStringLiteral("LayerName"), m_layerName);
    // HexArgb writes the alpha first, as #AARRGGBB, a form QColor parses again in readColour, so
    // transparency survives the round trip.
    object.insert(QStringLiteral("LineColor"), m_linePen.color().name(QColor::HexArgb));
    if (m_label)
        object.insert(QStringLiteral("TextColor"), m_label->pen().color().name(QColor::HexArgb));
    return object;
}

void GraphicsItemBase::fromJson(const QJsonObject &object, double scale)
{
    const bool usableScale = std::isfinite(scale) && scale != 0.0;
    if (!usableScale)
        qWarning("Shape JSON: scale %g cannot be used, points and positions skipped", scale);

    // A missing id resets to 0, while one of the wrong type leaves the present id. A fractional
    // number also gives 0, since toInt accepts whole numbers only.
    const QJsonValue id = object.value(QStringLiteral("GraphicsID"));
    if (id.isUndefined())
        m_graphicsId = 0;
    else if (id.isDouble())
        m_graphicsId = id.toInt();
    else
        qWarning("Shape JSON: GraphicsID is not a number, ignored");

    const QJsonValue layer = object.value(QStringLiteral("LayerName"));
    if (layer.isUndefined() || layer.isString())
        m_layerName = layer.toString();
    else
        qWarning("Shape JSON: LayerName is not a text, ignored");

    QColor colour;
    if (readColour(object, QStringLiteral("LineColor"), colour))
        setLineColor(colour);
    if (readColour(object, QStringLiteral("TextColor"), colour))
        setTextColor(colour);

    const QJsonValue pointsValue = object.value(QStringLiteral("point"));
    if (!pointsValue.isUndefined() && !pointsValue.isArray())
        qWarning("Shape JSON: point is not an array, no points read");
    if (usableScale) {
        const QJsonArray points = pointsValue.toArray();
        for (int i = 0; i < points.size(); ++i) {
            QPointF p;
            // A skipped entry leaves no gap: with the second of three unusable, the third becomes
            // the second point created.
            if (readPoint(points.at(i), scale, p))
                createPoint(mapFromScene(p));
            else
                qWarning("Shape JSON: point %d is not a pair of finite numbers, skipped", i);
        }
    }
    fitExtraLabels();

    const QJsonValue text = object.value(QStringLiteral("text"));
    if (!text.isUndefined() && !isMarker()) {
        if (!m_label) {
            m_label = new GraphicsText(this);
            const QJsonValue number = object.value(QStringLiteral("GraphicNumber"));
            m_graphicNumber = number.isDouble() ? number.toInt() : 0;
        }
        if (text.isString()) {
            m_label->setPlainText(text.toString());
        } else if (text.isObject()) {
            // The object form carries a position too, which is divided by the scale but not mapped
            // from the scene. Its content is applied even when the position is unusable. toJson
            // writes only the plain text form.
            const QJsonObject t = text.toObject();
            QPointF at;
            if (usableScale && readPoint(t, scale, at))
                m_label->setPos(at);
            else
                qWarning("Shape JSON: text position unusable, label not moved");
            const QJsonValue content = t.value(QStringLiteral("content"));
            if (content.isString())
                m_label->setPlainText(content.toString());
        } else {
            qWarning("Shape JSON: text is neither a text nor an object, ignored");
        }
    }

    const QJsonValue offsetsValue = object.value(QStringLiteral("textOffsets"));
    const QJsonArray offsets = offsetsValue.toArray();
    if (!offsetsValue.isUndefined() && !offsetsValue.isArray())
        qWarning("Shape JSON: textOffsets is not an array, ignored");
    if (!offsets.isEmpty() && m_label) {
        const QList<GraphicsText *> labels = allLabels();
        // Offset 0 goes to the first label and so on, toJson having written the main label ahead
        // of the extra ones; surplus offsets or labels are passed over.
        for (int i = 0; i < offsets.size() && i < labels.size(); ++i) {
            QPointF offset;
            if (readPoint(offsets.at(i), 1.0, offset))
                labels.at(i)->setOffset(offset);
            else
                qWarning("Shape JSON: label offset %d unusable, skipped", i);
        }
    }

    updateLabelPosition();
    update();
}
