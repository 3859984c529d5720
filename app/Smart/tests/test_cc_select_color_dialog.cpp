// CCSelectColorDialog offscreen: the form, both hue-scale rules over the
// whole scale, quick buttons, slider and dye list, setColor, the background
// box, OK and Cancel, and the dye table.
#include "Smart/CCDyeTable.h"
#include "Smart/CCSelectColorDialog.h"

#include "foundation/TranslationManager.h"
#include "Smart/ColorSwatchStyles.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QtTest>

namespace {

// QString::arg() fills the lowest numbered marker still left, so the three calls must come in red,
// green, blue order. The label checks compare whole style sheets, which means a change to
// ColorSwatchLabelStyle reaches both the dialog and the expected text.
QString labelStyle(const QColor &c)
{
    return ColorSwatchLabelStyle.arg(c.red()).arg(c.green()).arg(c.blue());
}

// Builds the expected text of the two read-only line edits: QColor(0, 214, 255) gives "Red: 0,
// Green: 214, Blue: 255". It needs the language loaded by initTestCase, because the markers come
// from the translated string.
QString readOut(const QColor &c)
{
    return translated("id_RGB").arg(c.red()).arg(c.green()).arg(c.blue());
}

// Finds a widget or layout by object name, at any depth below the dialog. A missing name ends the
// run through qFatal, since QVERIFY expands to a plain return and cannot be used in a function
// that returns a value. Renaming an object in the form therefore stops the whole test program, not
// one test.
template <typename T>
T *child(QDialog &d, const char *name)
{
    T *w = d.findChild<T *>(QString::fromLatin1(name));
    if (!w)
        qFatal("missing widget %s", name);
    return w;
}

// Gathers the widgets that several tests read. The pointers stay owned by the dialog, so a View
// must not be used after its dialog is gone. Constructing one also checks that these widgets exist
// under the expected names and types.
struct View
{
    explicit View(QDialog &d)
        : slider(child<QSlider>(d, "colorSelect_hSlider"))
        , combo(child<QComboBox>(d, "selectedColor_comboBox"))
        , background(child<QCheckBox>(d, "background_checkBox"))
        , selected(child<QLabel>(d, "selectedColor_label"))
        , selected2(child<QLabel>(d, "selectedColor_label2"))
        , current(child<QLabel>(d, "currentColor_label"))
        , selectedText(child<QLineEdit>(d, "selectColor_lineEdit"))
        , currentText(child<QLineEdit>(d, "currentColor_lineEdit"))
    {
    }
    QSlider *slider;
    QComboBox *combo;
    QCheckBox *background;
    QLabel *selected, *selected2, *current;
    QLineEdit *selectedText, *currentText;
};

// Gives the 0-based row of the first dye with exactly this name, which is also its row in the
// combo box. The -1 for an unknown name equals QComboBox's index for no current item. Names must
// be spelt as in the table, misspellings included.
int dyeIndex(const char *name)
{
    for (size_t i = 0; i < CCDyeCount; ++i)
        if (QLatin1String(CCDyeTable[i].name) == QLatin1String(name))
            return int(i);
    return -1;
}

// The hue scale written out segment by segment.
QColor scaleColour(int p)
{
    // Expected values for colorAtPosition, worked out separately so that the dialog is not tested
    // against itself. Positions below the scale clamp to red, and those above 1530 give white,
    // which has its own slider place at 1531.
    if (p < 0)
        return QColor(255, 0, 0);
    if (p > 1530)
        return QColor(255, 255, 255);
    // Subtracting 1 puts each join at the end of the earlier segment. For p = 510, 509 / 255 is
    // segment 1 and s is 255, giving (0, 255, 0). For p = 511 the segment is 2 and s is 1, giving
    // (0, 255, 1).
    const int segment = p == 0 ? 0 : (p - 1) / 255; // 0..255 is segment 0, 256..510 is 1, ...
    const int s = p - 255 * segment;                // 0..255 within the first, 1..255 within the others
    // Within a segment one channel moves by 1 per position, while one of the others stays at 255
    // and the third at 0. After the two range checks the segment is 0 to 5, so default stands for
    // segment 5 alone.
    switch (segment) {
    case 0: return QColor(255, p, 0);
    case 1: return QColor(255 - s, 255, 0);
    case 2: return QColor(0, 255, s);
    case 3: return QColor(0, 255 - s, 255);
    case 4: return QColor(s, 0, 255);
    default: return QColor(255, 0, 255 - s);
    }
}

} // namespace

