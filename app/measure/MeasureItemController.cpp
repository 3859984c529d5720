// MeasureItemController: building the property list of a shape, refreshing it
// after moves and writing edits back.
#include "measure/MeasureItemController.h"

#include <algorithm>

#include "calibration/UnitConverter.h"
#include "constants/DrawType.h"
#include "dialogs/QtUserType_LineTypeFactory.h"
#include "dialogs/QtUserType_LineTypeManager.h"
#include "foundation/DisplayNames.h"
#include "foundation/TranslationManager.h"
#include "propertybrowser/QtTreePropertyBrowser.h"
#include "propertybrowser/QtVariantEditorFactory.h"
#include "propertybrowser/QtVariantProperty.h"
#include "propertybrowser/QtVariantPropertyManager.h"
#include "scene/MainScene.h"
#include "shapes/GraphicsAnyLineItem.h"
#include "shapes/GraphicsAnyParItem.h"
#include "shapes/GraphicsItemBase.h"
#include "shapes/GraphicsLineItem.h"
#include "shapes/GraphicsMeasureScaleItem.h"
#include "shapes/GraphicsPositionItem.h"
#include "shapes/GraphicsSerialNumberItem.h"

#include <QColor>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// Fills a property browser with rows for one shape and carries edits back to that shape. setItem
// discards the old rows and adds new ones, each registered under a text key in two maps, from key
// to property and back. A user's edit, and equally a value set by refreshItem, reaches
// valueChanged, which finds the key, writes to the shape and emits signalDrawChangeFromController.
// The rows belong to m_item: it is set to null before they are deleted, so changes during the
// teardown are ignored.
constexpr int ScaleBarType = 46;
constexpr int PositionType = 35;
constexpr int SerialNumberType = 36;

// Value kinds of a shape and the display keys of their "show" flags.
const QMap<int, QString> &valueKindTable()
{
    // Searched backwards, from text to kind, so each text may stand here once. What follows "Show"
    // becomes the key of the value row and must match the key in refreshedValueTable for that row
    // to follow a move.
    static const QMap<int, QString> table = {
        {0, "ShowLength"},      {2, "ShowDistance"},   {3, "ShowRadius"},        {4, "ShowPerimeter"},
        {5, "ShowArea"},        {7, "ShowEccentricity"}, {8, "ShowWidth"},       {9, "ShowHeight"},
        {10, "ShowRadian"},     {11, "ShowDiameter"},  {12, "ShowAngle"},        {13, "ShowPosition"},
        {14, "ShowSerialNumber"}, {15, "ShowCenterPoint"},
    };
    return table;
}

// The display keys each shape kind lists, in order, from the kinds table.
#define SHOWN_KEYS(...) QStringList{__VA_ARGS__}
const QMap<int, QStringList> &displayKeyTable()
{
    // Each SHAPE_KIND entry of the included list expands to one map pair: its Draw constant and
    // the keys in the parenthesised last argument. The other arguments are dropped. The macro must
    // be defined before the include.
    static const QMap<int, QStringList> table = {
#define SHAPE_KIND(name, number, completeAt, cls, make, tool, drawName, edge, part, snap, shown) \
    {Draw##name, SHOWN_KEYS shown},
#include "constants/ShapeKinds.def"
#undef SHAPE_KIND
    };
    return table;
}

// Value texts refreshed after a move: key and value kind.
const QList<QPair<QString, int>> &refreshedValueTable()
{
    static const QList<QPair<QString, int>> table = {
        {"Length", 0}, {"Distance", 2}, {"Angle", 12},       {"Width", 8},   {"Height", 9},    {"Perimeter", 4},
        {"Area", 5},   {"Eccentricity", 7}, {"Radius", 3}, {"Diameter", 11}, {"Radian", 10},
    };
    return table;
}

QString displayName(const QString &key)
{
    QString text = key;
    translateDisplayName(text);
    return text;
}

// Falls back to 1.0 for a shape outside a scene and for a scale of zero or less, so a size
// multiplied by the result cannot vanish.
double sceneItemScale(const GraphicsItemBase *shape)
{
    const ShapeHost *scene = shape->scene();
    const double s = scene ? scene->itemScale() : 1.0;
    return s > 0.0 ? s : 1.0;
}

} // namespace

