// CCSelectColorDialog: the hue scale rules, the form and its slots. The
// slider is the single source of the selected colour: buttons and dyes move
// it, and its slot picks the colour and the matching dye.
#include "Smart/CCSelectColorDialog.h"

#include "Smart/CCDyeTable.h"
#include "foundation/SliderIgnoreScroll.h"
#include "foundation/TranslationManager.h"
#include "Smart/ColorSwatchStyles.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpacerItem>

namespace {

// Maps colours to positions on a one-dimensional hue scale and keeps slider, swatches and dye list
// in agreement. positionOfColor turns a button's or dye's colour into a slider position; the
// slider's slot turns the position back into a colour, shows it and looks up a matching dye, whose
// own slot may set the slider again. This circle ends because Qt's slider and combo box stay
// silent when given the value they already hold. Ticking the background box sets the colour to
// white and disables those controls, and OK sends the outcome through sendColor.
const QString ColorBarStyle = QStringLiteral(
    "QLabel {background-color: qlineargradient(spread:pad, x1:0, y1:0, x2:1, y2:0, stop:0 rgb(255, 0, 0), "
    "stop:0.16 rgb(255, 255, 0), stop:0.33 rgb(0, 255, 0), stop:0.50 rgb(0, 255, 255), stop:0.67 rgb(0, 0, 255), "
    "stop:0.84 rgb(255, 0, 255), stop:1 rgb(255, 0, 0));}");

// The quick colours: the colour shown on the button and the colour a click
// puts on the scale (red and purple sit just beside the scale's ends).
struct QuickColor
{
    const char *objectName;
    QColor swatch;
    QColor onClick;
};
// The order matters: the click slots pass these indexes as plain numbers to moveSliderToButton.
// The object names must match the on_..._clicked slots, which are paired by name at run time.
const QuickColor QuickColors[7] = {
    {"redColor_btn", QColor(255, 0, 0), QColor(255, 0, 3)},
    {"greenColor_btn", QColor(0, 255, 0), QColor(0, 255, 0)},
    {"blueColor_btn", QColor(0, 0, 255), QColor(0, 0, 255)},
    {"yellowColor_btn", QColor(255, 255, 0), QColor(255, 255, 0)},
    {"blueAndGreenColor_btn", QColor(0, 255, 255), QColor(0, 255, 255)},
    {"purpleColor_btn", QColor(255, 0, 255), QColor(255, 0, 239)},
    {"whiteColor_btn", QColor(255, 255, 255), QColor(255, 255, 255)},
};

// Each arg call fills the lowest-numbered marker left, so the style text must number red, green
// and blue in that order.
QString swatchStyle(const QColor &c)
{
    return ColorSwatchLabelStyle.arg(c.red()).arg(c.green()).arg(c.blue());
}

QString readOut(const QColor &c)
{
    return translated("id_RGB").arg(c.red()).arg(c.green()).arg(c.blue());
}

} // namespace

// Within a segment one channel moves by 1 per step while the other two stay at 0 or 255.
// Neighbouring segments agree where they meet, so it doesn't matter which of them owns the
// boundary. Example: 300 lies in the second segment, so red is 510 - 300 = 210 and the result is
// 210, 255, 0.
QColor CCSelectColorDialog::colorAtPosition(int p)
{
    if (p < 0)
        return QColor(255, 0, 0);
    if (p <= 255)
        return QColor(255, p, 0);
    if (p <= 510)
        return QColor(510 - p, 255, 0);
    if (p <= 765)
        return QColor(0, 255, p - 510);
    if (p <= 1020)
        return QColor(0, 1020 - p, 255);
    if (p <= 1275)
        return QColor(p - 1020, 0, 255);
    if (p <= 1530)
        return QColor(255, 0, 1530 - p);
    // White has no hue, so it takes the one step past the last segment, 1531.
    return QColor(255, 255, 255);
}

