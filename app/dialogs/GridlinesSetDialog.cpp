// GridlinesSetDialog: the form, the setters that feed the preview and the
// slots that keep the preview in step with the controls.
#include "dialogs/GridlinesSetDialog.h"
#include "foundation/FormHelpers.h"

#include "dialogs/LineStyleCombobox.h"
#include "dialogs/PaintWidget.h"
#include "foundation/SpinBoxIgnoreScroll.h"
#include "foundation/TranslationManager.h"

#include <QColorDialog>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QToolButton>

#include <algorithm>

namespace {

using FormHelpers::swatchStyle;
using FormHelpers::named;
using FormHelpers::tall;

QComboBox *numberList(QWidget *parent, const char *name, int first, int last)
{
    auto *box = tall(new QComboBox(parent), name);
    for (int n = first; n <= last; ++n)
        box->addItem(QString::number(n));
    return box;
}

void selectText(QComboBox *box, int number)
{
    const int index = box->findText(QString::number(number));
    if (index >= 0)
        box->setCurrentIndex(index);
}

} // namespace

struct GridlinesSetDialog::Form
{
    PaintWidget *paintwidget = nullptr;
    QLabel *label = nullptr, *label_2 = nullptr, *label_3 = nullptr, *label_4 = nullptr, *label_5 = nullptr,
           *label_10 = nullptr, *label_11 = nullptr;
    QToolButton *gridlinesColor_tBtn = nullptr;
    LineStyleCombobox *gridlinesStylePic_comboBox = nullptr;
    QComboBox *gridlinesLineWidth_comboBox = nullptr;
    QComboBox *gridlinesHLine_comboBox = nullptr;
    QComboBox *gridlinesVLine_comboBox = nullptr;
    SpinBoxIgnoreScroll *hSpac_spinBox = nullptr;
    SpinBoxIgnoreScroll *vSpac_spinBox = nullptr;
    QPushButton *OK_btn = nullptr;
    QPushButton *Cancel_btn = nullptr;

    void setupUi(QDialog *dialog)
    {
        dialog->setObjectName(QStringLiteral("GridlinesSetDialog"));
        dialog->resize(407, 366);
        auto *gridLayout_2 = named(new QGridLayout(dialog), "gridLayout_2");
        paintwidget = named(new PaintWidget(dialog), "paintwidget");
        paintwidget->setStyleSheet(QStringLiteral("background-color: rgb(255, 255, 255);"));
        auto *widget = named(new QWidget(dialog), "widget");
        auto *gridLayout = named(new QGridLayout(widget), "gridLayout");
        auto labelled = [&](QLabel *&label, const char *name, QWidget *control, int row) {
            label = named(new QLabel(widget), name);
            gridLayout->addWidget(label, row, 0);
            gridLayout->addWidget(control, row, 1);
        };
        gridlinesColor_tBtn = tall(new QToolButton(widget), "gridlinesColor_tBtn");
        gridlinesStylePic_comboBox = tall(new LineStyleCombobox(widget), "gridlinesStylePic_comboBox");
        gridlinesLineWidth_comboBox = numberList(widget, "gridlinesLineWidth_comboBox", 1, 9);
        gridlinesHLine_comboBox = numberList(widget, "gridlinesHLine_comboBox", 0, 10);
        gridlinesVLine_comboBox = numberList(widget, "gridlinesVLine_comboBox", 0, 10);
        hSpac_spinBox = tall(new SpinBoxIgnoreScroll(widget), "hSpac_spinBox");
        vSpac_spinBox = tall(new SpinBoxIgnoreScroll(widget), "vSpac_spinBox");
        for (SpinBoxIgnoreScroll *box : {hSpac_spinBox, vSpac_spinBox}) {
            box->setRange(0, 99);
            box->setSuffix(QStringLiteral(" pix"));
            // The slots fire when editing finishes or at each step.
            box->setKeyboardTracking(false);
        }
        labelled(label, "label", gridlinesColor_tBtn, 0);
        labelled(label_2, "label_2", gridlinesStylePic_comboBox, 1);
        labelled(label_3, "label_3", gridlinesLineWidth_comboBox, 3);
        labelled(label_4, "label_4", gridlinesHLine_comboBox, 4);
        labelled(label_5, "label_5", gridlinesVLine_comboBox, 5);
        labelled(label_10, "label_10", hSpac_spinBox, 6);
        labelled(label_11, "label_11", vSpac_spinBox, 7);

        auto *widget_3 = named(new QWidget(dialog), "widget_3");
        auto *horizontalLayout_2 = named(new QHBoxLayout(widget_3), "horizontalLayout_2");
        OK_btn = tall(new QPushButton(widget_3), "OK_btn");
        Cancel_btn = tall(new QPushButton(widget_3), "Cancel_btn");
        horizontalLayout_2->addSpacerItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
        horizontalLayout_2->addWidget(OK_btn);
        horizontalLayout_2->addSpacerItem(new QSpacerItem(28, 20, QSizePolicy::Preferred, QSizePolicy::Minimum));
        horizontalLayout_2->addWidget(Cancel_btn);
        horizontalLayout_2->addSpacerItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));

        gridLayout_2->addWidget(paintwidget, 0, 0);
        gridLayout_2->addWidget(widget, 0, 1);
        gridLayout_2->addWidget(widget_3, 1, 0, 1, 2);
        QMetaObject::connectSlotsByName(dialog);
    }
};

