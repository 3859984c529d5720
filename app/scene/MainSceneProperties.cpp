// Drawing properties: the scene's copy of the drawing settings, the scaled
// copy, and the restyling of every shape, the grid, the cross marker and the
// camera region rectangles from them. Which keys reach which setters is kept
// as data (StyleTable).
#include "scene/MainScene.h"

#include "shapes/CrossShapeMarkerGroup.h"
#include "shapes/GraphicsCustomRectItem.h"
#include "shapes/GraphicsGridLine.h"
#include "shapes/GraphicsItemBase.h"
#include "shapes/GraphicsLTextItem.h"

#include <QGraphicsRectItem>

namespace {

// Value kinds of the label (ShowValueKind).
enum Kind : int {
    // These numbers go to setShowValue as they stand, so existing entries must keep their values
    // when one is added.
    Length = 0, Distance = 2, Radius = 3, Perimeter = 4, Area = 5, Eccentricity = 7, Width = 8, Height = 9,
    Radian = 10, Diameter = 11, Angle = 12, Position = 13, SerialNumber = 14, Centre = 15,
};

// Further steps of a style row, after the style record and base values.
enum Op { GuideMode, AuxLength, PointShape, ShowArrow, ShowAux, Cumulative, Stacked, ShowCentre, LabelFlags };

// One extra setter call of a style row: setDrawItem switches on op and reads the setting stored
// under key.
struct Step
{
    Op op;
    int key;
    int key2 = -1; // LabelFlags: show-data-type key
};

// Describes how one or more shape types take their style from the settings. Keys are DrawProperty
// numbers held as int. setDrawItem copies the block from first to last into a ShapeStyleRecord, so
// the order of keys inside a block must match the indexes that applyShapeStyle reads.
struct StyleRow
{
    QVector<int> types;
    // Both ends belong to the block: 10 to 21 gives 12 values, 289 to 302 gives 14. The two
    // additional ones are the fill colour and its alpha.
    int first;   // block of 12 or 14 keys
    int last;
    // The value kind comes first in a pair, then the key of its show flag: {Length, 2} shows the
    // length when setting 2 is true.
    QVector<QPair<int, int>> kinds; // kind <- key
    // Lies inside the block at first + 1, but is read again from the unscaled settings to give the
    // base line width.
    int widthKey;
    // Lies at first + 4, such as 14 in the block that starts at 10, and gives the unscaled base
    // text size.
    int textKey;
    // Run in the listed order; may be empty, as for type 47.
    QVector<Step> steps;
};

// The table is built on the first call and kept until the program ends, so the references and row
// pointers handed out stay valid. A type number belongs in one row only: a second row with the
// same type would not be reached, because styleRowFor stops at the first match.
const QVector<StyleRow> &styleTable()
{
    static const QVector<StyleRow> rows = {
        {{4, 49, 50, 51}, 10, 21, {{Length, 2}}, 11, 14,
         {{GuideMode, 6}, {AuxLength, 7}, {PointShape, 8}, {ShowArrow, 9}, {LabelFlags, 4, 5}}},
        {{5}, 26, 37, {{Length, 22}}, 27, 30, {{LabelFlags, 23, 24}}},
        {{6}, 46, 57, {{Length, 38}}, 47, 50,
         {{GuideMode, 42}, {AuxLength, 43}, {PointShape, 44}, {ShowArrow, 45}, {LabelFlags, 40, 41}}},
        {{7}, 66, 77, {{Length, 58}}, 67, 70,
         {{GuideMode, 62}, {AuxLength, 63}, {PointShape, 64}, {ShowArrow, 65}, {LabelFlags, 60, 61}}},
        {{8}, 83, 94, {{Length, 78}, {Area, 80}}, 84, 87, {{LabelFlags, 81, 82}, {Stacked, 79}}},
        {{9}, 99, 110, {{Length, 95}, {Distance, 96}}, 100, 103, {{LabelFlags, 97, 98}}},
        {{10}, 115, 126, {{Distance, 111}}, 116, 119, {{ShowAux, 112}, {LabelFlags, 113, 114}}},
        {{11}, 133, 144, {{Length, 127}, {Distance, 128}}, 134, 137,
         {{ShowAux, 129}, {Cumulative, 132}, {LabelFlags, 130, 131}}},
        {{12}, 150, 161, {{Length, 145}, {Distance, 146}}, 151, 154, {{ShowAux, 147}, {LabelFlags, 148, 149}}},
        {{13}, 166, 177, {{Length, 162}}, 167, 170, {{ShowAux, 163}, {LabelFlags, 164, 165}}},
        {{14}, 183, 194, {{Length, 178}, {Distance, 179}}, 184, 187, {{ShowAux, 180}, {LabelFlags, 181, 182}}},
        {{15}, 548, 559, {{Angle, 545}}, 549, 552, {{LabelFlags, 546, 547}}},
        {{16}, 563, 574, {{Angle, 560}}, 564, 567, {{LabelFlags, 561, 562}}},
        {{17}, 289, 302, {{Width, 282}, {Height, 283}, {Perimeter, 284}, {Area, 285}, {Centre, 288}}, 290, 293,
         {{ShowCentre, 288}, {LabelFlags, 286, 287}}},
        {{18}, 310, 323, {{Width, 303}, {Height, 304}, {Perimeter, 305}, {Area, 306}, {Centre, 308}}, 311, 314,
         {{ShowCentre, 308}, {LabelFlags, 307, 309}}},
        {{19}, 531, 544, {{Radian, 526}, {Perimeter, 527}, {Radius, 528}}, 532, 535, {{LabelFlags, 529, 530}}},
        {{20}, 349, 362, {{Radius, 342}, {Diameter, 343}, {Perimeter, 344}, {Area, 345}, {Centre, 348}}, 350, 353,
         {{ShowCentre, 348}, {LabelFlags, 346, 347}}},
        {{21}, 370, 383, {{Radius, 363}, {Diameter, 364}, {Perimeter, 365}, {Area, 366}, {Centre, 368}}, 371, 374,
         {{ShowCentre, 368}, {LabelFlags, 367, 369}}},
        {{22}, 391, 404, {{Radius, 384}, {Diameter, 385}, {Perimeter, 386}, {Area, 387}, {Centre, 389}}, 392, 395,
         {{ShowCentre, 389}, {LabelFlags, 388, 390}}},
        {{23}, 411, 424, {{Diameter, 405}, {Perimeter, 406}, {Area, 407}, {Eccentricity, 408}}, 412, 415,
         {{LabelFlags, 409, 410}}},
        {{24}, 431, 444, {{Diameter, 425}, {Perimeter, 426}, {Area, 427}, {Eccentricity, 428}}, 432, 435,
         {{LabelFlags, 429, 430}}},
        {{25}, 451, 464, {{Diameter, 445}, {Perimeter, 446}, {Area, 447}, {Eccentricity, 448}}, 452, 455,
         {{LabelFlags, 449, 450}}},
        {{26}, 328, 341, {{Perimeter, 324}, {Area, 325}}, 329, 332, {{LabelFlags, 326, 327}}},
        {{27}, 244, 257, {{Length, 237}, {Radius, 238}, {Perimeter, 239}, {Area, 240}, {Centre, 242}}, 245, 248,
         {{ShowCentre, 242}, {LabelFlags, 241, 243}}},
        {{29}, 202, 215, {{Distance, 195}, {Radius, 196}, {Perimeter, 197}, {Area, 198}}, 203, 206,
         {{LabelFlags, 199, 201}}},
        {{30}, 268, 281,
         {{Length, 258}, {Radius, 259}, {Perimeter, 260}, {Area, 261}, {Distance, 262}, {Centre, 263}}, 269, 272,
         {{ShowAux, 264}, {ShowCentre, 263}, {LabelFlags, 266, 267}}},
        {{31}, 223, 236, {{Distance, 216}, {Radius, 217}, {Perimeter, 218}, {Area, 219}}, 224, 227,
         {{LabelFlags, 220, 222}}},
        {{32}, 472, 485, {{Radius, 465}, {Perimeter, 466}, {Area, 467}, {Distance, 468}, {Centre, 469}}, 473, 476,
         {{ShowCentre, 469}, {LabelFlags, 470, 471}}},
        {{33}, 492, 505, {{Radius, 486}, {Perimeter, 487}, {Area, 488}, {Centre, 490}}, 493, 496,
         {{ShowCentre, 490}, {LabelFlags, 489, 491}}},
        {{48}, 512, 525, {{Radius, 506}, {Perimeter, 507}, {Area, 508}, {Centre, 510}}, 513, 516,
         {{ShowCentre, 510}, {LabelFlags, 509, 511}}},
        // The crop rectangle takes the rectangle tool's style, without centre
        // and label flags.
        {{47}, 289, 302, {{Width, 282}, {Height, 283}, {Perimeter, 284}, {Area, 285}}, 290, 293, {}},
    };
    return rows;
}

// Null means that the type has no style block. setDrawItem then goes on to its branches for text,
// position, serial number and marker types.
const StyleRow *styleRowFor(int type)
{
    for (const StyleRow &row : styleTable()) {
        if (row.types.contains(type))
            return &row;
    }
    return nullptr;
}

// Marker kinds: colour, width and style keys.
struct MarkerRow
{
    // Compared with typeId() only after the style table and the three special types have been
    // ruled out, so a marker type must not appear there as well.
    int type;
    int colour;
    int width;
    int style;
};

const MarkerRow MarkerRows[] = {
    {41, 652, 650, 651},
    {42, 655, 653, 654},
    {43, 658, 656, 657},
    {44, 661, 659, 660},
};

// A missing key gives an invalid QVariant, which then converts to false, 0 or 0.0. Use flag()
// where a missing setting has to mean true.
QVariant at(const QMap<DrawProperty, QVariant> &map, int key)
{
    return map.value(DrawProperty(key));
}

// Label flags read as true when absent.
bool flag(const QMap<DrawProperty, QVariant> &map, int key)
{
    return map.value(DrawProperty(key), true).toBool();
}

// The text setters of a text block: colour, size, bold, italic, underline,
// background shown, background colour, border, border style.
void applyTextBlock(GraphicsItemBase *shape, const QMap<DrawProperty, QVariant> &s, int first)
{
    // The nine keys must be consecutive and in this order, with the text colour at first and the
    // border style at first + 8.
    shape->setTextColor(at(s, first));
    shape->setTextSize(at(s, first + 1));
    shape->setTextBold(at(s, first + 2));
    shape->setTextItalic(at(s, first + 3));
    shape->setTextUnderline(at(s, first + 4));
    shape->setTextBackgroundVisible(at(s, first + 5));
    shape->setTextBackgroundColor(at(s, first + 6));
    shape->setTextBorderVisible(at(s, first + 7));
    shape->setTextBorderStyle(at(s, first + 8));
}

} // namespace

