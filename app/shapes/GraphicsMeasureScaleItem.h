// GraphicsMeasureScaleItem: the scale bar (kind 46), a horizontal bracket of
// known length with the length text under it and the calibration's
// magnification text above it. The scene builds at most one per tab, places
// its two ends and hands it the style settings.
#pragma once

#include "shapes/GraphicsArcItem.h"

struct CalibrateData;
class QGraphicsTextItem;

class GraphicsMeasureScaleItem : public GraphicsArcItem
{
    Q_OBJECT

public:
    enum { Type = QGraphicsItem::UserType + 5 };

    using GraphicsArcItem::GraphicsArcItem;

    // Writes a calibration's scale-bar look into drawing properties: length
    // text, line width, colour, text size, the not-nosepiece flag, font
    // family and the decimals (clamped to 0..4, as the bar shows them).
    static void writeCalibrationStyle(const CalibrateData &calibration, QMap<DrawProperty, QVariant> &properties);

    int type() const override { return Type; }
    int typeId() const override { return 46; }

    void setLineColor(const QVariant &color) override;
    void renderTo(QPainter *painter) override;
    QString valueText(int kind) const override;
    // Hands a new length to the scene, which re-lays out the bar.
    void setScaleLength(int, double length) override;
    void setItemScale(double itemScale) override;
    QVariant updateMeasure() override;
    bool updateAuxiliaryLines(QPainter *painter) override;
    // Creates the two text items, hides the control points and reads the
    // scale-bar settings (text visibility, base sizes, font, decimals).
    void applyProperties() override;

    QGraphicsTextItem *scaleTextItem() const { return m_scaleTextItem; }
    QGraphicsTextItem *calibrationTipItem() const { return m_calibrationTipItem; }
    QString scaleText() const { return m_scaleText; }
    void setScaleText(const QString &text) { m_scaleText = text; }
    void setScaleTextVisible(bool visible);
    void setCalibrationTipEnabled(bool on);
    void updateCalibrationTip();
    QString fontFamily() const { return m_fontFamily; }
    void setFontFamily(const QString &family);
    int decimalPrecision() const { return m_decimalPrecision; }
    void setDecimalPrecision(int decimals);
    void setNotNosepiece(bool on) { m_notNosepiece = on; }

protected:
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event) override;

private:
    bool m_notNosepiece = false;
    QString m_scaleText;
    QGraphicsTextItem *m_scaleTextItem = nullptr;
    QGraphicsTextItem *m_calibrationTipItem = nullptr;
    bool m_calibrationTip = false;
    QString m_fontFamily;
    int m_decimalPrecision = 2;
};