MeasureItemController::MeasureItemController(QScrollArea *area)
    : QObject(nullptr),
      m_container(new QWidget),
      m_browser(new QtTreePropertyBrowser(m_container)),
      m_manager(new QtVariantPropertyManager(this)),
      m_factory(new QtVariantEditorFactory(this)),
      m_buttonBar(new QWidget(m_container)),
      m_defaultStyleButton(new QPushButton(m_buttonBar)),
      m_fontFamilies(QFontDatabase().families()),
      m_valueKinds(valueKindTable())
{
    QtUserType_LineTypeManager::install(m_manager);
    QtUserType_LineTypeFactory::install(m_factory);
    m_browser->setFactoryForManager(m_manager, m_factory);
    // One connection serves all properties, so the slot also runs while a new row gets its first
    // value; the order of steps in addProperty keeps that from counting as an edit.
    connect(m_manager, &QtVariantPropertyManager::valueChanged, this, &MeasureItemController::valueChanged);

    auto *layout = new QVBoxLayout(m_container);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->addWidget(m_browser);
    layout->addWidget(m_buttonBar);

    auto *barLayout = new QHBoxLayout(m_buttonBar);
    barLayout->setContentsMargins(0, 2, 0, 0);
    barLayout->setSpacing(0);
    barLayout->addStretch();
    barLayout->addWidget(m_defaultStyleButton);
    m_defaultStyleButton->setText(translated("id_set_as_default_style"));
    m_defaultStyleButton->setFixedHeight(24);
    m_defaultStyleButton->setMinimumWidth(118);
    m_defaultStyleButton->setMaximumWidth(170);
    connect(m_defaultStyleButton, &QPushButton::clicked, this,
            &MeasureItemController::signalSetMeasureScaleDefaultStyle);
    m_buttonBar->hide();

    // setWidget makes the scroll area the container's owner. Without an area the container has no
    // parent, and the destructor deletes it.
    if (area)
        area->setWidget(m_container);
}

void MeasureItemController::retranslate()
{
    if (m_defaultStyleButton)
        m_defaultStyleButton->setText(translated("id_set_as_default_style"));
    // Labels are fixed when a row is made, so a new language means building the shape's rows
    // again.
    if (m_item)
        setItem(m_item);
}

void MeasureItemController::showButtonBar(bool scaleBar)
{
    if (m_buttonBar)
        m_buttonBar->setVisible(scaleBar);
    if (m_defaultStyleButton)
        m_defaultStyleButton->setEnabled(scaleBar);
}

MeasureItemController::~MeasureItemController()
{
    // The properties are deleted while their manager still exists; it is a child of this object
    // and goes later, in the QObject destructor.
    m_item = nullptr;
    clearProperties();
    // The container belongs to the scroll area once it was given one.
    if (m_container && !m_container->parent())
        delete m_container.data();
}

QtVariantProperty *MeasureItemController::property(const QString &key) const
{
    return m_manager->variantProperty(m_keyProperties.value(key));
}

QStringList MeasureItemController::keys() const
{
    QStringList out;
    if (!m_group)
        return out;
    // Read from the group because it keeps the order in which the rows were added, which the key
    // maps do not.
    for (QtProperty *p : m_group->subProperties())
        out << m_propertyKeys.value(p);
    return out;
}

void MeasureItemController::clearProperties()
{
    // The pointers are collected first and both maps emptied before the first deletion, so no
    // lookup can return a property that is being deleted.
    const QList<QtProperty *> properties = m_propertyKeys.keys();
    m_propertyKeys.clear();
    m_keyProperties.clear();
    qDeleteAll(properties);
    delete m_group;
    m_group = nullptr;
}

// QObject emits destroyed from its own destructor, when the derived parts of the shape are already
// gone, so the pointer is dropped without calling the shape.
void MeasureItemController::onItemDestroyed()
{
    m_item = nullptr;
    clearProperties();
    showButtonBar(false);
}