// QtTest runs the private slots in the order they are declared, with initTestCase first. Each test
// builds its own dialog, so no widget state passes from one test to the next.
class TestCCSelectColorDialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The built-in English texts, so the read-outs carry their arguments.
        QVERIFY(TranslationManager::instance()->loadXml(QStringLiteral(":/Language/lang_en.xml")));
        QCOMPARE(translated("id_RGB"), QStringLiteral("Red: %1, Green: %2, Blue: %3"));
    }

    void form()
    {
        CCSelectColorDialog d;
        QCOMPARE(d.objectName(), QStringLiteral("CCSelectColorDialog"));
        QCOMPARE(d.size(), QSize(390, 236));
        QVERIFY(!(d.windowFlags() & Qt::WindowContextHelpButtonHint));
        QCOMPARE(d.windowTitle(), translated("id_select_color"));
        auto *grid = child<QGridLayout>(d, "gridLayout");
        // Expected grid cells by object name. "cancal_btn" is the real object name, and the lookup
        // depends on that spelling.
        const struct
        {
            const char *name;
            int row, column, rowSpan, columnSpan;
        } places[] = {
            {"background_checkBox", 0, 0, 1, 2}, {"colorBar_label", 1, 0, 1, 6},
            {"colorSelect_hSlider", 2, 0, 1, 6}, {"label_2", 3, 0, 1, 1},
            {"selectedColor_label", 3, 1, 1, 2}, {"selectColor_lineEdit", 3, 3, 1, 3},
            {"label_3", 4, 0, 1, 1},             {"currentColor_label", 4, 1, 1, 2},
            {"currentColor_lineEdit", 4, 3, 1, 3}, {"selectedColor_label2", 6, 0, 1, 1},
            {"selectedColor_comboBox", 6, 1, 1, 5}, {"ok_btn", 7, 1, 1, 3},
            {"cancal_btn", 7, 5, 1, 1},
        };
        for (const auto &p : places) {
            // The -1 start values cannot match a real cell, so a position that was not filled in
            // shows up as a failure.
            int row = -1, column = -1, rowSpan = -1, columnSpan = -1;
            grid->getItemPosition(grid->indexOf(child<QWidget>(d, p.name)), &row, &column, &rowSpan, &columnSpan);
            QVERIFY2(QVector<int>({row, column, rowSpan, columnSpan})
                         == QVector<int>({p.row, p.column, p.rowSpan, p.columnSpan}),
                     p.name);
        }
        auto *buttons = child<QHBoxLayout>(d, "horizontalLayout");
        QCOMPARE(buttons->spacing(), 0);
        int row = -1, column = -1, rowSpan = -1, columnSpan = -1;
        // The row of quick buttons is a nested layout, not a widget, so it is found by walking the
        // grid's items and comparing layout pointers. If it is not in the grid, the four values
        // stay at -1 and the comparison below fails.
        for (int i = 0; i < grid->count(); ++i) {
            if (grid->itemAt(i)->layout() == buttons)
                grid->getItemPosition(i, &row, &column, &rowSpan, &columnSpan);
        }
        QCOMPARE(QVector<int>({row, column, rowSpan, columnSpan}), QVector<int>({5, 1, 1, 5}));
        // A spacer fills column 4, between OK in columns 1 to 3 and Cancel in column 5.
        QVERIFY(grid->itemAtPosition(7, 4) && grid->itemAtPosition(7, 4)->spacerItem());

        for (const char *name : {"label_2", "label_3", "selectedColor_label2"})
            QCOMPARE(child<QLabel>(d, name)->minimumWidth(), 75);
        QCOMPARE(child<QLabel>(d, "colorBar_label")->minimumHeight(), 25);
        QCOMPARE(child<QLabel>(d, "colorBar_label")->maximumHeight(), 25);
        QVERIFY(child<QLabel>(d, "colorBar_label")->styleSheet().contains(
            QStringLiteral("qlineargradient(spread:pad, x1:0, y1:0, x2:1, y2:0, stop:0 rgb(255, 0, 0)")));
        QVERIFY(child<QLineEdit>(d, "selectColor_lineEdit")->isReadOnly());
        QVERIFY(child<QLineEdit>(d, "currentColor_lineEdit")->isReadOnly());
        QCOMPARE(child<QSlider>(d, "colorSelect_hSlider")->orientation(), Qt::Horizontal);
        // Six segments of 255 steps take the scale from 0 to 1530, and one more position holds
        // white.
        QCOMPARE(child<QSlider>(d, "colorSelect_hSlider")->maximum(), 1531);
        QCOMPARE(child<QSlider>(d, "colorSelect_hSlider")->minimum(), 0);

        const struct
        {
            const char *name;
            const char *id;
        } texts[] = {{"label_3", "id_cur"}, {"label_2", "id_selected"}};
        for (const auto &t : texts)
            QCOMPARE(child<QLabel>(d, t.name)->text(), translated(t.id));
        QCOMPARE(child<QCheckBox>(d, "background_checkBox")->text(), translated("id_background_image"));
        QCOMPARE(child<QPushButton>(d, "ok_btn")->text(), translated("id_ok"));
        QCOMPARE(child<QPushButton>(d, "cancal_btn")->text(), translated("id_cancel"));

        // The first dye is current after construction.
        View v(d);
        QCOMPARE(v.combo->currentIndex(), 0);
        // The first dye is (0, 214, 255). Its green has fallen by 41 from cyan, which stands at
        // 765, so the slider is at 765 + 41 = 806.
        QCOMPARE(v.slider->value(), 806);
        QCOMPARE(d.selectedColor(), QColor(0, 214, 255));
        // Construction selects a dye but sets no current colour; that one stays invalid until
        // setColor is called.
        QVERIFY(!d.currentColor().isValid());
        QCOMPARE(v.selectedText->text(), readOut(QColor(0, 214, 255)));
        QCOMPARE(v.selected->styleSheet(), labelStyle(QColor(0, 214, 255)));
        QCOMPARE(v.selected2->styleSheet(), labelStyle(QColor(0, 214, 255)));
    }

    void scaleRules()
    {
        // The range runs a few steps past both ends to cover the clamping. The way back is checked
        // only for 0 to 1531, the slider's own range. Red stands at both 0 and 1530, and
        // positionOfColor answers with the lower one, hence the exception.
        for (int p = -3; p <= 1534; ++p) {
            QCOMPARE(CCSelectColorDialog::colorAtPosition(p), scaleColour(p));
            if (p >= 0 && p <= 1531)
                QCOMPARE(CCSelectColorDialog::positionOfColor(scaleColour(p)), p == 1530 ? 0 : p);
        }
        // One colour inside each segment, then colours off the scale. Rising channels add their
        // value: (0, 255, 100) is 510 + 100 = 610. Falling ones add what is missing from 255:
        // (100, 255, 0) is 255 + 155 = 410. A scale colour has one channel at 255 and another at
        // 0; grey, black, white, (10, 20, 30) and an invalid colour do not, so they go to 1531.
        const struct
        {
            QColor colour;
            int position;
        } rules[] = {
            {QColor(255, 100, 0), 100},  {QColor(100, 255, 0), 410},  {QColor(0, 255, 100), 610},
            {QColor(0, 100, 255), 920},  {QColor(100, 0, 255), 1120}, {QColor(255, 0, 100), 1430},
            {QColor(192, 192, 192), 1531}, {QColor(0, 0, 0), 1531},   {QColor(10, 20, 30), 1531},
            {QColor(255, 255, 255), 1531}, {QColor(), 1531},
        };
        for (const auto &r : rules)
            QCOMPARE(CCSelectColorDialog::positionOfColor(r.colour), r.position);
    }

    void quickButtons()
    {
        CCSelectColorDialog d;
        View v(d);
        // The painted swatch and the colour a click selects are separate columns because two
        // buttons differ. Red goes to 1527, which is 1275 + 252, so blue is 255 - 252 = 3 and the
        // result (255, 0, 3). Purple goes to 1291, which gives (255, 0, 239). Both positions land
        // on the colour of a dye, so the list has an entry to show.
        const struct
        {
            const char *name;
            QColor swatch, selected;
            int position;
            const char *dye; // first dye of that colour, or none
        } buttons[] = {
            {"redColor_btn", QColor(255, 0, 0), QColor(255, 0, 3), 1527, "7-AAD (7-amino-actinomycin D)"},
            {"greenColor_btn", QColor(0, 255, 0), QColor(0, 255, 0), 510, "Fluoro-Jade"},
            {"blueColor_btn", QColor(0, 0, 255), QColor(0, 0, 255), 1020, "Calcofuor White"},
            {"yellowColor_btn", QColor(255, 255, 0), QColor(255, 255, 0), 255, "POPO-3"},
            {"blueAndGreenColor_btn", QColor(0, 255, 255), QColor(0, 255, 255), 765, "Dibromobimane"},
            {"purpleColor_btn", QColor(255, 0, 255), QColor(255, 0, 239), 1291, "FuraZin-1 Em375"},
            {"whiteColor_btn", QColor(255, 255, 255), QColor(255, 255, 255), 1531, "Brightfeld"},
        };
        for (const auto &b : buttons) {
            auto *button = child<QPushButton>(d, b.name);
            QVERIFY(button->text().isEmpty());
            QCOMPARE(button->styleSheet(),
                     ColorSwatchButtonStyle.arg(b.swatch.red()).arg(b.swatch.green()).arg(b.swatch.blue()));
            // click() runs the connected slots before it returns, so slider, labels, text and list
            // can be checked at once. Consecutive buttons have different positions, which means
            // the slider really moves on every click.
            button->click();
            QCOMPARE(v.slider->value(), b.position);
            QCOMPARE(d.selectedColor(), b.selected);
            QCOMPARE(v.selectedText->text(), readOut(b.selected));
            QCOMPARE(v.selected2->styleSheet(), labelStyle(b.selected));
            QCOMPARE(v.combo->currentIndex(), dyeIndex(b.dye));
        }
    }

    void sliderAndDyeList()
    {
        CCSelectColorDialog d;
        View v(d);
        // Slider positions pick the first dye of exactly that colour, or none.
        v.slider->setValue(0);
        QCOMPARE(d.selectedColor(), QColor(255, 0, 0));
        // No dye is pure red, so the list is left without a current entry instead of keeping the
        // old one.
        QCOMPARE(v.combo->currentIndex(), -1);
        v.slider->setValue(1530);
        QCOMPARE(d.selectedColor(), QColor(255, 0, 0));
        v.slider->setValue(806);
        QCOMPARE(v.combo->currentIndex(), 0);

        // A dye sharing an earlier dye's colour jumps to the earlier one.
        v.combo->setCurrentIndex(dyeIndex("5-TAMRA [5-Carboxytetramethylrhodamine]"));
        // The dye's colour is (211, 255, 0). In segment 1 red falls from 255, so its position is
        // 255 + 44 = 299, the same as 510 - 211. The slider's move then looks the colour up again
        // and selects the first dye that has it.
        QCOMPARE(v.slider->value(), 510 - 211);
        QCOMPARE(v.combo->currentIndex(), dyeIndex("5-Carboxytetramethylrhodamine [5-TAMRA]"));
        // ... unless the slider already stands there.
        v.combo->setCurrentIndex(dyeIndex("5-TAMRA [5-Carboxytetramethylrhodamine]"));
        // QSlider emits valueChanged only when its value changes. The slider is already at 299, so
        // no second lookup replaces the user's choice.
        QCOMPARE(v.combo->currentIndex(), dyeIndex("5-TAMRA [5-Carboxytetramethylrhodamine]"));

        // A grey dye off the scale moves the slider to white and the list to
        // the first white dye; at white already, the list stays on the choice.
        v.combo->setCurrentIndex(dyeIndex("4-Dimethylaminophenylazophenyl"));
        QCOMPARE(v.slider->value(), 1531);
        QCOMPARE(d.selectedColor(), QColor(255, 255, 255));
        QCOMPARE(v.combo->currentIndex(), dyeIndex("Brightfeld"));
        v.combo->setCurrentIndex(dyeIndex("Actinomycin D"));
        QCOMPARE(v.combo->currentIndex(), dyeIndex("Actinomycin D"));
        QCOMPARE(d.selectedColor(), QColor(255, 255, 255));

        // A dye whose data is not a colour counts as invalid: white position.
        v.slider->setValue(100);
        // A QPointF cannot be converted to QColor, so reading the item data as a colour gives an
        // invalid QColor, which positionOfColor places at 1531.
        v.combo->setItemData(5, QPointF(1, 1));
        v.combo->setCurrentIndex(5);
        QCOMPARE(v.slider->value(), 1531);
    }

    void setColorAndBackground()
    {
        CCSelectColorDialog d;
        View v(d);
        QSignalSpy slider(v.slider, &QSlider::valueChanged);
        d.setColor(QColor(255, 255, 255));
        QCOMPARE(v.slider->value(), 1531);
        QCOMPARE(slider.count(), 0); // moved with its signals blocked
        QCOMPARE(v.combo->currentText(), QStringLiteral("Brightfeld"));
        QCOMPARE(d.currentColor(), QColor(255, 255, 255));
        QCOMPARE(v.currentText->text(), readOut(QColor(255, 255, 255)));
        QCOMPARE(v.current->styleSheet(), labelStyle(QColor(255, 255, 255)));

        // Off the scale: kept as current and selected, no dye matches.
        d.setColor(QColor(10, 20, 30));
        // Blocking the slider's signals matters most here. The slider can only stand at 1531 for
        // this colour, and an update driven from that position would replace (10, 20, 30) with
        // white.
        QCOMPARE(d.selectedColor(), QColor(10, 20, 30));
        QCOMPARE(d.currentColor(), QColor(10, 20, 30));
        QCOMPARE(v.slider->value(), 1531);
        QCOMPARE(v.combo->currentIndex(), -1);
        QCOMPARE(v.selected->styleSheet(), labelStyle(QColor(10, 20, 30)));
        QCOMPARE(v.selected2->styleSheet(), labelStyle(QColor(10, 20, 30)));
        QCOMPARE(v.selectedText->text(), readOut(QColor(10, 20, 30)));
        d.setColor(QColor(192, 192, 192));
        // setColor looks the grey up directly and finds its own dye. Choosing the same dye in the
        // list goes through the slider and ends on white, as sliderAndDyeList shows.
        QCOMPARE(v.combo->currentIndex(), dyeIndex("4-Dimethylaminophenylazophenyl"));
        QCOMPARE(d.selectedColor(), QColor(192, 192, 192));

        // The background box: white selected, controls off; swatches untouched.
        d.setColor(QColor(0, 255, 0));
        v.background->setChecked(true);
        QVERIFY(d.isBackground());
        // While the box is ticked selectedColor() answers white, but the green choice is kept. The
        // text still shows it, and unticking brings it back.
        QCOMPARE(d.selectedColor(), QColor(255, 255, 255));
        QCOMPARE(v.selectedText->text(), readOut(QColor(0, 255, 0)));
        QList<QWidget *> controls{v.slider, v.combo};
        for (const char *name : {"redColor_btn", "greenColor_btn", "blueColor_btn", "yellowColor_btn",
                                 "blueAndGreenColor_btn", "purpleColor_btn", "whiteColor_btn"})
            controls << child<QPushButton>(d, name);
        for (QWidget *w : controls)
            QVERIFY(!w->isEnabled());
        v.background->setChecked(false);
        QCOMPARE(d.selectedColor(), QColor(0, 255, 0));
        for (QWidget *w : controls)
            QVERIFY(w->isEnabled());

        // setColor unticks the box and enables the controls again.
        v.background->setChecked(true);
        d.setColor(QColor(0, 0, 255));
        QVERIFY(!v.background->isChecked());
        QVERIFY(!d.isBackground());
        QVERIFY(v.slider->isEnabled());
        QCOMPARE(d.selectedColor(), QColor(0, 0, 255));

        d.setBackgroundOptionVisible(false);
        // The dialog is never shown in this test, so isVisible() would be false in both cases.
        // isHidden() reports the box's own state.
        QVERIFY(v.background->isHidden());
        d.setBackgroundOptionVisible(true);
        QVERIFY(!v.background->isHidden());
    }

    void okAndCancel()
    {
        CCSelectColorDialog d;
        View v(d);
        QSignalSpy sent(&d, &CCSelectColorDialog::sendColor);
        d.setColor(QColor(255, 255, 255));
        // The selection now differs from the current colour set above, so the signal's argument
        // shows which of the two OK sends.
        child<QPushButton>(d, "greenColor_btn")->click();
        child<QPushButton>(d, "ok_btn")->click();
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QCOMPARE(sent.count(), 1);
        QCOMPARE(sent.at(0).at(0).toBool(), false);
        QCOMPARE(sent.at(0).at(1).value<QColor>(), QColor(0, 255, 0));

        v.background->setChecked(true);
        child<QPushButton>(d, "ok_btn")->click();
        QCOMPARE(sent.count(), 2);
        QCOMPARE(sent.at(1).at(0).toBool(), true);
        // The background flag and white travel together: with the box ticked, the green selection
        // is not sent.
        QCOMPARE(sent.at(1).at(1).value<QColor>(), QColor(255, 255, 255));

        d.show();
        child<QPushButton>(d, "cancal_btn")->click();
        // The earlier OK left the result at Accepted, so Rejected can only come from this click.
        // The signal count stays at 2 because Cancel sends no colour.
        QCOMPARE(d.result(), int(QDialog::Rejected));
        QCOMPARE(sent.count(), 2);
    }

    void dyeTable()
    {
        // The cast gives QCOMPARE two operands of the same type. Adding or removing a dye means
        // changing this count, the numbered entries below and perhaps the first-dye names in the
        // other tests.
        QCOMPARE(int(CCDyeCount), 329);
        CCSelectColorDialog d;
        View v(d);
        QCOMPARE(v.combo->count(), 329);
        // Off the scale, by 1-based number: greys, black and whites.
        const QMap<int, QColor> offScale{{3, QColor(192, 192, 192)},   {23, QColor(0, 0, 0)},
                                         {78, QColor(255, 255, 255)},  {117, QColor(255, 255, 255)},
                                         {173, QColor(192, 192, 192)}, {230, QColor(255, 255, 255)},
                                         {246, QColor(192, 192, 192)}, {247, QColor(192, 192, 192)}};
        for (int i = 0; i < v.combo->count(); ++i) {
            const QVariant data = v.combo->itemData(i, Qt::UserRole);
            QVERIFY(data.userType() == QMetaType::QColor);
            const QColor c = data.value<QColor>();
            QCOMPARE(c.alpha(), 255);
            QCOMPARE(v.combo->itemText(i), QString::fromUtf8(CCDyeTable[i].name));
            QCOMPARE(c, QColor(CCDyeTable[i].red, CCDyeTable[i].green, CCDyeTable[i].blue));
            // Each dye outside the map must have a colour the slider can reach, that is, a
            // position below 1531. A new dye that is off the scale has to be added to the map.
            if (offScale.contains(i + 1))
                QCOMPARE(c, offScale.value(i + 1));
            else
                QVERIFY2(CCSelectColorDialog::positionOfColor(c) < 1531, qPrintable(v.combo->itemText(i)));
        }
        // Order and spelling, at the ends and where the names are misspelt.
        const struct
        {
            int number;
            const char *name;
            QColor colour;
        } spots[] = {
            {1, "1 5 IAEDANS", QColor(0, 214, 255)},
            {2, "2' 4 5'7-Tetrabromosulfonefuorescein", QColor(123, 255, 0)},
            {55, "BFP [Blue Fluorescent Protein)", QColor(0, 40, 255)},
            {60, "BODIPY 493^503", QColor(0, 255, 51)},
            {78, "Brightfeld", QColor(255, 255, 255)},
            {109, "Dansyichloride", QColor(0, 178, 255)},
            {137, "Europium [lIl] Chloride", QColor(255, 125, 0)},
            {168, "Hoescht 33258 (bis-benzimide)", QColor(0, 107, 255)},
            {250, "Resorufn", QColor(255, 235, 0)},
            {258, "Rhodamine Phailoidin", QColor(200, 255, 0)},
            {323, "X-hodamine", QColor(255, 156, 0)},
            {329, "YoYo-3", QColor(255, 54, 0)},
        };
        for (const auto &s : spots) {
            // Numbers count from 1: entry 329 is combo row 328.
            QCOMPARE(v.combo->itemText(s.number - 1), QString::fromUtf8(s.name));
            QCOMPARE(v.combo->itemData(s.number - 1).value<QColor>(), s.colour);
        }
    }
};

// Supplies main() with a QApplication, which widgets need. The moc include after it holds the
// meta-object code for the Q_OBJECT class defined in this source file, so it must come after the
// class.
QTEST_MAIN(TestCCSelectColorDialog)
#include "test_cc_select_color_dialog.moc"
