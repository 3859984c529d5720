// The tool property panels: one small class per drawing tool over
// DrawSetWidget. Each class only names its options (initSetWidgets, from
// the option table in ToolDrawSetWidgets.cpp) and draws its sample shape
// (setDrawGraphicsInfo, ToolDrawSetWidgetPreviews.cpp); a derived panel
// has a meta-object of its own, so it reads and writes its own keys
// ("HLineWidth", not "LineWidth"). The classes are declared together
// because each is a few lines over the shared base.
#pragma once

#include "dialogs/DrawSetWidget.h"

// The panel of a drawing tool (DrawType number), parentless; null for a
// tool without a panel.
DrawSetWidget *createToolPanel(int drawType);

// A guide segment perpendicular to from->to through `through`: across the
// whole area at level 0, else min(width, height) / 2^level long.
QLineF auxiliaryLineSegment(const QPointF &through, const QPointF &from, const QPointF &to, const QRectF &area,
                            int level);

class LineDrawSetWidget : public DrawSetWidget
{
    Q_OBJECT

public:
    LineDrawSetWidget();

    void initSetWidgets() override;
    void setDrawGraphicsInfo() override;
};

class ThreePointLineDrawSetWidget : public DrawSetWidget
{
    Q_OBJECT

public:
    ThreePointLineDrawSetWidget();

    void initSetWidgets() override;
    void setDrawGraphicsInfo() override;
};

class HLineDrawSetWidget : public LineDrawSetWidget
{
    Q_OBJECT

public:
    HLineDrawSetWidget();

    void setDrawGraphicsInfo() override;
};

class VLineDrawSetWidget : public LineDrawSetWidget
{
    Q_OBJECT

public:
    VLineDrawSetWidget();

    void setDrawGraphicsInfo() override;
};

class ParLineDrawSetWidget : public DrawSetWidget
{
    Q_OBJECT

public:
    ParLineDrawSetWidget();

    void initSetWidgets() override;
    void setDrawGraphicsInfo() override;
};

class FourPointParLineDrawSetWidget : public DrawSetWidget
{
    Q_OBJECT

public:
    FourPointParLineDrawSetWidget();

    void initSetWidgets() override;
    void setDrawGraphicsInfo() override;
};

class AnyParLineDrawSetWidget : public DrawSetWidget
{
    Q_OBJECT

public:
    AnyParLineDrawSetWidget();

    void initSetWidgets() override;
    void setDrawGraphicsInfo() override;
};

class VerLineDrawSetWidget : public DrawSetWidget
{
    Q_OBJECT

public:
    VerLineDrawSetWidget();

    void initSetWidgets() override;
    void setDrawGraphicsInfo() override;
};

class FourPointVerLineDrawSetWidget : public DrawSetWidget
{
    Q_OBJECT

public:
    FourPointVerLineDrawSetWidget();

    void initSetWidgets() override;
    void setDrawGraphicsInfo() override;
};

class AnyVerLineDrawSetWidget : public DrawSetWidget
{
    Q_OBJECT

public:
    AnyVerLineDrawSetWidget();

    void initSetWidgets() override;
    void setDrawGraphicsInfo() override;
};

class LineCircleDrawSetWidget : public DrawSetWidget
{
    Q_OBJECT

public:
    LineCircleDrawSetWidget();

    void initSetWidgets() override;
    void setDrawGraphicsInfo() override;
};

class CircleCenterLineDrawSetWidget : public DrawSetWidget
{
    Q_OBJECT

public:
    CircleCenterLineDrawSetWidget();

    void initSetWidgets() override;
    void setDrawGraphicsInfo() override;
};

class TwoCircleDrawSetWidget : public DrawSetWidget
{
    Q_OBJECT

public:
    TwoCircleDrawSetWidget();

    void initSetWidgets() override;
    void setDrawGraphicsInfo() override;
};