// The reverse of colorAtPosition: the two channels at 0 or 255 tell the segment, the third tells
// the step. 210, 255, 0 passes the second test and gives 510 - 210 = 300.
int CCSelectColorDialog::positionOfColor(const QColor &color)
{
    const int r = color.red();
    const int g = color.green();
    const int b = color.blue();
    // Pure red would also fit the last segment, at 1530. This test comes first, so 255, 0, 0
    // stands at 0.
    if (r == 255 && b == 0)
        return g;
    if (g == 255 && b == 0)
        return 510 - r;
    if (r == 0 && g == 255)
        return 510 + b;
    if (r == 0 && b == 255)
        return 1020 - g;
    if (g == 0 && b == 255)
        return 1020 + r;
    if (r == 255 && g == 0)
        return 1530 - b;
    // White ends up here because none of its channels is 0, which each test above asks for.
    return ScaleMaximum;
}

CCSelectColorDialog::CCSelectColorDialog(QWidget *parent)
    : QDialog(parent)
{
    setupForm();
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    // Must precede fillDyes: the first dye added becomes the current item and its slot moves the
    // slider, whose default maximum of 99 would cut the position short.
    m_form.colorSelect_hSlider->setRange(0, ScaleMaximum);
    fillDyes();
    m_form.selectColor_lineEdit->setReadOnly(true);
    m_form.currentColor_lineEdit->setReadOnly(true);
    applyStyles();
    setTexts();
}

void CCSelectColorDialog::setupForm()
{
    setObjectName(QStringLiteral("CCSelectColorDialog"));
    resize(390, 236);
    Form &f = m_form;
    f.gridLayout = new QGridLayout(this);
    f.gridLayout->setObjectName(QStringLiteral("gridLayout"));

    f.background_checkBox = new QCheckBox(this);
    f.background_checkBox->setObjectName(QStringLiteral("background_checkBox"));
    f.gridLayout->addWidget(f.background_checkBox, 0, 0, 1, 2);

    f.colorBar_label = new QLabel(this);
    f.colorBar_label->setObjectName(QStringLiteral("colorBar_label"));
    f.colorBar_label->setFixedHeight(25);
    f.gridLayout->addWidget(f.colorBar_label, 1, 0, 1, 6);

    f.colorSelect_hSlider = new SliderIgnoreScroll(this);
    f.colorSelect_hSlider->setObjectName(QStringLiteral("colorSelect_hSlider"));
    f.colorSelect_hSlider->setOrientation(Qt::Horizontal);
    f.gridLayout->addWidget(f.colorSelect_hSlider, 2, 0, 1, 6);

    // The helpers take the Form pointer by reference and fill it in. They share a grid: captions
    // in column 0, swatches in columns 1 and 2, read-outs in columns 3 to 5.
    const auto addCaption = [this](QLabel *&label, const char *name, int row) {
        label = new QLabel(this);
        label->setObjectName(QString::fromLatin1(name));
        label->setMinimumWidth(75);
        m_form.gridLayout->addWidget(label, row, 0);
    };
    const auto addLabel = [this](QLabel *&label, const char *name, int row) {
        label = new QLabel(this);
        label->setObjectName(QString::fromLatin1(name));
        m_form.gridLayout->addWidget(label, row, 1, 1, 2);
    };
    const auto addLineEdit = [this](QLineEdit *&edit, const char *name, int row) {
        edit = new QLineEdit(this);
        edit->setObjectName(QString::fromLatin1(name));
        m_form.gridLayout->addWidget(edit, row, 3, 1, 3);
    };
    addCaption(f.label_2, "label_2", 3);
    addLabel(f.selectedColor_label, "selectedColor_label", 3);
    addLineEdit(f.selectColor_lineEdit, "selectColor_lineEdit", 3);
    addCaption(f.label_3, "label_3", 4);
    addLabel(f.currentColor_label, "currentColor_label", 4);
    addLineEdit(f.currentColor_lineEdit, "currentColor_lineEdit", 4);

    f.horizontalLayout = new QHBoxLayout;
    f.horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    f.horizontalLayout->setSpacing(0);
    for (int i = 0; i < 7; ++i) {
        f.colorButtons[i] = new QPushButton(this);
        f.colorButtons[i]->setObjectName(QString::fromLatin1(QuickColors[i].objectName));
        f.horizontalLayout->addWidget(f.colorButtons[i]);
    }
    f.gridLayout->addLayout(f.horizontalLayout, 5, 1, 1, 5);

    addCaption(f.selectedColor_label2, "selectedColor_label2", 6);
    f.selectedColor_comboBox = new QComboBox(this);
    f.selectedColor_comboBox->setObjectName(QStringLiteral("selectedColor_comboBox"));
    f.gridLayout->addWidget(f.selectedColor_comboBox, 6, 1, 1, 5);

    f.ok_btn = new QPushButton(this);
    f.ok_btn->setObjectName(QStringLiteral("ok_btn"));
    f.gridLayout->addWidget(f.ok_btn, 7, 1, 1, 3);
    f.gridLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 7, 4);
    f.cancal_btn = new QPushButton(this);
    f.cancal_btn->setObjectName(QStringLiteral("cancal_btn"));
    f.gridLayout->addWidget(f.cancal_btn, 7, 5);

    // Finds the widgets by object name, so it must come after they are created and named. Renaming
    // a widget or its slot alone breaks the pair without a compile error.
    QMetaObject::connectSlotsByName(this);
}