// Needs m_group, which setItem creates first, and a key not yet used for this shape, since the key
// map would lose the earlier row.
QtVariantProperty *MeasureItemController::addProperty(const QString &key, int type, const QString &label,
                                                      const QVariant &value, const QMap<QString, QVariant> &attributes)
{
    QtVariantProperty *p = m_manager->addProperty(type, label);
    // Attributes come before the value: an enum property refuses an index outside its names, and
    // an integer property clamps to its range.
    for (auto it = attributes.cbegin(); it != attributes.cend(); ++it)
        p->setAttribute(it.key(), it.value());
    p->setValue(value);
    // Registered after the first setValue: until then valueChanged finds no key and returns, so
    // filling the panel writes nothing to the shape.
    m_propertyKeys.insert(p, key);
    m_keyProperties.insert(key, p);
    m_group->addSubProperty(p);
    return p;
}

// Rebuilds all rows even for the shape already shown, which retranslate relies on. A null shape
// leaves the panel empty.
void MeasureItemController::setItem(GraphicsItemBase *shape)
{
    if (m_item)
        disconnect(m_item, &QObject::destroyed, this, &MeasureItemController::onItemDestroyed);
    m_item = nullptr;
    clearProperties();

    m_item = shape;
    const bool scaleBar = shape && shape->typeId() == ScaleBarType;
    showButtonBar(scaleBar);
    if (!shape || !m_browser)
        return;
    connect(shape, &QObject::destroyed, this, &MeasureItemController::onItemDestroyed);

    const QList<QPointF> points = shape->scenePoints();
    const int type = shape->typeId();
    m_group = m_manager->addProperty(QtVariantPropertyManager::groupTypeId(), displayName(shape->typeName()));
    m_browser->clear();
    m_browser->addProperty(m_group);

    const QPen pen = shape->linePen();
    addProperty("Color", QVariant::Color, translated("id_color"), pen.color());
    // The scale bar gets no TextColor row because valueChanged gives its text the line colour.
    if (!scaleBar) {
        addProperty("Style", QtUserType_LineTypeManager::LineStyleType, translated("id_style"), int(pen.style()));
        addProperty("TextColor", QVariant::Color, translated("id_text_color"), shape->textColor());
    }
    // The row cuts the width to a whole number and holds it to 1 to 9: 2.7 shows as 2 and 12 as 9,
    // while the shape keeps its own width until the row is edited.
    addProperty("LineWidth", QVariant::Int, translated("id_line_width"), int(shape->lineWidth()),
                {{"minimum", 1}, {"maximum", 9}});

    if (scaleBar) {
        auto *bar = qobject_cast<GraphicsMeasureScaleItem *>(shape);
        addProperty("FontSize", QVariant::Int, translated("id_font_size"), int(shape->textSize()),
                    {{"minimum", 13}, {"maximum", 72}});
        const QString family = bar ? bar->fontFamily() : QString();
        // A family that is not in the list is put at the front and stays there, so it gets index 0
        // and the others move up by one. The row stores an index that valueChanged looks up in
        // this same list, so the list must change before the row is made.
        if (!family.isEmpty() && !m_fontFamilies.contains(family))
            m_fontFamilies.prepend(family);
        addProperty("FontFamily", QtVariantPropertyManager::enumTypeId(), translated("id_font"),
                    qMax(0, m_fontFamilies.indexOf(family)), {{"enumNames", m_fontFamilies}});
        addProperty("DecimalPrecision", QVariant::Int, translated("id_accuracy"), bar ? bar->decimalPrecision() : 2,
                    {{"minimum", 0}, {"maximum", 4}});
        addDisplayKey("Length");
        return;
    }

    for (const QString &key : displayKeyTable().value(type))
        addDisplayKey(key);
    // A position shape's point is listed as Position instead, by its ShowPosition key.
    if (type != PositionType)
        addPointProperties(points, type);
}