GridlinesSetDialog::GridlinesSetDialog(QWidget *parent) : QDialog(parent), form(new Form)
{
    form->setupUi(this);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    form->gridlinesStylePic_comboBox->addPenStyles({Qt::SolidLine, Qt::DashLine, Qt::DotLine});
    form->gridlinesStylePic_comboBox->setProperty("flag", QStringLiteral("Combox"));
    form->gridlinesLineWidth_comboBox->setProperty("flag", QStringLiteral("Combox"));
    connect(form->gridlinesStylePic_comboBox, &LineStyleCombobox::SelectedItemChanged, this,
            &GridlinesSetDialog::onLineStylePic_Cbox_IndexChanged);
    setWindowTitle(translated("id_grid_lines_set"));
    form->label->setText(translated("id_color"));
    form->label_2->setText(translated("id_style"));
    form->label_3->setText(translated("id_width"));
    form->label_4->setText(translated("id_hLine"));
    form->label_5->setText(translated("id_vLine"));
    form->label_10->setText(translated("id_hSpacing"));
    form->label_11->setText(translated("id_vSpacing"));
    form->OK_btn->setText(translated("id_ok"));
    form->Cancel_btn->setText(translated("id_cancel"));
}

GridlinesSetDialog::~GridlinesSetDialog() = default;

PaintWidget *GridlinesSetDialog::preview() const { return form->paintwidget; }

void GridlinesSetDialog::setColor(const QColor &color)
{
    m_color = color;
    form->paintwidget->color = color;
    form->paintwidget->update();
}

void GridlinesSetDialog::setLineWidthIndex(int index)
{
    m_lineWidth = index;
    form->paintwidget->penWidth = index;
    form->paintwidget->update();
}

void GridlinesSetDialog::setLineStyle(int style)
{
    m_lineStyle = style;
    form->paintwidget->penStyle = style;
    form->paintwidget->update();
}

void GridlinesSetDialog::setHLineCount(int count)
{
    m_hLineCount = count;
    form->paintwidget->hLineCount = count;
    form->paintwidget->update();
}

void GridlinesSetDialog::setVLineCount(int count)
{
    m_vLineCount = count;
    form->paintwidget->vLineCount = count;
    form->paintwidget->update();
}

void GridlinesSetDialog::setHSpacing(int spacing)
{
    m_hSpacing = spacing;
    form->paintwidget->hSpacing = spacing;
    form->paintwidget->update();
}

void GridlinesSetDialog::setVSpacing(int spacing)
{
    m_vSpacing = spacing;
    form->paintwidget->vSpacing = spacing;
    form->paintwidget->update();
}

void GridlinesSetDialog::setSpacingSuffix(const QString &suffix)
{
    form->hSpac_spinBox->setSuffix(suffix);
    form->vSpac_spinBox->setSuffix(suffix);
}

QString GridlinesSetDialog::spacingSuffix() const { return form->hSpac_spinBox->suffix(); }

void GridlinesSetDialog::updateColorButtons()
{
    // An index beyond the list leaves it without a selection: width 0.
    form->gridlinesLineWidth_comboBox->setCurrentIndex(std::max(m_lineWidth, 0));
    m_lineWidth = form->gridlinesLineWidth_comboBox->currentText().toInt();
    form->paintwidget->penWidth = m_lineWidth;
    form->gridlinesStylePic_comboBox->setPenStyle(m_lineStyle);
    form->gridlinesColor_tBtn->setStyleSheet(swatchStyle(m_color));
    selectText(form->gridlinesHLine_comboBox, m_hLineCount);
    selectText(form->gridlinesVLine_comboBox, m_vLineCount);
    form->hSpac_spinBox->setValue(m_hSpacing);
    form->vSpac_spinBox->setValue(m_vSpacing);
    form->paintwidget->update();
}

int GridlinesSetDialog::lineWidth() const { return form->gridlinesLineWidth_comboBox->currentIndex() + 1; }
int GridlinesSetDialog::hLineCount() const { return form->gridlinesHLine_comboBox->currentText().toInt(); }
int GridlinesSetDialog::vLineCount() const { return form->gridlinesVLine_comboBox->currentText().toInt(); }
int GridlinesSetDialog::hSpacing() const { return form->hSpac_spinBox->value(); }
int GridlinesSetDialog::vSpacing() const { return form->vSpac_spinBox->value(); }

void GridlinesSetDialog::on_gridlinesColor_tBtn_clicked()
{
    const QColor color = QColorDialog::getColor(Qt::white, nullptr, QString());
    if (!color.isValid())
        return;
    form->gridlinesColor_tBtn->setStyleSheet(swatchStyle(color));
    setColor(color);
}

void GridlinesSetDialog::onLineStylePic_Cbox_IndexChanged(Qt::PenStyle style) { setLineStyle(style); }

void GridlinesSetDialog::on_gridlinesLineWidth_comboBox_currentIndexChanged(const QString &arg1)
{
    setLineWidthIndex(arg1.toInt());
}

void GridlinesSetDialog::on_gridlinesHLine_comboBox_currentIndexChanged(const QString &arg1)
{
    setHLineCount(arg1.toInt());
}

void GridlinesSetDialog::on_gridlinesVLine_comboBox_currentIndexChanged(const QString &arg1)
{
    setVLineCount(arg1.toInt());
}

void GridlinesSetDialog::on_hSpac_spinBox_valueChanged(const QString &)
{
    setHSpacing(form->hSpac_spinBox->value());
}

void GridlinesSetDialog::on_vSpac_spinBox_valueChanged(const QString &)
{
    setVSpacing(form->vSpac_spinBox->value());
}

#include "moc_GridlinesSetDialog.cpp"
