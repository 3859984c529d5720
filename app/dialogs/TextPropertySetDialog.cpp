// TextPropertySetDialog: the form, its loading from the drawing settings
// and the store on OK.
#include "dialogs/TextPropertySetDialog.h"
#include "foundation/FormHelpers.h"

#include "dialogs/LineStyleCombobox.h"
#include "foundation/SettingIni.h"
#include "foundation/TranslationManager.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFontComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QToolButton>

#include <algorithm>

using FormHelpers::swatchStyle;
using FormHelpers::named;
using FormHelpers::tall;

struct TextPropertySetDialog::Form
{
    QLabel *label_4 = nullptr, *label_5 = nullptr, *label_6 = nullptr, *label = nullptr, *label_2 = nullptr,
           *label_3 = nullptr, *showPoint_label = nullptr;
    QToolButton *lineColor_tBtn = nullptr;
    LineStyleCombobox *lineStylePic_comboBox = nullptr;
    QComboBox *lineSize_comboBox = nullptr;
    QToolButton *fontColor_tBtn = nullptr;
    QFontComboBox *font_comboBox = nullptr;
    QComboBox *fontSize_comboBox = nullptr;
    QCheckBox *showPoint_checkBox = nullptr;
    QPushButton *OK_btn = nullptr;
    QPushButton *Cancel_btn = nullptr;

    void setupUi(QDialog *dialog)
    {
        dialog->setObjectName(QStringLiteral("TextPropertySetDialog"));
        dialog->resize(297, 264);
        auto *gridLayout = named(new QGridLayout(dialog), "gridLayout");
        auto row = [&](QLabel *&label, const char *name, QWidget *control, int r, int span) {
            label = named(new QLabel(dialog), name);
            gridLayout->addWidget(label, r, 0);
            gridLayout->addWidget(control, r, 1, 1, span);
        };
        lineColor_tBtn = tall(new QToolButton(dialog), "lineColor_tBtn");
        lineStylePic_comboBox = tall(new LineStyleCombobox(dialog), "lineStylePic_comboBox");
        lineSize_comboBox = tall(new QComboBox(dialog), "lineSize_comboBox");
        for (int width = 1; width <= 9; ++width)
            lineSize_comboBox->addItem(QString::number(width));
        fontColor_tBtn = tall(new QToolButton(dialog), "fontColor_tBtn");
        font_comboBox = tall(new QFontComboBox(dialog), "font_comboBox");
        fontSize_comboBox = tall(new QComboBox(dialog), "fontSize_comboBox");
        showPoint_checkBox = tall(new QCheckBox(dialog), "showPoint_checkBox");
        row(label_4, "label_4", lineColor_tBtn, 0, 2);
        row(label_5, "label_5", lineStylePic_comboBox, 1, 2);
        row(label_6, "label_6", lineSize_comboBox, 2, 2);
        row(label, "label", fontColor_tBtn, 3, 2);
        row(label_2, "label_2", font_comboBox, 4, 2);
        row(label_3, "label_3", fontSize_comboBox, 5, 2);
        row(showPoint_label, "showPoint_label", showPoint_checkBox, 6, 1);
        OK_btn = tall(new QPushButton(dialog), "OK_btn");
        Cancel_btn = tall(new QPushButton(dialog), "Cancel_btn");
        gridLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 7, 0);
        gridLayout->addWidget(OK_btn, 7, 1);
        gridLayout->addWidget(Cancel_btn, 7, 2);
        QMetaObject::connectSlotsByName(dialog);
    }
};