void MeasureItemController::addPointProperties(const QList<QPointF> &points, int type)
{
    // A shape without control points lists none.
    if (points.isEmpty())
        return;
    // With 5 points, StartPoint is index 0, Point1 to Point3 are 1 to 3 and EndPoint is 4;
    // valueChanged maps the keys back the same way.
    addProperty("StartPoint", QVariant::PointF, translated("id_start_point"), points.first());
    if (points.size() >= 2 && type != SerialNumberType)
        addProperty("EndPoint", QVariant::PointF, translated("id_end_point"), points.last());
    static const QList<int> noInnerPoints = {DrawAnyLine, DrawAnyPar, DrawAnyVerLine, DrawAnyPointConcentricCir};
    if (points.size() < 3 || noInnerPoints.contains(type))
        return;
    // A shape read from a file may hold a hundred thousand points: the
    // browser's rows cost more than linear time each, so only the first
    // ones are listed (the shape keeps them all).
    const int listed = std::min<int>(points.size() - 2, MaxListedInnerPoints);
    for (int i = 1; i <= listed; ++i)
        addProperty(QStringLiteral("Point%1").arg(i), QVariant::PointF, translated("id_point") + QString::number(i),
                    points.at(i));
}

// Turns one key into one or two rows and reads their first values from m_item, which must be set.
// Keys with a label, type or condition of their own have a branch; the rest go through the table
// of value kinds.
void MeasureItemController::addDisplayKey(const QString &key)
{
    GraphicsItemBase *shape = m_item;
    const int enumType = QtVariantPropertyManager::enumTypeId();
    const QStringList noYes = {translated("id_measureitem_no"), translated("id_measureitem_yes")};
    if (key == QLatin1String("FillColor")) {
        addProperty(key, QVariant::Color, translated("id_fill_color"), shape->fillColor());
    } else if (key == QLatin1String("ShowPosition")) {
        auto *position = qobject_cast<GraphicsPositionItem *>(shape);
        addProperty(key, QVariant::Bool, translated("id_show_position"), shape->isValueShown(13));
        addProperty("Position", QVariant::PointF, translated("id_position"), position ? position->point1() : QPointF());
    } else if (key == QLatin1String("ShowSerialNumber")) {
        auto *serial = qobject_cast<GraphicsSerialNumberItem *>(shape);
        addProperty(key, QVariant::Bool, translated("id_show_serial_number"), serial ? shape->isValueShown(14) : false);
    } else if (key == QLatin1String("ShowAuxiliaryLine")) {
        addProperty(key, QVariant::Bool, translated("id_reference_guide_line"), shape->showAuxiliaryLine());
    } else if (key == QLatin1String("PaintGuideLine")) {
        const QStringList names = {translated("id_hide"), translated("id_show_on_select"), translated("id_always_show"),
                                   translated("id_show_on_draw")};
        addProperty(key, enumType, translated("id_paint_guide_line"), shape->guideLineMode(), {{"enumNames", names}});
    } else if (key == QLatin1String("ShowArrow")) {
        addProperty(key, QVariant::Bool, translated("id_arrow"), shape->showPoints());
    } else if (key == QLatin1String("ShowCenterPoint")) {
        addProperty(key, QVariant::Bool, displayName(key), shape->isValueShown(15));
    } else if (key == QLatin1String("CumulativeMode")) {
        // The cast is tested first, so a shape of another class shows No without being asked.
        // Index 0 or 1 is also what toBool reads when an edit comes back.
        const bool on = qobject_cast<GraphicsAnyParItem *>(shape) && shape->isCumulativeMode();
        addProperty(key, enumType, translated("id_cumulative_mode"), on ? 1 : 0, {{"enumNames", noYes}});
    } else if (key == QLatin1String("StackedClosingLength")) {
        const bool on = qobject_cast<GraphicsAnyLineItem *>(shape) && shape->hasStackedClosingLength();
        addProperty(key, enumType, translated("id_stacked_closing_length"), on ? 1 : 0, {{"enumNames", noYes}});
    } else if (key == QLatin1String("Length")) {
        // The scale bar's length, typed by the user.
        addProperty(key, QVariant::String, displayName(key), shape->valueText(0));
    } else {
        // ShowArea is kind 5: it adds a yes/no row and, with "Show" cut off, a read-only row Area
        // holding the value text. A key of unknown kind adds nothing.
        const int kind = m_valueKinds.key(key, -1);
        if (kind < 0)
            return;
        addProperty(key, QVariant::Bool, displayName(key), shape->isValueShown(kind));
        const QString valueKey = key.mid(4);
        addProperty(valueKey, QVariant::String, displayName(valueKey), shape->valueText(kind),
                    {{"readOnly", true}});
    }
}

