// Scene metadata in still images: the calibration ("Exif.Calibrate") and the
// scale bar ("Exif.Scale") as compact JSON text entries, and the rebuild of
// the scale bar when an image is shown. Readers change nothing on a missing,
// malformed or absurd entry and log why.
#include "scene/MainScene.h"

#include "calibration/UnitConverter.h"
#include "foundation/Logger.h"
#include "foundation/SettingIni.h"
#include "shapes/CrossShapeMarkerGroup.h"
#include "shapes/GraphicsGridLine.h"
#include "shapes/GraphicsMeasureScaleItem.h"
#include "shapes/GraphicsText.h"

#include <QGraphicsRectItem>
#include <QGraphicsTextItem>
#include <QGraphicsView>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPixmap>

#include <algorithm>
#include <cmath>

namespace {

const QString CalibrateKey = QStringLiteral("Exif.Calibrate");
const QString ScaleKey = QStringLiteral("Exif.Scale");

void logRefused(const QString &key, const QString &why)
{
    Logger::instance()->logger()->warn("{} entry ignored: {}", key.toStdString(), why.toStdString());
}

// The first element of a one-object array text, or false with the reason.
bool parseArray(const QString &key, const QString &text, QJsonArray &array)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError) {
        logRefused(key, error.errorString());
        return false;
    }
    if (!document.isArray()) {
        logRefused(key, QStringLiteral("not an array"));
        return false;
    }
    // The caller gets the whole array and checks the elements itself; on failure its array is left
    // alone.
    array = document.array();
    return true;
}

bool finiteNumber(const QJsonValue &value)
{
    return value.isDouble() && std::isfinite(value.toDouble());
}

} // namespace

// Takes the picture from the view's "pixmap" property. Without a view, or if the property holds no
// pixmap, the result is a null image, which both readers take as nothing to read.
QImage MainScene::displayedImage() const
{
    if (!m_view)
        return QImage();
    const QPixmap pixmap = m_view->property("pixmap").value<QPixmap>();
    return pixmap.isNull() ? QImage() : pixmap.toImage();
}

// Leaves out untouched when real is not positive, so the caller can tell that there is nothing to
// write by passing an empty array.
void MainScene::calibrationToJson(QByteArray &out) const
{
    if (!(m_calibration.real > 0))
        return;
    QJsonObject object;
    object.insert(QStringLiteral("name"), m_calibration.name);
    // The default calibration is written by name alone. Read back, its lengths count as 0, which
    // passes the checks in readCalibrationMetadata because real is then not positive.
    if (m_calibration.name != QLatin1String("default")) {
        object.insert(QStringLiteral("magnification"), m_calibration.magnification);
        object.insert(QStringLiteral("len"), m_calibration.length);
        object.insert(QStringLiteral("real"), m_calibration.real);
        object.insert(QStringLiteral("pixel"), m_calibration.pixel);
        object.insert(QStringLiteral("resolution"), m_calibration.resolution);
        object.insert(QStringLiteral("unit"), m_calibration.unit);
        object.insert(QStringLiteral("isNosepiece"), m_calibration.isNosepiece);
        object.insert(QStringLiteral("nosepieceSlot"), m_calibration.nosepieceSlot);
    }
    out = QJsonDocument(QJsonArray{object}).toJson(QJsonDocument::Compact);
}