TextPropertySetDialog::TextPropertySetDialog(QWidget *parent) : QDialog(parent), form(new Form)
{
    form->setupUi(this);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setWindowTitle(translated("id_text_property_set"));
    form->label_4->setText(translated("id_line_color"));
    form->label_5->setText(translated("id_line_style"));
    form->label_6->setText(translated("id_line_size"));
    form->label->setText(translated("id_font_color"));
    form->label_2->setText(translated("id_font"));
    form->label_3->setText(translated("id_font_size"));
    form->showPoint_label->setText(translated("id_show_point"));
    form->OK_btn->setText(translated("id_ok"));
    form->Cancel_btn->setText(translated("id_cancel"));
    form->lineStylePic_comboBox->addPenStyles({Qt::SolidLine, Qt::DashLine, Qt::DotLine});
    for (QComboBox *list : {static_cast<QComboBox *>(form->lineStylePic_comboBox), form->lineSize_comboBox,
                            form->fontSize_comboBox, static_cast<QComboBox *>(form->font_comboBox)})
        list->setProperty("flag", QStringLiteral("Combox"));
    for (int size = 13; size <= 72; ++size)
        form->fontSize_comboBox->addItem(QString::number(size));
    connect(form->lineStylePic_comboBox, &LineStyleCombobox::SelectedItemChanged, this,
            &TextPropertySetDialog::onLineStylePic_Cbox_IndexChanged);

    const QMap<int, QVariant> stored = SettingIni::instance()->getDrawProperties();
    m_fontColor = stored.value(682).value<QColor>();
    form->fontColor_tBtn->setStyleSheet(swatchStyle(m_fontColor));
    m_font = QFont();
    m_font.setFamily(stored.value(681).toString());
    form->font_comboBox->setCurrentFont(m_font);
    m_fontSize = std::max(stored.value(680).toInt(), 13);
    const int sizeIndex = form->fontSize_comboBox->findText(QString::number(m_fontSize));
    if (sizeIndex >= 0)
        form->fontSize_comboBox->setCurrentIndex(sizeIndex);
    m_lineColor = stored.value(686).value<QColor>();
    form->lineColor_tBtn->setStyleSheet(swatchStyle(m_lineColor));
    m_lineStyle = stored.value(685).toInt();
    form->lineStylePic_comboBox->setPenStyle(m_lineStyle);
    m_lineWidth = stored.value(684).toInt() - 1;
    // Above 9 the list has no entry and shows no selection.
    form->lineSize_comboBox->setCurrentIndex(std::max(m_lineWidth, 0));
    form->showPoint_checkBox->setChecked(stored.value(683).toBool());
}

TextPropertySetDialog::~TextPropertySetDialog() = default;

void TextPropertySetDialog::on_lineColor_tBtn_clicked()
{
    const QColor color = QColorDialog::getColor(Qt::white, nullptr, QString());
    if (!color.isValid())
        return;
    m_lineColor = color;
    form->lineColor_tBtn->setStyleSheet(swatchStyle(color));
}

void TextPropertySetDialog::on_fontColor_tBtn_clicked()
{
    const QColor color = QColorDialog::getColor(Qt::white, nullptr, QString());
    if (!color.isValid())
        return;
    m_fontColor = color;
    form->fontColor_tBtn->setStyleSheet(swatchStyle(color));
}

void TextPropertySetDialog::on_OK_btn_clicked()
{
    SettingIni *store = SettingIni::instance();
    m_fontSize = form->fontSize_comboBox->currentText().toInt();
    m_font = form->font_comboBox->currentFont();
    store->setDrawProperty(DrawProperty(682), m_fontColor);
    store->setDrawProperty(DrawProperty(680), m_fontSize);
    store->setDrawProperty(DrawProperty(681), m_font.family());
    m_lineWidth = form->lineSize_comboBox->currentIndex() + 1;
    store->setDrawProperty(DrawProperty(686), m_lineColor);
    store->setDrawProperty(DrawProperty(684), m_lineWidth);
    store->setDrawProperty(DrawProperty(685), m_lineStyle);
    store->setDrawProperty(DrawProperty(683), form->showPoint_checkBox->isChecked());
    accept();
}

#include "moc_TextPropertySetDialog.cpp"