// A key without a row is skipped, so refreshItem can offer values that the shape does not list.
void MeasureItemController::setKeyValue(const QString &key, const QVariant &value)
{
    if (QtProperty *p = m_keyProperties.value(key))
        m_manager->setValue(p, value);
}

void MeasureItemController::refreshItem(GraphicsItemBase *shape)
{
    // A shape other than the one shown has no rows here. The scale bar is left out because its
    // Length row is input: a text set here would be written back as its scale length.
    if (!shape || shape != m_item || shape->typeId() == ScaleBarType)
        return;
    // Values set here come back through valueChanged; read everything first.
    const QList<QPointF> points = shape->scenePoints();
    const int type = shape->typeId();
    QList<QPair<QString, QVariant>> values;
    if (!points.isEmpty())
        values.append({"StartPoint", points.first()});
    if (points.size() >= 2) {
        const int listed = std::min<int>(points.size() - 2, MaxListedInnerPoints);
        for (int i = 1; i <= listed; ++i)
            values.append({QStringLiteral("Point%1").arg(i), points.at(i)});
        values.append({"EndPoint", points.last()});
    }
    if (type == PositionType) {
        if (auto *position = qobject_cast<GraphicsPositionItem *>(shape))
            values.append({"Position", position->point1()});
    } else {
        // These texts come back to valueChanged under keys such as Area, which match no value kind
        // there, so they store nothing in the shape.
        for (const auto &entry : refreshedValueTable())
            values.append({entry.first, shape->valueText(entry.second)});
    }
    for (const auto &entry : values) {
        // Each value set can reach listeners of signalDrawChangeFromController. Once one of them
        // has selected another shape, the remaining values no longer belong to the rows.
        if (m_item != shape)
            return;
        setKeyValue(entry.first, entry.second);
    }
}

// Returns true once the length is stored, and needs a scale bar in m_item. The text must be a
// plain number other than zero: "12.5" is read, "12.5mm" and "0" are refused.
bool MeasureItemController::writeScaleBarLength(const QVariant &value)
{
    bool ok = false;
    const double length = value.toString().toDouble(&ok);
    if (!ok || length == 0.0)
        return false;
    // A true result from validateScaleLength refuses the length. Without a MainScene there is no
    // unit name to check against, and the check is left out.
    auto *scene = dynamic_cast<MainScene *>(m_item->scene());
    if (scene && UnitConverter::instance()->validateScaleLength(length, m_container, scene->unitName()))
        return false;
    m_item->setScaleLength(0, length);
    return true;
}