// Describes the bar as it stands in the scene, not the stored settings, and leaves out untouched
// when there is no bar. The keys must match those in readScaleBarMetadata.
void MainScene::scaleBarToJson(QByteArray &out) const
{
    const GraphicsMeasureScaleItem *bar = m_measureScale;
    if (!bar)
        return;
    QJsonObject object;
    object.insert(QStringLiteral("measureScaleLineWidth"), bar->lineWidth());
    // The name has the form #RRGGBB, so an alpha value is not kept.
    object.insert(QStringLiteral("measureScaleColor"), bar->linePen().color().name());
    object.insert(QStringLiteral("measureScaleTextSize"), bar->textSize());
    object.insert(QStringLiteral("measureScaleFontFamily"), bar->label() ? bar->label()->font().family() : QString());
    object.insert(QStringLiteral("measureScaleShow"), bar->isVisible());
    object.insert(QStringLiteral("measureScaleShowMagnification"),
                  bar->scaleTextItem() && bar->scaleTextItem()->isVisible());
    object.insert(QStringLiteral("measureScaleDecimalPrecision"), bar->decimalPrecision());
    // The two end points are JSON text of their own, stored as a string inside this object;
    // loadImageMetadata parses them in a second step.
    object.insert(QStringLiteral("measureNewScalePos"),
                  SettingIni::pointsToJson({bar->scenePointAt(0), bar->scenePointAt(1)}));
    // The label's visible text is saved as the length, and on reading it becomes the
    // MeasureScaleLength property.
    object.insert(QStringLiteral("measureScaleLength"), bar->label() ? bar->label()->toPlainText() : QString());
    object.insert(QStringLiteral("measureScaleUnit"), unitName());
    out = QJsonDocument(QJsonArray{object}).toJson(QJsonDocument::Compact);
}

// Every check comes before the first assignment, so a refused entry leaves the calibration exactly
// as it was, never half replaced.
void MainScene::readCalibrationMetadata(CalibrateData &calibration)
{
    const QImage image = displayedImage();
    if (image.isNull())
        return;
    const QString text = image.text(CalibrateKey);
    if (text.isEmpty())
        return;
    QJsonArray array;
    if (!parseArray(CalibrateKey, text, array))
        return;
    if (array.isEmpty() || !array.first().isObject()) {
        logRefused(CalibrateKey, QStringLiteral("no calibration object"));
        return;
    }
    const QJsonObject object = array.first().toObject();
    const QString name = object.value(QStringLiteral("name")).toString();
    const QString magnification = object.value(QStringLiteral("magnification")).toString();
    // A record with neither name nor magnification is passed over without a log line.
    if (name.isEmpty() && magnification.isEmpty())
        return;
    // Lengths that are present must be finite and not negative, and a
    // calibration that converts must have positive lengths; otherwise the
    // record would turn every measurement into infinity or not-a-number.
    for (const char *key : {"len", "real", "pixel"}) {
        const QJsonValue value = object.value(QLatin1String(key));
        // An absent length is allowed here and reads as 0 later; the next check decides whether
        // that matters.
        if (value.isUndefined())
            continue;
        if (!finiteNumber(value) || value.toDouble() < 0) {
            logRefused(CalibrateKey, QStringLiteral("bad \"%1\"").arg(QLatin1String(key)));
            return;
        }
    }
    // Applies only when real is positive. With real 100 and len 50 but no pixel, the missing value
    // reads as 0 and the entry is refused. The negated comparisons also turn away anything that is
    // not a number.
    if (object.value(QStringLiteral("real")).toDouble() > 0
        && (!(object.value(QStringLiteral("len")).toDouble() > 0)
            || !(object.value(QStringLiteral("pixel")).toDouble() > 0))) {
        logRefused(CalibrateKey, QStringLiteral("zero length with a ratio"));
        return;
    }
    calibration.name = name;
    calibration.magnification = magnification;
    calibration.length = object.value(QStringLiteral("len")).toDouble();
    calibration.real = object.value(QStringLiteral("real")).toDouble();
    calibration.pixel = object.value(QStringLiteral("pixel")).toDouble();
    calibration.resolution = object.value(QStringLiteral("resolution")).toString();
    calibration.unit = object.value(QStringLiteral("unit")).toString();
    calibration.isNosepiece = object.value(QStringLiteral("isNosepiece")).toBool(false);
    calibration.nosepieceSlot = object.value(QStringLiteral("nosepieceSlot")).toInt(0);
    // A record without this key gets its nosepiece data by comparison: the first configured
    // calibration with the same display text supplies the slot. With no match the defaults stay,
    // false and 0.
    if (!object.contains(QStringLiteral("isNosepiece"))) {
        const QString display = calibrateDisplayText(calibration);
        for (const CalibrateData &objective : SettingIni::instance()->getCalibrations(true)) {
            if (calibrateDisplayText(objective) == display) {
                calibration.isNosepiece = true;
                calibration.nosepieceSlot = objective.nosepieceSlot;
                break;
            }
        }
    }
    // Reached only when the record was accepted, so the flag marks values that really came from
    // the picture.
    calibration.fromImage = true;
}