void CCSelectColorDialog::fillDyes()
{
    for (const CCDye &dye : CCDyeTable) {
        // Opaque like the colours from colorAtPosition; selectDyeOf compares exactly, so another
        // alpha would never match.
        m_form.selectedColor_comboBox->addItem(QString::fromUtf8(dye.name),
                                               QColor(dye.red, dye.green, dye.blue, 255));
    }
}

void CCSelectColorDialog::applyStyles()
{
    // The gradient's stops lie close to the segment ends, so the bar shows roughly the colour at
    // the handle: 510 of 1531 is about 0.33, green in both.
    m_form.colorBar_label->setStyleSheet(ColorBarStyle);
    for (int i = 0; i < 7; ++i) {
        const QColor &c = QuickColors[i].swatch;
        m_form.colorButtons[i]->setStyleSheet(ColorSwatchButtonStyle.arg(c.red()).arg(c.green()).arg(c.blue()));
    }
}

void CCSelectColorDialog::setTexts()
{
    setWindowTitle(translated("id_select_color"));
    m_form.label_3->setText(translated("id_cur"));
    m_form.label_2->setText(translated("id_selected"));
    m_form.background_checkBox->setText(translated("id_background_image"));
    m_form.ok_btn->setText(translated("id_ok"));
    m_form.cancal_btn->setText(translated("id_cancel"));
}

void CCSelectColorDialog::showSelectedColor()
{
    const QString style = swatchStyle(m_selectedColor);
    m_form.selectedColor_label->setStyleSheet(style);
    // This label stands in the caption column beside the dye list but gets no text; it serves as a
    // second swatch.
    m_form.selectedColor_label2->setStyleSheet(style);
    m_form.selectColor_lineEdit->setText(readOut(m_selectedColor));
}

void CCSelectColorDialog::selectDyeOf(const QColor &color)
{
    QComboBox *box = m_form.selectedColor_comboBox;
    // findData gives -1 when no dye matches. That clears the combo box, and its slot returns at
    // once for -1, leaving the slider where it is.
    box->setCurrentIndex(box->findData(color, Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive));
}

