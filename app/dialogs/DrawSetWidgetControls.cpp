// DrawSetWidget: the form, the four control tables and the rule that turns
// a control's object name into its class, configuration and slot.
#include "dialogs/DrawSetWidget.h"

#include "dialogs/DrawSetWidgetUi.h"
#include "dialogs/LineStyleCombobox.h"
#include "dialogs/QArrowTypeCombobox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

// Builds the panel's form: a preview area that takes the spare height, and below it four rows
// filled from tables of ControlSpec. setupUi creates the containers and layouts, createControls
// walks the tables, and createControl derives each widget's class and slot from the suffix of its
// object name. Controls for all tools are created once and then hidden; which of them appear is
// decided later by showing them by name. An object name is therefore a contract: it selects the
// class here and is the key for every later lookup.
void Ui::DrawSetWidget::setupUi(QWidget *panel)
{
    if (panel->objectName().isEmpty())
        panel->setObjectName(QStringLiteral("DrawSetWidget"));
    panel->resize(1091, 574);
    panel->setWindowTitle(QStringLiteral("Form"));
    verticalLayout = new QVBoxLayout(panel);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setSpacing(0);
    verticalLayout->setContentsMargins(0, 0, 0, 0);
    drawGraphics_widget = new QWidget(panel);
    drawGraphics_widget->setObjectName(QStringLiteral("drawGraphics_widget"));
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    drawGraphics_widget->setSizePolicy(policy);
    drawGraphics_layout = new QHBoxLayout(drawGraphics_widget);
    drawGraphics_layout->setObjectName(QStringLiteral("drawGraphics_layout"));
    drawGraphics_layout->setSpacing(0);
    drawGraphics_layout->setContentsMargins(0, 0, 0, 0);
    verticalLayout->addWidget(drawGraphics_widget);
    for (int row = 0; row < 4; ++row) {
        // Row 0 becomes "drawSet1_widget", the same name that keys groupVisible in the record, so
        // the numbering has to stay in step with it.
        drawSet[row] = new QWidget(panel);
        drawSet[row]->setObjectName(QStringLiteral("drawSet%1_widget").arg(row + 1));
        drawSetLayout[row] = new QHBoxLayout(drawSet[row]);
        drawSetLayout[row]->setObjectName(QStringLiteral("drawSet%1_layout").arg(row + 1));
        drawSetLayout[row]->setSpacing(9);
        drawSetLayout[row]->setContentsMargins(9, 9, 9, 9);
        verticalLayout->addWidget(drawSet[row]);
    }
    drawSet[3]->setMinimumSize(0, 0);
}