// Writes the entry's values over the draw properties, which loadImageMetadata has just filled from
// the settings. Properties whose key is absent mostly keep the settings' value; the position is
// the exception.
void MainScene::readScaleBarMetadata()
{
    const QImage image = displayedImage();
    if (image.isNull())
        return;
    const QString text = image.text(ScaleKey);
    if (text.isEmpty()) {
        // A picture without the entry turns the bar off, whatever the settings say. An entry that
        // cannot be parsed changes nothing instead.
        m_drawProperties.insert(DrawProperty::MeasureScaleShow, false);
        return;
    }
    QJsonArray array;
    if (!parseArray(ScaleKey, text, array))
        return;
    UnitConverter *units = UnitConverter::instance();
    // Objects are applied in order, so a later one overrides an earlier one; elements of other
    // types are skipped.
    for (const QJsonValue &element : qAsConst(array)) {
        if (!element.isObject())
            continue;
        const QJsonObject o = element.toObject();
        auto has = [&](const char *key) { return o.contains(QLatin1String(key)); };
        auto value = [&](const char *key) { return o.value(QLatin1String(key)); };
        if (has("measureScaleUnit")) {
            const QString unit = value("measureScaleUnit").toString();
            // The unit goes to two places: the index is handed to the new bar in
            // loadImageMetadata, and the shared converter takes the name for its conversions.
            m_unitIndex = units->unitId(unit);
            units->setCalibrationUnit(unit);
        }
        // Stored even when the key is absent, as an empty text that replaces the position from the
        // settings. loadImageMetadata chooses a default position when the text does not give two
        // points.
        m_drawProperties.insert(DrawProperty::MeasureNewScalePos, value("measureNewScalePos").toString());
        if (has("measureScaleLength"))
            m_drawProperties.insert(DrawProperty::MeasureScaleLength, value("measureScaleLength").toString());
        if (has("measureScaleColor")) {
            // An unreadable colour is logged and the one from the settings stays; the rest of the
            // entry is still applied.
            const QColor colour(value("measureScaleColor").toString());
            if (colour.isValid())
                m_drawProperties.insert(DrawProperty::MeasureScaleColor, colour);
            else
                logRefused(ScaleKey, QStringLiteral("bad colour"));
        }
        // Sizes must be finite and positive, else the bar would vanish or
        // take an absurd pen.
        struct Sized
        {
            const char *key;
            DrawProperty property;
        };
        // Each size is judged on its own, so a bad line width does not stop a good text size from
        // being taken.
        for (const Sized &sized : {Sized{"measureScaleLineWidth", DrawProperty::MeasureScaleLineWidth},
                                   Sized{"measureScaleTextSize", DrawProperty::MeasureScaleTextSize}}) {
            if (!has(sized.key))
                continue;
            if (finiteNumber(value(sized.key)) && value(sized.key).toDouble() > 0)
                m_drawProperties.insert(sized.property, value(sized.key).toDouble());
            else
                logRefused(ScaleKey, QStringLiteral("bad \"%1\"").arg(QLatin1String(sized.key)));
        }
        if (has("measureScaleShow"))
            m_drawProperties.insert(DrawProperty::MeasureScaleShow, value("measureScaleShow").toBool());
        if (has("measureScaleFontFamily"))
            m_drawProperties.insert(DrawProperty::MeasureScaleFontFamily, value("measureScaleFontFamily").toString());
        // Limited to 0 to 4 decimals: 7 becomes 4 and -1 becomes 0. A value that is not a number
        // reads as 0.
        if (has("measureScaleDecimalPrecision"))
            m_drawProperties.insert(DrawProperty::MeasureScaleDecimalPrecision,
                                    std::clamp(value("measureScaleDecimalPrecision").toInt(), 0, 4));
        if (has("measureScaleShowMagnification"))
            m_drawProperties.insert(DrawProperty::MeasureScaleShowMagnification,
                                    value("measureScaleShowMagnification").toBool());
    }
}