// Takes over a whole set of settings and restyles the scene at once. The member has to be assigned
// before setDrawItem runs, because that method reads its unscaled values from the member and not
// from its argument.
void MainScene::setDrawProperty(QMap<DrawProperty, QVariant> drawPropertyMap)
{
    m_drawProperties = drawPropertyMap;
    rebuildScaledProperties();
    setDrawItem(m_drawProperties);
}

// Stores the settings and refreshes the scaled copy, but does not go on to setDrawItem as
// setDrawProperty does.
void MainScene::applyDrawSettingsToItems(const QMap<DrawProperty, QVariant> &properties)
{
    m_drawProperties = properties;
    rebuildScaledProperties();
}

// Restyles overlays and shapes from two maps. S, the scaled copy of the argument, gives the sizes
// and colours to draw with; P, the stored unscaled settings, gives base sizes, the font family and
// the label flags. A caller that passes something other than m_drawProperties therefore gets a mix
// of both.
void MainScene::setDrawItem(QMap<DrawProperty, QVariant> drawPropertyMap)
{
    const QMap<DrawProperty, QVariant> S = scaledCopy(drawPropertyMap);
    m_scaledDrawProperties = S;
    const QMap<DrawProperty, QVariant> &P = m_drawProperties;
    if (m_crossMarker) {
        m_crossMarker->updateGeometry();
        updateMarkerScale();
    }
    // A missing setting reads as false and hides the grid. paintItemsToImage tests the same member
    // before it fuses the grid into a picture.
    m_gridVisible = drawPropertyMap.value(DrawProperty::DrawGridlinesShow).toBool();
    if (m_gridLine) {
        QPen pen(QBrush(S.value(DrawProperty::DrawGridlinesColor).value<QColor>()),
                 S.value(DrawProperty::DrawGridlinesWidth).toInt(),
                 static_cast<Qt::PenStyle>(S.value(DrawProperty::DrawGridlinesStyle).toInt()));
        m_gridLine->setPen(pen);
        // Held in locals because the count setters and the build calls further down must get the
        // same numbers.
        const int rows = S.value(DrawProperty::DrawGridlinesHLines).toInt();
        const int columns = S.value(DrawProperty::DrawGridlinesVLines).toInt();
        m_gridLine->setRowCount(rows);
        m_gridLine->setColumnCount(columns);
        m_gridLine->setVisible(m_gridVisible);
        m_gridLine->setColumnSpacing(S.value(DrawProperty::DrawGridVlinesSpac).toInt());
        m_gridLine->setRowSpacing(S.value(DrawProperty::DrawGridHlinesSpac).toInt());
        m_gridLine->setScaleRatio(m_scaleRatio);
        m_gridLine->setVideoScale(m_gridVideoScale);
        m_gridLine->buildVerticalLines(columns);
        m_gridLine->buildHorizontalLines(rows);
        m_gridLine->updateLines();
    }
    emit signalCursorType(DrawType(m_fDrawType));

    // Iterates over a copy of the list, so a slot of itemUpdate may add or remove entries of
    // m_shapes without upsetting the loop. The copy does not keep the shapes alive: a directly
    // connected slot must not delete the shape, which is used again after the signal.
    const QList<GraphicsItemBase *> shapes = m_shapes;
    for (GraphicsItemBase *shape : shapes) {
        // setProperties takes plain int keys, so the unscaled settings are rekeyed before they are
        // handed over.
        QMap<int, QVariant> plain;
        for (auto it = P.cbegin(); it != P.cend(); ++it)
            plain.insert(int(it.key()), it.value());
        shape->setProperties(plain);
        if (shape->label()) {
            shape->setTextFontFamily(P.value(DrawProperty::OtherSetFontFamily).toString());
            // General flags come first. A row with a LabelFlags step calls setLabelOptions again
            // later with its own pair, so the type's own flags must stay the last ones set; type
            // 47 has no such step and gets only this call.
            shape->setLabelOptions(flag(P, 674), flag(P, 675), flag(P, 676));
        }
        const int type = shape->typeId();
        if (const StyleRow *row = styleRowFor(type)) {
            ShapeStyleRecord record;
            // A missing key still appends an invalid value, so positions stay fixed at key -
            // first: key 14 of the block that starts at 10 lands at index 4, which applyShapeStyle
            // takes as the text size.
            for (int key = row->first; key <= row->last; ++key)
                record.values << at(S, key);
            for (const auto &kind : row->kinds) {
                // Kind and flag are appended as a pair, because applyShapeStyle matches the two
                // lists by index.
                record.showKinds << kind.first;
                record.showFlags << at(S, kind.second).toBool();
            }
            applyShapeStyle(shape, record);
            // The record carries scaled sizes, so the base values are taken from P to remain
            // independent of the item scale.
            shape->setBaseLineWidth(at(P, row->widthKey).toDouble());
            shape->setBaseTextSize(at(P, row->textKey).toDouble());
            for (const Step &step : row->steps) {
                switch (step.op) {
                case GuideMode: shape->setPaintGuideLineMode(at(S, step.key).toInt()); break;
                case AuxLength: shape->setAuxiliaryLineLength(at(S, step.key).toInt()); break;
                case PointShape: shape->setPointShape(at(S, step.key).toInt()); break;
                case ShowArrow: shape->setShowPoints(S.value(DrawProperty(step.key), false).toBool()); break;
                case ShowAux: shape->setShowAuxiliaryLine(at(S, step.key).toBool()); break;
                case Cumulative: shape->setCumulativeMode(at(S, step.key).toBool()); break;
                case Stacked: shape->setStackedClosingLength(at(S, step.key).toBool()); break;
                // The key may serve a value kind too: for type 20, setting 348 controls both the
                // Centre value and this switch.
                case ShowCentre: shape->setShowCenter(at(P, step.key).toBool()); break;
                // The third option is fixed to true here, whereas the general call above takes it
                // from setting 676.
                case LabelFlags: shape->setLabelOptions(flag(P, step.key), flag(P, step.key2), true); break;
                }
            }
        } else if (type == DrawLText) {
            // Keys 680 to 686 do not follow the order of a style block (the text size 680 comes
            // before the text colour 682), so they are read one by one instead of through a
            // StyleRow.
            shape->setTextFont(at(S, 681));
            shape->setTextColor(at(S, 682));
            shape->setTextSize(at(S, 680));
            shape->setLineStyle(at(S, 685));
            shape->setLineColor(at(S, 686));
            shape->setLineWidth(at(S, 684), false);
            shape->setBaseLineWidth(at(P, 684).toDouble());
            shape->setBaseTextSize(at(P, 680).toDouble());
            // The show-point flag belongs to the text mark class.
            if (auto *text = dynamic_cast<GraphicsLTextItem *>(shape))
                text->setShowPoint(at(S, 683).toBool());
        } else if (type == DrawPosition) {
            shape->setLineColor(at(S, 576));
            // The scaled width is cut to a whole number here, so 1.5 becomes 1; the base width
            // below keeps its fraction.
            shape->setLineWidth(int(at(S, 577).toDouble()), false);
            // The text block covers 578 to 586. Its second key, 579, is the text size, which is
            // why the base text size below reads that key.
            applyTextBlock(shape, S, 578);
            shape->setShowValue(Position, at(S, 575).toBool());
            shape->updateGeometry();
            shape->setBaseLineWidth(at(P, 577).toDouble());
            shape->setBaseTextSize(at(P, 579).toDouble());
        } else if (type == DrawSerialNumber) {
            shape->setShowValue(SerialNumber, at(S, 587).toBool());
            shape->setLineColor(at(S, 588));
            shape->setLineWidth(at(S, 589), false);
            // Covers 590 to 598, with the text size at 591.
            applyTextBlock(shape, S, 590);
            shape->setBaseLineWidth(at(P, 589).toDouble());
            shape->setBaseTextSize(at(P, 591).toDouble());
        } else {
            // A type that matches no marker row either leaves this loop untouched and has received
            // only the properties and label settings from above.
            for (const MarkerRow &marker : MarkerRows) {
                if (marker.type != type)
                    continue;
                shape->setLineColor(at(S, marker.colour));
                shape->setLineWidth(at(S, marker.width), false);
                shape->setLineStyle(at(S, marker.style));
                shape->setBaseLineWidth(at(P, marker.width).toDouble());
            }
        }
        emit itemUpdate(shape);
        shape->updateGeometry();
    }
}