namespace {

const QList<Qt::PenStyle> PenStyles = {Qt::SolidLine, Qt::DashLine, Qt::DotLine, Qt::DashDotLine};
const QList<PointShape> PointShapes = {PointShapeCross, PointShapeFilledArrow, PointShapeOpenArrow, PointShapeTick};

// The basis for every spec here, not just captions: the class comes from the name's suffix, so
// "bold_btn" passed to it becomes a push button. Without a text the spec's list stays empty, and a
// minimum width of 0 sets no minimum.
ControlSpec label(const char *name, const char *text = nullptr, int minimumWidth = 0)
{
    ControlSpec spec;
    spec.objectName = QLatin1String(name);
    if (text)
        spec.texts << QLatin1String(text);
    spec.minimumWidth = minimumWidth;
    return spec;
}

ControlSpec range(const char *name, int minimum, int maximum)
{
    ControlSpec spec = label(name);
    spec.minimum = minimum;
    spec.maximum = maximum;
    return spec;
}

ControlSpec styles(const char *name)
{
    ControlSpec spec = label(name, nullptr, 100);
    spec.penStyles = PenStyles;
    return spec;
}

// The texts become the combo box's entries. The record stores the chosen position, so reordering
// or inserting entries changes the meaning of values already stored.
ControlSpec items(const char *name, const QStringList &texts)
{
    ControlSpec spec = label(name);
    spec.texts = texts;
    return spec;
}

// What the shapes show.
QList<ControlSpec> showRow()
{
    // Table order is the left-to-right order in the row. Positions in the guide line list are what
    // gets stored: "Hide" is 0 and "AlwaysShow" is 2.
    return {
        label("show_label", "Show", 40),
        label("showLength_checkBox", "Length"),
        label("showWidth_checkBox", "Width"),
        label("showHeight_checkBox", "Height"),
        label("showRadian_checkBox", "Radian"),
        label("showRadius_checkBox", "Radius"),
        label("showDiameter_checkBox", "Diameter"),
        label("showPerimeter_checkBox", "Perimeter"),
        label("showArea_checkBox", "Area"),
        label("showDistance_checkBox", "Distance"),
        label("stackedClosingLength_checkBox", "Stacked closing length"),
        label("showEccentricity_checkBox", "Eccentricity"),
        label("showCenter_checkBox", "Center"),
        label("showAngle_checkBox", "Angle"),
        label("showPosition_checkBox", "Position"),
        label("showSeriaNumber_checkBox", "No."),
        label("showDataType_checkBox", "DataType"),
        label("showReferenceGuideLine_checkBox", "ReferenceGuideLine"),
        label("cumulative_checkBox", "Cumulative Mode"),
        label("paintGuideLine_label", "PaintGuideLine"),
        items("paintGuideLine_comboBox", {"Hide", "ShowOnSelect", "AlwaysShow", "ShowOnDraw"}),
        label("showArrow_checkBox", "Arrow"),
    };
}

// In the auxiliary length list, position n stands for 1 divided by 2 to the power n: position 3 is
// "1/8" and position 9 is "1/512".
QList<ControlSpec> lineRow()
{
    ControlSpec arrows = label("arrowType_arrowTypeComboBox", nullptr, 100);
    arrows.pointShapes = PointShapes;
    return {
        label("lineSet_label", "Line:", 40),
        label("lineColor_label", "Color:"),
        label("lineColor_tBtn", "..."),
        label("lineWidth_label", "Width", 60),
        range("lineWidth_spinBox", 1, 9),
        label("lineType_label", "Line Type:"),
        styles("lineStyle_lineStylecomboBox"),
        label("arrowType_label", "Arrow Type:"),
        arrows,
        label("auxiliaryLineLength_label", "AuxiliaryLineLength:"),
        items("auxiliaryLineLength_comboBox",
              {"1", "1/2", "1/4", "1/8", "1/16", "1/32", "1/64", "1/128", "1/256", "1/512"}),
    };
}

// The size range starts at 13, which is also the record's initial text size. The spin box cannot
// show a smaller value and clamps it.
QList<ControlSpec> textRow()
{
    return {
        label("textSet_label", "Text:", 40),
        label("textColor_label", "Color:"),
        label("textColor_tBtn", "..."),
        label("textSize_label", "Size", 60),
        range("textWidth_spinBox", 13, 72),
        label("bold_btn", "B", 25),
        label("italics_btn", "I", 25),
        label("underline_btn", "U", 25),
        label("textBackground_checkBox", "Background"),
        label("textBackgroundColor_tBtn", "..."),
        label("border_checkBox", "Border:"),
        styles("borderStyle_lineStylecomboBox"),
    };
}

// The slider spans the full alpha range that the preview applies to the fill colour.
// transparencyVal_label has no text of its own, so it gets no entry in m_controlTexts; its number
// is written by the slider code.
QList<ControlSpec> fillRow()
{
    return {
        label("fill_label", "Fill:", 40),
        label("fillColor_label", "Color:"),
        label("fillColor_tBtn", "..."),
        label("transparency_label", "Transparency"),
        range("transparency_slider", 0, 255),
        label("transparencyVal_label"),
    };
}

} // namespace

void DrawSetWidget::createControls()
{
    const QList<ControlSpec> rows[4] = {showRow(), lineRow(), textRow(), fillRow()};
    for (int row = 0; row < 4; ++row) {
        for (const ControlSpec &spec : rows[row]) {
            // A null result means that the suffix was not recognised, and the entry is skipped.
            // addWidget also moves the control from the panel to the row widget, which
            // hideAllControls relies on.
            if (QWidget *control = createControl(spec))
                ui->drawSetLayout[row]->addWidget(control, 0);
        }
        // The trailing stretch takes up the free width and keeps the visible controls together at
        // the left.
        ui->drawSetLayout[row]->addStretch(0);
    }
}