// Rebuilds the scene's decorations for the picture shown. The order matters: settings first, then
// the picture's entries over them, and last the bar, which is made from the combined result.
void MainScene::loadImageMetadata()
{
    const QMap<int, QVariant> all = SettingIni::instance()->getDrawProperties();
    // Emptied first, so values taken from the previous picture do not carry over to one that lacks
    // them.
    m_drawProperties.clear();
    for (auto it = all.cbegin(); it != all.cend(); ++it)
        m_drawProperties.insert(DrawProperty(it.key()), it.value());
    rebuildScaledProperties();
    if (m_gridLine) {
        m_gridLine->setScaleRatio(m_scaleRatio);
        m_gridLine->setVideoScale(m_gridVideoScale);
        m_gridLine->rebuildFromProperties();
    }
    delete m_measureScale;
    // Cleared at once, because the steps before the new bar exists must not meet a pointer to the
    // deleted one.
    m_measureScale = nullptr;
    if (m_crossMarker) {
        m_crossMarker->rebuildFromProperties();
        updateMarkerScale();
    }
    readCalibrationMetadata(m_calibration);
    // Must follow the refill of m_drawProperties, which would otherwise wipe out what is read
    // here.
    readScaleBarMetadata();

    QList<QPointF> ends = SettingIni::pointsFromJson(m_drawProperties.value(DrawProperty::MeasureNewScalePos).toString());
    // Anything but two points counts as no position. The bar then starts at the configured reset
    // position, if one can be read, or at x = 100 halfway down the scene; in both cases it is 300
    // long and level.
    if (ends.size() != 2) {
        QPointF reset;
        const QRectF rect = sceneRect();
        if (UnitConverter::readResetScalePosition(reset)) {
            const QPointF first = UnitConverter::anchoredPosition(rect, reset, 300);
            ends = {first, first + QPointF(300, 0)};
        } else {
            ends = {QPointF(100, height() / 2), QPointF(400, height() / 2)};
        }
    }
    // A position saved with a taller picture could lie below this one. Only the second end is
    // tested, but both are moved so that the bar stays level: at a scene height of 1000, y = 1200
    // becomes 980.
    if (ends.at(1).y() >= sceneRect().height()) {
        ends[0].setY(sceneRect().height() - 20);
        ends[1].setY(sceneRect().height() - 20);
    }

    auto *bar = new GraphicsMeasureScaleItem(this, 0, 2, m_backgroundItem);
    // The stored ends are scene positions, while the bar takes points in its own coordinates.
    for (const QPointF &end : ends)
        bar->createPoint(bar->mapFromScene(end));
    // As a child of the background item the bar is normally in the scene already; adding it is
    // needed only when the parent is in none.
    if (!bar->QGraphicsItem::scene())
        addItem(bar);
    m_measureScale = bar;
    bar->initFromScene();
    bar->setShapeVisible(true);
    bar->updatePointsAppearance(false);
    bar->setUnitIndex(m_unitIndex);
    bar->setMicronsPerPixel(m_micronsPerPixel);
    bar->setScaleRatio(m_scaleRatio);
    // The bar can be dragged only in select mode. Its label is fixed in every mode, so it cannot
    // be pulled away from the bar on its own.
    bar->setMovable(m_fDrawType == DrawSelect);
    if (bar->label())
        bar->label()->setFlag(QGraphicsItem::ItemIsMovable, false);
    // Uses the magnification read from the picture, or the one already in force if the picture
    // gave none.
    bar->setScaleText(m_calibration.magnification);
    rebuildMeasureScale();
    setDrawType(m_fDrawType, true);
    // The old bar's connection ended when it was deleted, so each new bar must be connected again.
    connect(bar, &GraphicsItemBase::signalItemMove, this, &MainScene::onItemMove, Qt::UniqueConnection);
}
