// MarkerPropertySetDialog: the form, the five kind layouts (which size
// fields a kind shows and which keys they carry) and the collection of the
// marker keys.
#include "dialogs/MarkerPropertySetDialog.h"
#include "foundation/FormHelpers.h"

#include "dialogs/LineStyleCombobox.h"
#include "foundation/TranslationManager.h"

#include <QColorDialog>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

using FormHelpers::swatchStyle;
using FormHelpers::named;
using FormHelpers::tall;

// The size fields in form order.
enum Field { WidthRadius, Height, RectWidth, RectHeight, XOffset, YOffset, Rotate, FieldCount };

struct FieldUse
{
    const char *textId; // nullptr: the pair is hidden
    int key;
};

// Per kind (cross, rectangle, circle, cross+rectangle, cross+circle): the
// label text and key each size field shows.
const FieldUse KindLayouts[5][FieldCount] = {
    {{"id_cross_width", 617}, {"id_cross_height", 618}, {nullptr, 0}, {nullptr, 0},
     {"id_x_offset", 622}, {"id_y_offset", 623}, {"id_rotate", 624}},
    {{"id_rectangle_width", 620}, {"id_rectangle_height", 621}, {nullptr, 0}, {nullptr, 0},
     {"id_x_offset", 622}, {"id_y_offset", 623}, {"id_rotate", 624}},
    {{"id_circle_radius", 619}, {nullptr, 0}, {nullptr, 0}, {nullptr, 0},
     {"id_x_offset", 622}, {"id_y_offset", 623}, {nullptr, 0}},
    {{"id_cross_width", 617}, {"id_cross_height", 618}, {"id_rectangle_width", 620}, {"id_rectangle_height", 621},
     {"id_x_offset", 622}, {"id_y_offset", 623}, {"id_rotate", 624}},
    {{"id_cross_width", 617}, {"id_cross_height", 618}, {"id_circle_radius", 619}, {nullptr, 0},
     {"id_x_offset", 622}, {"id_y_offset", 623}, {"id_rotate", 624}},
};

struct KeyFrom
{
    int key;
    Field field;
};

// What OK writes per kind, in order: a kind seeds the sizes it does not
// show from the fields it does.
const QVector<KeyFrom> KindWrites[5] = {
    {{617, WidthRadius}, {618, Height}, {622, XOffset}, {623, YOffset}, {624, Rotate}, {620, WidthRadius},
     {621, Height}, {619, WidthRadius}},
    {{620, WidthRadius}, {621, Height}, {622, XOffset}, {623, YOffset}, {624, Rotate}, {617, WidthRadius},
     {618, Height}, {619, WidthRadius}},
    {{619, WidthRadius}, {622, XOffset}, {623, YOffset}, {617, WidthRadius}, {620, WidthRadius}},
    {{617, WidthRadius}, {618, Height}, {620, RectWidth}, {621, RectHeight}, {622, XOffset}, {623, YOffset},
     {624, Rotate}, {619, RectWidth}},
    {{619, RectWidth}, {617, WidthRadius}, {618, Height}, {622, XOffset}, {623, YOffset}, {624, Rotate}},
};

const char *const KindTexts[5] = {"id_cross", "id_rectangle", "id_circle_upper", "id_cross_rectangle",
                                  "id_cross_circle"};

} // namespace

struct MarkerPropertySetDialog::Form
{
    QGridLayout *gridLayout_2 = nullptr;
    QLabel *typeIcon_lab = nullptr;
    QLabel *type_lab = nullptr;
    QComboBox *type_comboBox = nullptr;
    QWidget *widget = nullptr;
    QLabel *labels[FieldCount] = {};
    QSpinBox *boxes[FieldCount] = {};
    QLabel *label = nullptr;
    QToolButton *lineColor_tBtn = nullptr;
    QLabel *label_2 = nullptr;
    LineStyleCombobox *lineStylePic_comboBox = nullptr;
    QLabel *label_3 = nullptr;
    QComboBox *lineSize_comboBox = nullptr;
    QLabel *label_4 = nullptr;
    QCheckBox *showScale_checkBox = nullptr;
    QCheckBox *showScaleValue_checkBox = nullptr;
    QPushButton *OK_btn = nullptr;
    QPushButton *Cancel_btn = nullptr;