// Writes one style block to a shape, reading the values by fixed position. A record with fewer
// than 12 values is refused as a whole, its show flags included, because the indexes up to 11
// would run past the list.
void MainScene::applyShapeStyle(GraphicsItemBase *shape, const ShapeStyleRecord &record)
{
    if (!shape || record.values.size() < 12)
        return;
    // Stops at the end of the shorter list, so a kind without a flag is ignored instead of read
    // out of range.
    for (int i = 0; i < record.showKinds.size() && i < record.showFlags.size(); ++i)
        shape->setShowValue(record.showKinds.at(i), record.showFlags.at(i));
    // Read before the colours change, so that the highlight can be put back on the points once
    // setPointColor has given them the ordinary line colour.
    const bool highlighted = shape->isSelectedHighlight();
    const QList<QVariant> &v = record.values;
    shape->setLineColor(v.at(0));
    shape->setPointColor(v.at(0));
    if (highlighted)
        shape->updatePointsAppearance(true);
    shape->setLineWidth(v.at(1), false);
    shape->setPointLineWidth(v.at(1));
    shape->setLineStyle(v.at(2));
    shape->setTextColor(v.at(3));
    shape->setTextSize(v.at(4));
    shape->setTextBold(v.at(5));
    shape->setTextItalic(v.at(6));
    shape->setTextUnderline(v.at(7));
    shape->setTextBackgroundVisible(v.at(8));
    shape->setTextBackgroundColor(v.at(9));
    shape->setTextBorderVisible(v.at(10));
    shape->setTextBorderStyle(v.at(11));
    // With 13 values the colour brings its own alpha. Index 13 exists only from 14 values on,
    // where the alpha is a separate setting.
    if (v.size() == 13) {
        shape->setFillColor(v.at(12));
    } else if (v.size() >= 14) {
        QColor fill = v.at(12).value<QColor>();
        // Alpha runs from 0 to 255. A missing setting reads as 0 and makes the fill fully
        // transparent.
        fill.setAlpha(v.at(13).toInt());
        shape->setFillColor(fill);
    }
}