void CCSelectColorDialog::setColor(QColor color)
{
    // Has to come first: if the box was ticked, its slot runs now and sets m_selectedColor from
    // the slider, which the assignments below then replace.
    m_form.background_checkBox->setChecked(false);
    m_currentColor = color;
    m_selectedColor = color;
    m_form.currentColor_label->setStyleSheet(swatchStyle(m_currentColor));
    m_form.currentColor_lineEdit->setText(readOut(m_currentColor));
    showSelectedColor();
    {
        // Without the blocker the slider's slot would replace the given colour by the scale's: 10,
        // 20, 30 stands at 1531 and would turn white.
        const QSignalBlocker blocker(m_form.colorSelect_hSlider);
        m_form.colorSelect_hSlider->setValue(positionOfColor(color));
    }
    // Comes after the slider is set. If a dye matches, the combo box slot asks for the position
    // the slider already holds, so no valueChanged follows and m_selectedColor keeps the given
    // colour.
    selectDyeOf(color);
}

void CCSelectColorDialog::setBackgroundOptionVisible(bool visible)
{
    m_form.background_checkBox->setVisible(visible);
}

void CCSelectColorDialog::setBackgroundChecked(bool checked)
{
    m_form.background_checkBox->setChecked(checked);
    // The box may already stand where asked: the state follows all the same.
    on_background_checkBox_stateChanged(checked ? Qt::Checked : Qt::Unchecked);
}

void CCSelectColorDialog::on_colorSelect_hSlider_valueChanged(int value)
{
    m_selectedColor = colorAtPosition(value);
    showSelectedColor();
    selectDyeOf(m_selectedColor);
}

void CCSelectColorDialog::on_selectedColor_comboBox_currentIndexChanged(int index)
{
    QComboBox *box = m_form.selectedColor_comboBox;
    if (index < 0 || index >= box->count())
        return;
    const QVariant data = box->itemData(index, Qt::UserRole);
    // An entry without a colour gives an invalid QColor, which reads as 0, 0, 0 and so leads to
    // ScaleMaximum.
    const QColor color = data.canConvert<QColor>() ? data.value<QColor>() : QColor();
    m_form.colorSelect_hSlider->setValue(positionOfColor(color));
}

// Only moves the slider and leaves the rest to its slot, so a click changes nothing if the slider
// already stands there. In the order of QuickColors the positions are 1527, 510, 1020, 255, 765,
// 1291 and 1531.
void CCSelectColorDialog::moveSliderToButton(int button)
{
    m_form.colorSelect_hSlider->setValue(positionOfColor(QuickColors[button].onClick));
}

void CCSelectColorDialog::on_redColor_btn_clicked()
{
    moveSliderToButton(0);
}

void CCSelectColorDialog::on_greenColor_btn_clicked()
{
    moveSliderToButton(1);
}

void CCSelectColorDialog::on_blueColor_btn_clicked()
{
    moveSliderToButton(2);
}

void CCSelectColorDialog::on_yellowColor_btn_clicked()
{
    moveSliderToButton(3);
}

void CCSelectColorDialog::on_blueAndGreenColor_btn_clicked()
{
    moveSliderToButton(4);
}

void CCSelectColorDialog::on_purpleColor_btn_clicked()
{
    moveSliderToButton(5);
}

void CCSelectColorDialog::on_whiteColor_btn_clicked()
{
    moveSliderToButton(6);
}

void CCSelectColorDialog::on_background_checkBox_stateChanged(int state)
{
    const bool ticked = state == Qt::Checked;
    // Ticking doesn't move the slider, so unticking can read the colour back from it: at 510 it is
    // 0, 255, 0 again.
    m_selectedColor = ticked ? QColor(255, 255, 255) : colorAtPosition(m_form.colorSelect_hSlider->value());
    m_isBackground = ticked;
    m_form.colorSelect_hSlider->setEnabled(!ticked);
    for (QPushButton *button : m_form.colorButtons)
        button->setEnabled(!ticked);
    m_form.selectedColor_comboBox->setEnabled(!ticked);
}

void CCSelectColorDialog::on_ok_btn_clicked()
{
    // Sent before accept, so a directly connected receiver has the choice by the time the dialog
    // reports that it was accepted.
    emit sendColor(m_isBackground, m_selectedColor);
    accept();
}

void CCSelectColorDialog::on_cancal_btn_clicked()
{
    reject();
}

#include "moc_CCSelectColorDialog.cpp"
