// DrawGraphicsInfo: the appearance and display-option record of one drawing
// tool (what its shapes show, how line, text and fill look, which rows of
// its property panel exist). A plain value; its options are stored one by
// one in the "draw" settings group under the tool name + the option's key.
#pragma once

#include <QColor>
#include <QMap>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QVariant>

class QWidget;

// The shape drawn at both ends of a line.
enum PointShape : int {
    PointShapeCross = 2,       // an x
    PointShapeFilledArrow = 3, // filled arrow head, pointing outwards
    PointShapeOpenArrow = 4,   // two wings, no fill
    PointShapeTick = 5,        // a stroke across the end
};
Q_DECLARE_METATYPE(PointShape)

template <typename T>
struct DrawOption
{
    QWidget *widget = nullptr; // the panel control editing it, not owned
    bool enabled = false;      // the option belongs to the tool
    T value;
};

struct DrawGraphicsInfo
{
    // The options in declared order; the number is the option's index in
    // every option table of the panels.
    enum Option : int {
        ShowLength, ShowWidth, ShowHeight, ShowRadian, ShowRadius, ShowDiameter, ShowPerimeter, ShowArea,
        ShowDistance, TextUnderline, StackedClosingLength, ShowEccentricity, ShowCenter, ShowAngle, ShowPosition,
        ShowSeriaNumber, ShowDataType, ShowAuxiliaryLine, ShowCumulativeMode, ShowArrow, ShowTextBackground,
        TextBorder, TextBold, TextItalics,
        Color, TextColor, FillColor, TextBackgroundColor,
        Style, PointShapeOption, TextBorderStyle, Width, TextSize, AuxiliaryLineLength, FillTransparency,
        ShowPaintGuideLine,
        OptionCount
    };
    static constexpr int BoolCount = 24;
    static constexpr int ColorCount = 4;

    DrawOption<bool> showLength{nullptr, false, false};
    DrawOption<bool> showWidth{nullptr, false, false};
    DrawOption<bool> showHeight{nullptr, false, false};
    DrawOption<bool> showRadian{nullptr, false, false};
    DrawOption<bool> showRadius{nullptr, false, false};
    DrawOption<bool> showDiameter{nullptr, false, false};
    DrawOption<bool> showPerimeter{nullptr, false, false};
    DrawOption<bool> showArea{nullptr, false, false};
    DrawOption<bool> showDistance{nullptr, false, false};
    DrawOption<bool> textUnderline{nullptr, false, false};
    DrawOption<bool> stackedClosingLength{nullptr, false, false};
    DrawOption<bool> showEccentricity{nullptr, false, false};
    DrawOption<bool> showCenter{nullptr, false, false};
    DrawOption<bool> showAngle{nullptr, false, false};
    DrawOption<bool> showPosition{nullptr, false, false};
    DrawOption<bool> showSeriaNumber{nullptr, false, false};
    DrawOption<bool> showDataType{nullptr, false, false};
    DrawOption<bool> showAuxiliaryLine{nullptr, false, false};
    DrawOption<bool> showCumulativeMode{nullptr, false, false};
    DrawOption<bool> showArrow{nullptr, false, false};
    DrawOption<bool> showTextBackground{nullptr, false, false};
    DrawOption<bool> textBorder{nullptr, false, false};
    DrawOption<bool> textBold{nullptr, false, false};
    DrawOption<bool> textItalics{nullptr, false, false};
    DrawOption<QColor> color{nullptr, false, QColor(255, 0, 0, 255)};
    DrawOption<QColor> textColor{nullptr, false, QColor(255, 0, 0, 255)};
    DrawOption<QColor> fillColor{nullptr, false, QColor(255, 0, 0, 255)};
    DrawOption<QColor> textBackgroundColor{nullptr, false, QColor(255, 0, 0, 255)};
    DrawOption<int> style{nullptr, false, 1};
    DrawOption<int> pointShape{nullptr, false, 2};
    DrawOption<int> textBorderStyle{nullptr, false, 1};
    DrawOption<int> width{nullptr, false, 1};
    DrawOption<int> textSize{nullptr, false, 13};
    DrawOption<int> auxiliaryLineLength{nullptr, false, 0};
    DrawOption<int> fillTransparency{nullptr, false, 0};
    DrawOption<int> showPaintGuideLine{nullptr, false, 0};
    // Row object name ("drawSet1_widget" …) -> shown; a missing row is hidden.
    QMap<QString, bool> groupVisible;

    // Generic access by option index.
    QWidget *&widgetAt(int option);
    bool &enabledAt(int option);
    bool isEnabled(int option) const;
    QVariant valueAt(int option) const;
    // Converts the variant to the option's type (bool, colour from its
    // text, int).
    void setValueAt(int option, const QVariant &value);

    // The option's key name ("ShowLength", "PointShape" …).
    static QString keyName(int option);
    // Index of the key name in the panels' property-name table.
    static int propertyIndex(int option);
    // The value read when the option's key is absent from the settings.
    static QVariant readDefault(int option);
    // The object name of the panel control bound to the option.
    static QString controlName(int option);
};
