// LinePropertySetDialog: the form (colour swatch, style picker, width list,
// OK and Cancel) and its slots.
#include "dialogs/LinePropertySetDialog.h"
#include "foundation/FormHelpers.h"

#include "dialogs/LineStyleCombobox.h"
#include "foundation/TranslationManager.h"

#include <QColorDialog>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QToolButton>

#include <algorithm>

namespace {

using FormHelpers::swatchStyle;

template <typename W> W *named(W *widget, const char *name)
{
    widget->setObjectName(QLatin1String(name));
    widget->setMinimumHeight(30);
    return widget;
}

} // namespace

struct LinePropertySetDialog::Form
{
    QGridLayout *gridLayout = nullptr;
    QLabel *label = nullptr;
    QLabel *label_2 = nullptr;
    QLabel *label_3 = nullptr;
    QToolButton *lineColor_tBtn = nullptr;
    LineStyleCombobox *lineStylePic_comboBox = nullptr;
    QComboBox *lineSize_comboBox = nullptr;
    QPushButton *OK_btn = nullptr;
    QPushButton *Cancel_btn = nullptr;

    void setupUi(QDialog *dialog)
    {
        dialog->setObjectName(QStringLiteral("LinePropertySetDialog"));
        dialog->resize(381, 228);
        gridLayout = new QGridLayout(dialog);
        gridLayout->setObjectName(QStringLiteral("gridLayout"));
        label = new QLabel(dialog);
        label->setObjectName(QStringLiteral("label"));
        label_2 = new QLabel(dialog);
        label_2->setObjectName(QStringLiteral("label_2"));
        label_3 = new QLabel(dialog);
        label_3->setObjectName(QStringLiteral("label_3"));
        lineColor_tBtn = named(new QToolButton(dialog), "lineColor_tBtn");
        lineStylePic_comboBox = named(new LineStyleCombobox(dialog), "lineStylePic_comboBox");
        lineSize_comboBox = named(new QComboBox(dialog), "lineSize_comboBox");
        for (int width = 1; width <= 9; ++width)
            lineSize_comboBox->addItem(QString::number(width));
        OK_btn = named(new QPushButton(dialog), "OK_btn");
        Cancel_btn = named(new QPushButton(dialog), "Cancel_btn");

        gridLayout->addWidget(label, 0, 0);
        gridLayout->addWidget(lineColor_tBtn, 0, 1, 1, 2);
        gridLayout->addWidget(label_2, 1, 0);
        gridLayout->addWidget(lineStylePic_comboBox, 1, 1, 1, 2);
        gridLayout->addWidget(label_3, 2, 0);
        gridLayout->addWidget(lineSize_comboBox, 2, 1, 1, 2);
        gridLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 3, 0);
        gridLayout->addWidget(OK_btn, 3, 1);
        gridLayout->addWidget(Cancel_btn, 3, 2);
        QMetaObject::connectSlotsByName(dialog);
    }
};

LinePropertySetDialog::LinePropertySetDialog(QWidget *parent) : QDialog(parent), form(new Form)
{
    form->setupUi(this);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setWindowTitle(translated("id_line_property_set"));
    form->label->setText(translated("id_color"));
    form->label_2->setText(translated("id_style"));
    form->label_3->setText(translated("id_size"));
    form->OK_btn->setText(translated("id_ok"));
    form->Cancel_btn->setText(translated("id_cancel"));
    form->lineStylePic_comboBox->addPenStyles({Qt::SolidLine, Qt::DashLine, Qt::DotLine});
    form->lineStylePic_comboBox->setProperty("flag", QStringLiteral("Combox"));
    form->lineSize_comboBox->setProperty("flag", QStringLiteral("Combox"));
    connect(form->lineStylePic_comboBox, &LineStyleCombobox::SelectedItemChanged, this,
            &LinePropertySetDialog::onLineStylePic_Cbox_IndexChanged);
}

LinePropertySetDialog::~LinePropertySetDialog() = default;

void LinePropertySetDialog::setStyleVisible(bool visible)
{
    form->lineStylePic_comboBox->setVisible(visible);
    form->label_2->setVisible(visible);
}

void LinePropertySetDialog::updateColorButtons()
{
    // An index beyond the list leaves it without a selection.
    form->lineSize_comboBox->setCurrentIndex(std::max(m_lineWidthIndex, 0));
    form->lineStylePic_comboBox->setPenStyle(m_lineStyle);
    form->lineColor_tBtn->setStyleSheet(swatchStyle(m_color));
}

int LinePropertySetDialog::lineWidth() const
{
    const int index = form->lineSize_comboBox->currentIndex();
    return (index >= 0 ? index : m_lineWidthIndex) + 1;
}

void LinePropertySetDialog::on_lineColor_tBtn_clicked()
{
    const QColor color = QColorDialog::getColor(Qt::white, nullptr, QString());
    if (!color.isValid())
        return;
    m_color = color;
    form->lineColor_tBtn->setStyleSheet(swatchStyle(color));
}

void LinePropertySetDialog::onLineStylePic_Cbox_IndexChanged(Qt::PenStyle style) { m_lineStyle = style; }

#include "moc_LinePropertySetDialog.cpp"