    void setupUi(QDialog *dialog)
    {
        dialog->setObjectName(QStringLiteral("MarkerPropertySetDialog"));
        dialog->resize(386, 505);
        gridLayout_2 = named(new QGridLayout(dialog), "gridLayout_2");
        typeIcon_lab = named(new QLabel(dialog), "typeIcon_lab");
        type_lab = named(new QLabel(dialog), "type_lab");
        type_comboBox = named(new QComboBox(dialog), "type_comboBox");
        type_comboBox->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        gridLayout_2->addWidget(typeIcon_lab, 0, 0);
        gridLayout_2->addWidget(type_lab, 0, 1);
        gridLayout_2->addWidget(type_comboBox, 0, 2);
        gridLayout_2->addItem(new QSpacerItem(72, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 3);

        widget = named(new QWidget(dialog), "widget");
        auto *gridLayout = named(new QGridLayout(widget), "gridLayout");
        struct Cell
        {
            const char *container, *label, *box, *layout;
            int row, column;
        };
        const Cell cells[FieldCount] = {
            {"widthRadius_widget", "widthRadius_lab", "widthRadius_spinBox", "verticalLayout", 0, 0},
            {"height_widget", "height_lab", "height_spinBox", "verticalLayout_2", 0, 1},
            {"rectWidth_widget", "rectWidth_lab", "rectWidth_spinBox", "verticalLayout_3", 1, 0},
            {"rectHeight_widget", "rectHeight_lab", "rectHeight_spinBox", "verticalLayout_4", 1, 1},
            {"xOffset_widget", "xOffset_lab", "xOffset_spinBox", "verticalLayout_6", 2, 0},
            {"yOffset_widget", "yOffset_lab", "yOffset_spinBox", "verticalLayout_5", 2, 1},
            {"rotare_widget", "rotare_lab", "rotare_spinBox", "horizontalLayout", 3, 0},
        };
        for (int i = 0; i < FieldCount; ++i) {
            auto *container = named(new QWidget(widget), cells[i].container);
            QBoxLayout *box = i == Rotate ? static_cast<QBoxLayout *>(new QHBoxLayout(container))
                                          : static_cast<QBoxLayout *>(new QVBoxLayout(container));
            box->setObjectName(QLatin1String(cells[i].layout));
            if (i == Rotate)
                box->setSpacing(25);
            labels[i] = named(new QLabel(container), cells[i].label);
            boxes[i] = named(new QSpinBox(container), cells[i].box);
            box->addWidget(labels[i]);
            box->addWidget(boxes[i]);
            gridLayout->addWidget(container, cells[i].row, cells[i].column, 1, i == Rotate ? 2 : 1);
        }
        gridLayout_2->addWidget(widget, 1, 0, 1, 4);

        label = named(new QLabel(dialog), "label");
        lineColor_tBtn = tall(new QToolButton(dialog), "lineColor_tBtn");
        label_2 = named(new QLabel(dialog), "label_2");
        lineStylePic_comboBox = tall(new LineStyleCombobox(dialog), "lineStylePic_comboBox");
        label_3 = named(new QLabel(dialog), "label_3");
        lineSize_comboBox = tall(new QComboBox(dialog), "lineSize_comboBox");
        for (int width = 1; width <= 9; ++width)
            lineSize_comboBox->addItem(QString::number(width));
        label_4 = named(new QLabel(dialog), "label_4");
        showScale_checkBox = named(new QCheckBox(dialog), "showScale_checkBox");
        showScaleValue_checkBox = named(new QCheckBox(dialog), "showScaleValue_checkBox");
        OK_btn = tall(new QPushButton(dialog), "OK_btn");
        Cancel_btn = tall(new QPushButton(dialog), "Cancel_btn");
        gridLayout_2->addWidget(label, 2, 0);
        gridLayout_2->addWidget(lineColor_tBtn, 2, 2, 1, 2);
        gridLayout_2->addWidget(label_2, 3, 0);
        gridLayout_2->addWidget(lineStylePic_comboBox, 3, 2, 1, 2);
        gridLayout_2->addWidget(label_3, 4, 0);
        gridLayout_2->addWidget(lineSize_comboBox, 4, 2);
        gridLayout_2->addWidget(label_4, 5, 0);
        gridLayout_2->addWidget(showScale_checkBox, 5, 2);
        gridLayout_2->addWidget(showScaleValue_checkBox, 5, 3);
        gridLayout_2->addWidget(OK_btn, 7, 2);
        gridLayout_2->addWidget(Cancel_btn, 7, 3);
        QMetaObject::connectSlotsByName(dialog);
    }
};

MarkerPropertySetDialog::MarkerPropertySetDialog(QWidget *parent) : QDialog(parent), form(new Form)
{
    form->setupUi(this);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    form->lineStylePic_comboBox->addPenStyles({Qt::SolidLine, Qt::DashLine, Qt::DotLine});
    form->lineStylePic_comboBox->setProperty("flag", QStringLiteral("Combox"));
    form->lineSize_comboBox->setProperty("flag", QStringLiteral("Combox"));
    connect(form->lineStylePic_comboBox, &LineStyleCombobox::SelectedItemChanged, this,
            &MarkerPropertySetDialog::onLineStylePic_Cbox_IndexChanged);
    // The first item selects row 0 and lays the cross out on the empty map.
    for (const char *id : KindTexts)
        form->type_comboBox->addItem(translated(id));
    form->boxes[Rotate]->setRange(0, 360);
    setWindowTitle(translated("id_line_property_set"));
    form->type_lab->setText(translated("id_type_label") + QLatin1Char(':'));
    form->label_3->setText(translated("id_size"));
    form->label_2->setText(translated("id_style"));
    form->label->setText(translated("id_color"));
    form->OK_btn->setText(translated("id_ok"));
    form->Cancel_btn->setText(translated("id_cancel"));
    form->labels[Rotate]->setText(translated("id_rotate"));
    form->label_4->setText(translated("id_ticks"));
    form->showScale_checkBox->setText(translated("id_show_ticks"));
    form->showScaleValue_checkBox->setText(translated("id_show_value"));
}

MarkerPropertySetDialog::~MarkerPropertySetDialog() = default;

void MarkerPropertySetDialog::setSizeControlsVisible(bool visible)
{
    for (QLabel *label : form->widget->findChildren<QLabel *>())
        label->setVisible(visible);
    for (QSpinBox *box : form->widget->findChildren<QSpinBox *>())
        box->setVisible(visible);
}

void MarkerPropertySetDialog::showKindControls(int kind)
{
    if (kind < 0 || kind > 4)
        return;
    form->widget->show();
    setSizeControlsVisible(false);
    for (int i = 0; i < FieldCount; ++i) {
        const FieldUse &use = KindLayouts[kind][i];
        if (!use.textId)
            continue;
        form->labels[i]->setText(translated(use.textId));
        form->labels[i]->show();
        QSpinBox *box = form->boxes[i];
        box->show();
        const bool offset = i == XOffset || i == YOffset;
        if (i != Rotate)
            box->setRange(offset ? -50 : 1, offset ? 50 : 100);
        const int fallback = (offset || i == Rotate) ? 0 : 100;
        box->setValue(m_properties.value(DrawProperty(use.key), fallback).toInt());
    }
}

void MarkerPropertySetDialog::on_type_comboBox_currentIndexChanged(int index) { showKindControls(index); }

void MarkerPropertySetDialog::setSwatch(const QColor &color) { form->lineColor_tBtn->setStyleSheet(swatchStyle(color)); }

void MarkerPropertySetDialog::setDrawProperties(const QMap<DrawProperty, QVariant> &properties)
{
    m_properties = properties;
    const int kind = m_properties.value(DrawProperty(616), 0).toInt();
    // An unknown kind leaves the list without a selection and the fields as
    // they were.
    form->type_comboBox->setCurrentIndex(kind >= 0 && kind <= 4 ? kind : -1);
    showKindControls(kind);
    m_width = m_properties.value(DrawProperty(626), 0).toInt();
    m_style = m_properties.value(DrawProperty(627), 0).toInt();
    m_color = m_properties.value(DrawProperty(625)).value<QColor>();
    // A width of 0 or above 9 has no entry: the list shows no selection.
    form->lineSize_comboBox->setCurrentIndex(m_width >= 0 ? m_width - 1 : 0);
    form->lineStylePic_comboBox->setPenStyle(m_style);
    setSwatch(m_color);
    form->showScale_checkBox->setChecked(m_properties.value(DrawProperty(628), false).toBool());
    form->showScaleValue_checkBox->setChecked(m_properties.value(DrawProperty(629), false).toBool());
}

QMap<DrawProperty, QVariant> MarkerPropertySetDialog::drawProperties()
{
    const int kind = form->type_comboBox->currentIndex();
    m_properties.insert(DrawProperty(616), kind);
    if (kind >= 0 && kind <= 4) {
        for (const KeyFrom &write : KindWrites[kind])
            m_properties.insert(DrawProperty(write.key), form->boxes[write.field]->value());
    }
    m_properties.insert(DrawProperty(625), m_color);
    m_properties.insert(DrawProperty(626), form->lineSize_comboBox->currentIndex() + 1);
    m_properties.insert(DrawProperty(627), m_style);
    m_properties.insert(DrawProperty(628), form->showScale_checkBox->isChecked());
    m_properties.insert(DrawProperty(629), form->showScaleValue_checkBox->isChecked());
    return m_properties;
}

void MarkerPropertySetDialog::on_lineColor_tBtn_clicked()
{
    const QColor color = QColorDialog::getColor(Qt::white, nullptr, QString());
    if (!color.isValid())
        return;
    m_color = color;
    setSwatch(color);
}

#include "moc_MarkerPropertySetDialog.cpp"