class FourPointTwoCircleDrawSetWidget : public TwoCircleDrawSetWidget
{
    Q_OBJECT

public:
    FourPointTwoCircleDrawSetWidget();
};

class RectDrawSetWidget : public DrawSetWidget
{
    Q_OBJECT

public:
    RectDrawSetWidget();

    void initSetWidgets() override;
    void setDrawGraphicsInfo() override;
};

class ThreePointRectDrawSetWidget : public RectDrawSetWidget
{
    Q_OBJECT

public:
    ThreePointRectDrawSetWidget();

    void setDrawGraphicsInfo() override;
};

class PolyDrawSetWidget : public DrawSetWidget
{
    Q_OBJECT

public:
    PolyDrawSetWidget();

    void initSetWidgets() override;
    void setDrawGraphicsInfo() override;
};

class AnyLineDrawSetWidget : public DrawSetWidget
{
    Q_OBJECT

public:
    AnyLineDrawSetWidget();

    void initSetWidgets() override;
    void setDrawGraphicsInfo() override;
};

class CircleDrawSetWidget : public DrawSetWidget
{
    Q_OBJECT

public:
    CircleDrawSetWidget();

    void initSetWidgets() override;
    void setDrawGraphicsInfo() override;
};

class RadiusCircleDrawSetWidget : public CircleDrawSetWidget
{
    Q_OBJECT

public:
    RadiusCircleDrawSetWidget();
};

class DiameterCircleDrawSetWidget : public CircleDrawSetWidget
{
    Q_OBJECT

public:
    DiameterCircleDrawSetWidget();
};

class CenterRadiusConcentricCircleDrawSetWidget : public DrawSetWidget
{
    Q_OBJECT

public:
    CenterRadiusConcentricCircleDrawSetWidget();

    void initSetWidgets() override;
    void setDrawGraphicsInfo() override;
};

class FourPointConcentricCircleDrawSetWidget : public DrawSetWidget
{
    Q_OBJECT

public:
    FourPointConcentricCircleDrawSetWidget();

    void initSetWidgets() override;
    void setDrawGraphicsInfo() override;
};

class AnyPointConcentricCircleDrawSetWidget : public CenterRadiusConcentricCircleDrawSetWidget
{
    Q_OBJECT

public:
    AnyPointConcentricCircleDrawSetWidget();
};

class TwoPointEllipseDrawSetWidget : public DrawSetWidget
{
    Q_OBJECT

public:
    TwoPointEllipseDrawSetWidget();

    void initSetWidgets() override;
    void setDrawGraphicsInfo() override;
};

class ThreePointEllipseDrawSetWidget : public TwoPointEllipseDrawSetWidget
{
    Q_OBJECT

public:
    ThreePointEllipseDrawSetWidget();
};

class FivePointEllipseDrawSetWidget : public TwoPointEllipseDrawSetWidget
{
    Q_OBJECT

public:
    FivePointEllipseDrawSetWidget();
};

class ArcDrawSetWidget : public DrawSetWidget
{
    Q_OBJECT

public:
    ArcDrawSetWidget();

    void initSetWidgets() override;
    void setDrawGraphicsInfo() override;
};

class FourAngleDrawSetWidget : public DrawSetWidget
{
    Q_OBJECT

public:
    FourAngleDrawSetWidget();

    void initSetWidgets() override;
    void setDrawGraphicsInfo() override;
};

class ThreeAngleDrawSetWidget : public FourAngleDrawSetWidget
{
    Q_OBJECT

public:
    ThreeAngleDrawSetWidget();
};

class PositionDrawSetWidget : public DrawSetWidget
{
    Q_OBJECT

public:
    PositionDrawSetWidget();

    void initSetWidgets() override;
    void setDrawGraphicsInfo() override;
};

class SerialNumberDrawSetWidget : public DrawSetWidget
{
    Q_OBJECT

public:
    SerialNumberDrawSetWidget();

    void initSetWidgets() override;
    void setDrawGraphicsInfo() override;
};