QWidget *DrawSetWidget::createControl(const ControlSpec &spec)
{
    const QString &name = spec.objectName;
    // value(0) gives an empty string when the spec has no texts, so the branches below can use it
    // unchecked.
    const QString first = spec.texts.value(0);
    QWidget *control = nullptr;
    // The order matters: "_tBtn" before "_btn"; "_comboBox" does not match
    // the pickers ("lineStylecomboBox", "arrowTypeComboBox").
    if (name.contains(QLatin1String("_label"))) {
        auto *l = new QLabel(this);
        if (!spec.texts.isEmpty())
            l->setText(first);
        control = l;
    } else if (name.contains(QLatin1String("_checkBox"))) {
        auto *b = new QCheckBox(first, this);
        // clicked fires on user action but not on setChecked, so filling the panel from a record
        // does not come back through the slot.
        connect(b, &QCheckBox::clicked, this, &DrawSetWidget::onCheckBoxCliclk);
        control = b;
    } else if (name.contains(QLatin1String("_comboBox"))) {
        auto *c = new QComboBox(this);
        c->addItems(spec.texts);
        // Connected only after the items are added: the first item moves the current index from -1
        // to 0 and emits the signal. The slot would then reach refreshPreview while
        // m_graphicsWidget is still null.
        connect(c, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &DrawSetWidget::onComboBoxIndexChanged);
        control = c;
    } else if (name.contains(QLatin1String("_tBtn"))) {
        auto *b = new QToolButton(this);
        b->setText(first);
        connect(b, &QToolButton::clicked, this, &DrawSetWidget::onToolBtnCliclk);
        control = b;
    } else if (name.contains(QLatin1String("_btn"))) {
        auto *b = new QPushButton(first, this);
        // Without this clicked would always pass false, and bold, italics and underline could not
        // be switched on.
        b->setCheckable(true);
        connect(b, &QPushButton::clicked, this, &DrawSetWidget::onPushBtnCliclk);
        control = b;
    } else if (name.contains(QLatin1String("_spinBox"))) {
        auto *s = new QSpinBox(this);
        s->setMaximum(spec.maximum);
        s->setMinimum(spec.minimum);
        // The connection comes after the range for the same reason as with the combo box: raising
        // the minimum to 13 moves the value from 0 to 13 and emits valueChanged.
        connect(s, QOverload<int>::of(&QSpinBox::valueChanged), this, &DrawSetWidget::onSpinBoxValueChanged);
        control = s;
    } else if (name.contains(QLatin1String("_lineStylecomboBox"))) {
        auto *p = new LineStyleCombobox(this);
        p->addPenStyles(spec.penStyles);
        p->setProperty("flag", QStringLiteral("Combox"));
        connect(p, &LineStyleCombobox::SelectedItemChanged, this, &DrawSetWidget::onLineStyleComboBoxIndexChanged);
        control = p;
    } else if (name.contains(QLatin1String("_arrowTypeComboBox"))) {
        auto *p = new QArrowTypeCombobox(this);
        p->addPointShapes(spec.pointShapes);
        p->setProperty("flag", QStringLiteral("Combox"));
        connect(p, &QArrowTypeCombobox::selectedItemChanged, this, &DrawSetWidget::onPointShapeComboBoxIndexChanged);
        control = p;
    } else if (name.contains(QLatin1String("_slider"))) {
        auto *s = new QSlider(Qt::Horizontal, this);
        s->setRange(spec.minimum, spec.maximum);
        connect(s, &QSlider::valueChanged, this, &DrawSetWidget::onSliderValueChanged);
        control = s;
    } else {
        return nullptr;
    }
    if (spec.minimumWidth > 0)
        control->setMinimumWidth(spec.minimumWidth);
    if (spec.minimumHeight > 0)
        control->setMinimumHeight(spec.minimumHeight);
    // setupPanel finds the controls by this name, so it must equal what controlName returns for
    // the option.
    control->setObjectName(name);
    // Keeps the original captions by control, so that retranslation can start from them and not
    // from text already translated.
    if (!spec.texts.isEmpty())
        m_controlTexts.insert(control, spec.texts);
    return control;
}

void DrawSetWidget::hideAllControls()
{
    // Looks exactly two levels deep: the containers directly under the panel, then the controls
    // directly inside them. Controls are hidden one by one so that showing a row later does not
    // reveal them all; each needs its own setVisible(true).
    const QList<QWidget *> rows = findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
    for (QWidget *row : rows) {
        for (QWidget *control : row->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
            control->hide();
        row->hide();
    }
    // The loop has hidden the preview's container as well. Only the container is shown again, so
    // this method has to run before the preview widget is placed inside it.
    ui->drawGraphics_widget->show();
}