// Gives a camera region rectangle its line, point and text sizes. Drawn sizes come from the scaled
// copy and base sizes from the unscaled settings. Colours are not touched; createRegionItem sets
// them after this call.
void MainScene::applyRegionDefaultStyle(GraphicsItemBase *item)
{
    if (!item)
        return;
    const QMap<DrawProperty, QVariant> &S = m_scaledDrawProperties;
    item->setBaseLineWidth(m_drawProperties.value(DrawProperty::DefaultLineWidth).toDouble());
    item->setLineWidth(S.value(DrawProperty::DefaultLineWidth), false);
    item->setLineStyle(1);
    item->setPointLineWidth(S.value(DrawProperty::PointWidth));
    item->setTextSize(S.value(DrawProperty::DefaultTextSize));
    item->setBaseTextSize(m_drawProperties.value(DrawProperty::DefaultTextSize).toDouble());
    // Grows with the item scale: 7 at scale 1, 14 at scale 2.
    item->setPointSize(7 * m_itemScale);
}

// Stores one changed setting and, for keys 697 to 703, passes it straight on to the camera region
// rectangles. For other keys the new value is only stored here.
void MainScene::onDrawPropertyChanged(DrawProperty property, QVariant var)
{
    m_drawProperties.insert(property, var);
    const int key = int(property);
    if (key < 697 || key > 703)
        return;
    // Recolours line, text and points of one region. Without a rectangle there is nothing to do:
    // createRegionItem later picks up the stored colour through regionColour.
    auto colourRegion = [&](Region region) {
        GraphicsCustomRectItem *item = m_regions[region];
        if (!item)
            return false;
        item->setLineColor(var);
        item->setTextColor(var);
        item->setPointColor(var);
        return true;
    };
    // The region of interest is left out, so changes of text size and line width do not reach its
    // rectangle here.
    const Region sized[] = {FocusRegion, ExposureRegion, WhiteBalanceRegion, BlackBalanceRegion, ScanRegion};
    switch (key) {
    case 697:
        if (m_localFocusRect) {
            // pen() returns a copy, so the changed pen has to be set again to take effect.
            QPen pen = m_localFocusRect->pen();
            pen.setColor(var.value<QColor>());
            m_localFocusRect->setPen(pen);
        }
        colourRegion(FocusRegion);
        break;
    case 698: colourRegion(ExposureRegion); break;
    case 699: colourRegion(WhiteBalanceRegion); break;
    case 700: colourRegion(BlackBalanceRegion); break;
    case 703: colourRegion(ScanRegion); break;
    case 701: {
        const double scaled = var.toDouble() * m_itemScale;
        // The scaled copy must follow the single change, or later readers of it would still get
        // the old size. With value 12 and item scale 1.5 both the copy and the rectangles get 18.
        m_scaledDrawProperties.insert(property, scaled);
        for (Region region : sized) {
            if (m_regions[region])
                m_regions[region]->setTextSize(scaled);
        }
        break;
    }
    case 702: {
        const double scaled = var.toDouble() * m_itemScale;
        m_scaledDrawProperties.insert(property, scaled);
        if (m_localFocusRect) {
            QPen pen = m_localFocusRect->pen();
            // A floating-point width keeps the fraction that scaling brings in, such as 1 * 1.5 =
            // 1.5.
            pen.setWidthF(scaled);
            m_localFocusRect->setPen(pen);
        }
        for (Region region : sized) {
            if (m_regions[region])
                m_regions[region]->setLineWidth(scaled, false);
        }
        break;
    }
    default:
        break;
    }
}