void MeasureItemController::valueChanged(QtProperty *property, const QVariant &value)
{
    // A property without a key is still being filled or already on its way out, and without a
    // shape there is nothing to write to.
    const auto keyIt = m_propertyKeys.constFind(property);
    if (keyIt == m_propertyKeys.constEnd() || !m_item)
        return;
    // Copied, because a write below could lead to setItem, which empties the map this iterator
    // points into.
    const QString key = keyIt.value();
    GraphicsItemBase *shape = m_item;
    const int n = shape->pointCount();
    const bool scaleBar = shape->typeId() == ScaleBarType;
    auto *bar = qobject_cast<GraphicsMeasureScaleItem *>(shape);

    if (key == QLatin1String("StartPoint")) {
        if (n > 0)
            shape->setPointScenePos(0, value.toPointF());
    } else if (key == QLatin1String("EndPoint")) {
        if (n >= 2)
            shape->setPointScenePos(n - 1, value.toPointF());
    } else if (key.startsWith(QLatin1String("Point"))) {
        bool ok = false;
        const int i = key.mid(5).toInt(&ok);
        // For 5 points, indexes 1 to 3 are accepted, so an inner key cannot move the first or last
        // point.
        if (ok && i >= 1 && i <= n - 2)
            shape->setPointScenePos(i, value.toPointF());
    }

    // Point keys run through this second chain too; they match no branch and no value kind, and go
    // on to the announcement at the end.
    if (key == QLatin1String("Color")) {
        shape->setLineColor(value);
        if (scaleBar)
            shape->setTextColor(value);
    } else if (key == QLatin1String("TextColor")) {
        shape->setTextColor(value);
    } else if (key == QLatin1String("Style")) {
        shape->setLineStyle(value);
    } else if (key == QLatin1String("LineWidth")) {
        shape->setLineWidth(value, true);
    } else if (key == QLatin1String("FontSize")) {
        // The row holds the size without the scene's scale. A scale bar takes the new base size
        // and has the scale applied again; otherwise the product is set, so 20 at a scale of 1.5
        // becomes 30.
        const double s = sceneItemScale(shape);
        shape->setBaseTextSize(value.toInt());
        if (scaleBar)
            shape->setItemScale(s);
        else
            shape->setTextSize(value.toInt() * s);
    } else if (key == QLatin1String("FontFamily")) {
        const int index = value.toInt();
        if (bar && index >= 0 && index < m_fontFamilies.size())
            bar->setFontFamily(m_fontFamilies.at(index));
    } else if (key == QLatin1String("DecimalPrecision")) {
        if (bar)
            bar->setDecimalPrecision(value.toInt());
    } else if (key == QLatin1String("FillColor")) {
        shape->setFillColor(value.canConvert<QColor>() ? value : QVariant(QColor()));
    } else if (key == QLatin1String("ShowPosition")) {
        if (auto *position = qobject_cast<GraphicsPositionItem *>(shape))
            position->setProperty("ShowPosition", value.toBool());
    } else if (key == QLatin1String("Position")) {
        if (auto *position = qobject_cast<GraphicsPositionItem *>(shape))
            position->setProperty("Point1", value.toPointF());
    } else if (key == QLatin1String("ShowSerialNumber")) {
        if (auto *serial = qobject_cast<GraphicsSerialNumberItem *>(shape))
            serial->setProperty("ShowSerialNumber", value.toBool());
    } else if (key == QLatin1String("PaintGuideLine")) {
        if (qobject_cast<GraphicsLineItem *>(shape))
            shape->setPaintGuideLineMode(value.toInt());
    } else if (key == QLatin1String("ShowArrow")) {
        if (qobject_cast<GraphicsLineItem *>(shape))
            shape->setShowPoints(value.toBool());
    } else if (key == QLatin1String("ShowAuxiliaryLine")) {
        shape->setShowAuxiliaryLine(value.toBool());
        shape->update();
    } else if (key == QLatin1String("CumulativeMode")) {
        if (qobject_cast<GraphicsAnyParItem *>(shape))
            shape->setCumulativeMode(value.toBool());
    } else if (key == QLatin1String("StackedClosingLength")) {
        if (qobject_cast<GraphicsAnyLineItem *>(shape))
            shape->setStackedClosingLength(value.toBool());
    } else if (key == QLatin1String("ShowCenterPoint")) {
        shape->setShowValue(15, value.toBool());
        shape->setShowCenter(value.toBool());
        shape->update();
    } else if (key == QLatin1String("Length") && scaleBar) {
        // A refused length ends here, so listeners are not told of a change that did not happen.
        if (!writeScaleBarLength(value))
            return;
    } else {
        // ShowArea gives kind 5 and stores the flag, while the read-only Area gives -1 and stores
        // nothing.
        const int kind = m_valueKinds.key(key, -1);
        if (kind >= 0)
            shape->setShowValue(kind, value.toBool());
    }
    // The write may have deleted nothing, but a shape's own reaction could
    // have replaced the selection: only announce a shape that still exists.
    if (m_item == shape)
        emit signalDrawChangeFromController(shape);
}

#include "moc_MeasureItemController.cpp"
