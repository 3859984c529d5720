// The annotation dialogs on their own (offscreen): the cross-marker kinds
// and the keys they collect, the grid preview against a picture drawn here,
// the marking pens and the text look stored on OK and kept on Cancel.
#include "dialogs/GridlinesSetDialog.h"
#include "dialogs/MarkerPropertySetDialog.h"
#include "dialogs/MarkingSetDialog.h"
#include "dialogs/PaintWidget.h"
#include "dialogs/TextPropertySetDialog.h"
#include "dialogs/LineStyleCombobox.h"
#include "foundation/SettingIni.h"
#include "foundation/TranslationManager.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFontComboBox>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStackedWidget>
#include <QToolButton>
#include <QtTest>

#include "testsupport/ModalAnswers.h"

using KeyValues = QMap<int, int>;
// Test data columns and QFETCH carry their values through QVariant, which needs the map known as a
// metatype. The alias also keeps the comma of the template arguments out of the macro call.
Q_DECLARE_METATYPE(KeyValues)

namespace {

// Looks a widget up by object name and concrete type. The tests dereference the result at once, so
// names and types here must match the forms exactly. The default type is enough where just
// visibility is asked for.
template <typename T = QWidget> T *child(QWidget &w, const char *name)
{
    auto *found = w.findChild<T *>(QLatin1String(name));
    if (!found)
        qWarning("no child %s", name);
    return found;
}

// Reads one draw property back from the shared settings object. The variant starts out invalid, so
// a key that nothing is written for converts to 0, false or an empty string.
QVariant stored(int key)
{
    QVariant value;
    SettingIni::instance()->getDrawProperty(DrawProperty(key), value);
    return value;
}

// Sets up the answer to the next colour dialog. It has to be called before the click that opens
// the dialog, because that click does not return until the dialog is closed. An invalid colour,
// such as QColor(), stands for Cancel.
void answerColor(const QColor &color)
{
    answerModal(&QColorDialog::staticMetaObject, [color](QWidget *w) {
        auto *dialog = qobject_cast<QColorDialog *>(w);
        // A modal widget of another type is closed instead, so that the click waiting on it can
        // return and the test goes on to its own checks.
        if (!dialog) {
            w->close();
            return;
        }
        if (color.isValid()) {
            // The colour is set before accept(), since accepting turns the current colour into the
            // selected one.
            dialog->setCurrentColor(color);
            dialog->accept();
        } else {
            dialog->reject();
        }
    });
}

// Lets the tests write property keys as plain numbers. If a key is listed twice, the later entry
// wins.
QMap<DrawProperty, QVariant> markerMap(std::initializer_list<std::pair<int, QVariant>> entries)
{
    QMap<DrawProperty, QVariant> map;
    for (const auto &e : entries)
        map.insert(DrawProperty(e.first), e.second);
    return map;
}

} // namespace

// Qt Test runs the slots in the order declared here and feeds each test from the _data slot of the
// same name. The marking and text tests share the one SettingIni object, so each writes the keys
// it depends on before it builds its dialog.
class AnnotationDialogsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void markerKindShowsItsFields_data();
    void markerKindShowsItsFields();
    void markerCollectsKeysPerKind_data();
    void markerCollectsKeysPerKind();
    void markerEmptyMapAndPassThrough();
    void markerKindSwitchShowsStoredValues();
    void markerColourChoice();
    void gridPreviewMatchesReference_data();
    void gridPreviewMatchesReference();
    void gridControlsFeedPreviewAndGetters();
    void markingStoresChangedPensOnly();
    void markingCancelAndBadWidth();
    void textLoadsClampsAndStores_data();
    void textLoadsClampsAndStores();
    void textCancelStoresNothing();
};

// Runs once before the tests. Labels such as "Cross Width(%)" are compared as English text, so the
// language has to be loaded before a dialog is built; if loading fails, Qt Test skips the
// remaining tests.
void AnnotationDialogsTest::initTestCase()
{
    QVERIFY(TranslationManager::instance()->loadXml(QStringLiteral(":/Language/lang_en.xml")));
}

// The kind is the number stored under key 616. The names in "shown" have to follow the order of
// the loop in the test, because they are joined and compared as one string.
void AnnotationDialogsTest::markerKindShowsItsFields_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("shown"); // size spin boxes shown, in form order
    QTest::addColumn<QString>("firstLabel");
    QTest::newRow("cross") << 0 << "widthRadius height xOffset yOffset rotare" << "Cross Width(%)";
    QTest::newRow("rectangle") << 1 << "widthRadius height xOffset yOffset rotare" << "Rectangle Width(%)";
    // A circle has one size and looks the same at any angle, so height and rotation are hidden.
    QTest::newRow("circle") << 2 << "widthRadius xOffset yOffset" << "Circle Radius(%)";
    QTest::newRow("cross+rectangle") << 3 << "widthRadius height rectWidth rectHeight xOffset yOffset rotare"
                                     << "Cross Width(%)";
    // With the cross using the first two boxes, the circle's radius moves to the rectWidth box;
    // the collecting test finds that box's value under key 619.
    QTest::newRow("cross+circle") << 4 << "widthRadius height rectWidth xOffset yOffset rotare" << "Cross Width(%)";
}

void AnnotationDialogsTest::markerKindShowsItsFields()
{
    QFETCH(int, kind);
    QFETCH(QString, shown);
    QFETCH(QString, firstLabel);
    MarkerPropertySetDialog dialog;
    dialog.setDrawProperties(markerMap({{616, kind}}));
    // The dialog must be shown first: isVisible() is false for children of a hidden window,
    // whatever the form has set for them.
    dialog.show();
    QStringList visible;
    for (const char *field : {"widthRadius", "height", "rectWidth", "rectHeight", "xOffset", "yOffset", "rotare"}) {
        const QByteArray box = QByteArray(field) + "_spinBox";
        const QByteArray label = QByteArray(field) + "_lab";
        // A box and its label have to appear and vanish together, or a caption would stand beside
        // nothing.
        QCOMPARE(child(dialog, box)->isVisible(), child(dialog, label)->isVisible());
        if (child(dialog, box)->isVisible())
            visible << field;
    }
    QCOMPARE(visible.join(' '), shown);
    QCOMPARE(child<QLabel>(dialog, "widthRadius_lab")->text(), firstLabel);
    // The ranges are checked for every kind, also for circle, where the rotation box is hidden.
    QCOMPARE(child<QSpinBox>(dialog, "xOffset_spinBox")->minimum(), -50);
    QCOMPARE(child<QSpinBox>(dialog, "rotare_spinBox")->maximum(), 360);
}

// In these rows 617 and 618 hold the cross's width and height, 619 the circle's radius, 620 and
// 621 the rectangle's width and height, 622 and 623 the offsets and 624 the rotation. Sizes typed
// for one kind are also copied to shapes that the kind does not show, so a later switch starts
// from similar sizes.
void AnnotationDialogsTest::markerCollectsKeysPerKind_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<KeyValues>("typed"); // spin box index (form order) -> value
    QTest::addColumn<KeyValues>("expected");
    // Stored before: 617..621 = 70, 622/623 = 3, 624 = 15.
    QTest::newRow("circle seeds cross and rectangle width")
        << 2 << KeyValues{{0, 40}, {4, 10}, {5, -5}}
        << KeyValues{{619, 40}, {617, 40}, {620, 40}, {622, 10}, {623, -5}, {618, 70}, {621, 70}, {624, 15}};
    // Both shapes are typed here, so the hidden radius needs one source: it takes the rectangle's
    // width, 60, and not the cross's 30.
    QTest::newRow("cross+rectangle")
        << 3 << KeyValues{{0, 30}, {1, 20}, {2, 60}, {3, 50}}
        << KeyValues{{617, 30}, {618, 20}, {620, 60}, {621, 50}, {619, 60}, {624, 15}};
    // A 25 x 35 cross gives a 25 x 35 rectangle, and the radius follows the width, 25.
    QTest::newRow("cross seeds rectangle and radius")
        << 0 << KeyValues{{0, 25}, {1, 35}, {6, 90}}
        << KeyValues{{617, 25}, {618, 35}, {620, 25}, {621, 35}, {619, 25}, {624, 90}};
    QTest::newRow("rectangle")
        << 1 << KeyValues{{0, 45}, {1, 55}}
        << KeyValues{{620, 45}, {621, 55}, {617, 45}, {618, 55}, {619, 45}};
    // This combination does not seed the rectangle: 620 and 621 keep the stored 70 although the
    // rectWidth box was set to 13, which went to the radius.
    QTest::newRow("cross+circle keeps rectangle")
        << 4 << KeyValues{{0, 11}, {1, 12}, {2, 13}}
        << KeyValues{{617, 11}, {618, 12}, {619, 13}, {620, 70}, {621, 70}};
    // The spin boxes do the clamping: 150 becomes 100 and -80 becomes -50 before anything is
    // collected.
    QTest::newRow("size beyond range clamps") << 0 << KeyValues{{0, 150}, {4, -80}}
                                              << KeyValues{{617, 100}, {622, -50}};
}

void AnnotationDialogsTest::markerCollectsKeysPerKind()
{
    QFETCH(int, kind);
    QFETCH(KeyValues, typed);
    QFETCH(KeyValues, expected);
    MarkerPropertySetDialog dialog;
    // All sizes start at the same 70, so a key that ends with another number got it from the typed
    // values.
    dialog.setDrawProperties(markerMap({{616, kind}, {617, 70}, {618, 70}, {619, 70}, {620, 70}, {621, 70},
                                        {622, 3}, {623, 3}, {624, 15}, {626, 4}, {627, 2}}));
    // Must stay in form order, since the keys of "typed" are indexes into this array: 2 is
    // rectWidth, 6 is rotare.
    const char *boxes[] = {"widthRadius_spinBox", "height_spinBox", "rectWidth_spinBox", "rectHeight_spinBox",
                           "xOffset_spinBox", "yOffset_spinBox", "rotare_spinBox"};
    for (auto it = typed.cbegin(); it != typed.cend(); ++it)
        child<QSpinBox>(dialog, boxes[it.key()])->setValue(it.value());
    const auto result = dialog.drawProperties();
    QCOMPARE(result.value(DrawProperty(616)).toInt(), kind);
    // Each row lists just the keys it is about, so the map is not compared as a whole. The message
    // names the key and the value found, because one check serves many keys.
    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
        QVERIFY2(result.value(DrawProperty(it.key())).toInt() == it.value(),
                 qPrintable(QStringLiteral("key %1 = %2").arg(it.key()).arg(result.value(DrawProperty(it.key())).toInt())));
    // Pen width and style were loaded but not touched, so they must come back as they went in.
    QCOMPARE(result.value(DrawProperty(626)).toInt(), 4);
    QCOMPARE(result.value(DrawProperty(627)).toInt(), 2);
    // Collecting copies sizes between keys, so a repeated call must not shift them any further.
    QCOMPARE(dialog.drawProperties(), result); // the same on a second call
}

// Covers what the dialog does without stored marker values, and that keys it has no control for
// survive a round trip.
void AnnotationDialogsTest::markerEmptyMapAndPassThrough()
{
    MarkerPropertySetDialog dialog;
    dialog.setDrawProperties(markerMap({{630, true}, {631, QStringLiteral("kept")}, {700, 5}}));
    // Without a stored size the box shows 100, and all five size keys are later collected as 100.
    QCOMPARE(child<QSpinBox>(dialog, "widthRadius_spinBox")->value(), 100);
    // With no stored width no entry is selected, and the width collected below is 0.
    QCOMPARE(child<QComboBox>(dialog, "lineSize_comboBox")->currentIndex(), -1);
    // Black is only how the missing colour looks on the button. The collected 625 is still an
    // invalid QColor, so "no colour" is not turned into black.
    QCOMPARE(child<QToolButton>(dialog, "lineColor_tBtn")->styleSheet(), QString("background-color: rgb(0,0,0)"));
    const auto result = dialog.drawProperties();
    QCOMPARE(result.value(DrawProperty(616)).toInt(), 0);
    for (int key : {617, 618, 619, 620, 621})
        QCOMPARE(result.value(DrawProperty(key)).toInt(), 100);
    for (int key : {622, 623, 624, 626, 627})
        QCOMPARE(result.value(DrawProperty(key)).toInt(), 0);
    QVERIFY(!result.value(DrawProperty(625)).value<QColor>().isValid());
    QCOMPARE(result.value(DrawProperty(628)).toBool(), false);
    // The flag, the string and the number from the input map have to be in the result with type
    // and value intact.
    QCOMPARE(result.value(DrawProperty(630)).toBool(), true);
    QCOMPARE(result.value(DrawProperty(631)).toString(), QString("kept"));
    QCOMPARE(result.value(DrawProperty(700)).toInt(), 5);

    // A stored width above 9 and an unknown kind.
    MarkerPropertySetDialog odd;
    // Kind 7 matches no entry, so it is collected as -1 and the sizes stay as loaded, 617 at 33.
    // Width 12 has no entry either and is collected as 0.
    odd.setDrawProperties(markerMap({{616, 7}, {626, 12}, {617, 33}, {628, true}, {629, true}}));
    const auto oddResult = odd.drawProperties();
    QCOMPARE(oddResult.value(DrawProperty(616)).toInt(), -1);
    QCOMPARE(oddResult.value(DrawProperty(617)).toInt(), 33);
    QCOMPARE(oddResult.value(DrawProperty(626)).toInt(), 0);
    QCOMPARE(oddResult.value(DrawProperty(629)).toBool(), true);
}

// The first spin box serves several keys: 617 for the cross, 620 for the rectangle. A kind change
// refills it from the loaded values, so 20 turns into 80 and back into 20. Input reaches the map
// only through drawProperties().
void AnnotationDialogsTest::markerKindSwitchShowsStoredValues()
{
    MarkerPropertySetDialog dialog;
    dialog.setDrawProperties(markerMap({{616, 0}, {617, 20}, {620, 80}}));
    auto *first = child<QSpinBox>(dialog, "widthRadius_spinBox");
    QCOMPARE(first->value(), 20);
    first->setValue(55);
    child<QComboBox>(dialog, "type_comboBox")->setCurrentIndex(1);
    QCOMPARE(first->value(), 80);
    child<QComboBox>(dialog, "type_comboBox")->setCurrentIndex(0);
    QCOMPARE(first->value(), 20); // the typed 55 was never collected
}

// Cancelling the colour dialog must leave the button alone; accepting it must change both the
// button and the collected value.
void AnnotationDialogsTest::markerColourChoice()
{
    MarkerPropertySetDialog dialog;
    dialog.setDrawProperties(markerMap({{625, QColor(1, 2, 3)}, {627, 3}}));
    // The stored number is the Qt::PenStyle value itself; 3 is Qt::DotLine.
    QCOMPARE(child<LineStyleCombobox>(dialog, "lineStylePic_comboBox")->penStyle(), 3);
    answerColor(QColor());
    child<QToolButton>(dialog, "lineColor_tBtn")->click();
    QCOMPARE(child<QToolButton>(dialog, "lineColor_tBtn")->styleSheet(), QString("background-color: rgb(1,2,3)"));
    answerColor(QColor(40, 50, 60));
    child<QToolButton>(dialog, "lineColor_tBtn")->click();
    QCOMPARE(child<QToolButton>(dialog, "lineColor_tBtn")->styleSheet(), QString("background-color: rgb(40,50,60)"));
    QCOMPARE(dialog.drawProperties().value(DrawProperty(625)).value<QColor>(), QColor(40, 50, 60));
}

// With spacing 0 the lines divide the side into count + 1 equal parts; with a spacing they stand
// that many pixels apart, centred on the middle. hCount and hSpacing belong to the horizontal
// lines and so give y values.
void AnnotationDialogsTest::gridPreviewMatchesReference_data()
{
    QTest::addColumn<int>("hCount");
    QTest::addColumn<int>("vCount");
    QTest::addColumn<int>("hSpacing");
    QTest::addColumn<int>("vSpacing");
    QTest::addColumn<QList<int>>("rows");    // y of the horizontal lines, preview 200 x 300
    QTest::addColumn<QList<int>>("columns"); // x of the vertical lines
    // Two rows on 300 pixels: 300 / 3 = 100, so 100 and 200. Three columns on 200 pixels: 200 / 4
    // = 50, so 50, 100 and 150.
    QTest::newRow("even spread 2 x 3") << 2 << 3 << 0 << 0 << QList<int>{100, 200} << QList<int>{50, 100, 150};
    QTest::newRow("odd count 3, one vertical") << 3 << 1 << 0 << 0 << QList<int>{75, 150, 225} << QList<int>{100};
    // Two rows 40 apart around y = 150 lie at 130 and 170. Three columns 30 apart put the middle
    // one on x = 100 and the others at 70 and 130.
    QTest::newRow("spacing 40 and 30") << 2 << 3 << 40 << 30 << QList<int>{130, 170} << QList<int>{70, 100, 130};
    // A count of zero or below draws nothing, so the picture stays plain white.
    QTest::newRow("none and negative") << 0 << -2 << 0 << 0 << QList<int>{} << QList<int>{};
}

// Compares the preview pixel by pixel with a picture drawn from the expected positions. Pen width,
// colour and background have to match as well, so a change to any of them in the preview must be
// repeated in the reference.
void AnnotationDialogsTest::gridPreviewMatchesReference()
{
    QFETCH(int, hCount);
    QFETCH(int, vCount);
    QFETCH(int, hSpacing);
    QFETCH(int, vSpacing);
    QFETCH(QList<int>, rows);
    QFETCH(QList<int>, columns);
    GridlinesSetDialog dialog;
    dialog.setColor(QColor(0, 0, 255));
    dialog.setLineStyle(Qt::SolidLine);
    // Index 0 is the one-pixel pen that the reference uses below.
    dialog.setLineWidthIndex(0);
    dialog.setHLineCount(hCount);
    dialog.setVLineCount(vCount);
    dialog.setHSpacing(hSpacing);
    dialog.setVSpacing(vSpacing);
    // Called after the last setter, as in the other grid tests, and before the preview is used.
    dialog.updateColorButtons();
    PaintWidget *preview = dialog.preview();
    // Detaching also moves ownership: the dialog no longer deletes the preview, so the test does
    // so at its end.
    preview->setParent(nullptr); // drawn at a size of its own
    preview->setFixedSize(200, 300);
    // Counts outside the lists go straight to the preview.
    preview->hLineCount = hCount;
    preview->vLineCount = vCount;
    preview->show();
    // The widget must be on screen at its fixed size before the picture is taken.
    QVERIFY(QTest::qWaitForWindowExposed(preview));
    // Both images need the same pixel format for the comparison at the end.
    const QImage shot = preview->grab().toImage().convertToFormat(QImage::Format_RGB32);

    QImage reference(200, 300, QImage::Format_RGB32);
    reference.fill(Qt::white);
    QPainter painter(&reference);
    painter.setPen(QPen(QColor(0, 0, 255), 1, Qt::SolidLine));
    // The end points 200 and 300 lie one past the last pixel and are clipped, so each line reaches
    // the edge.
    for (int y : rows)
        painter.drawLine(0, y, 200, y);
    for (int x : columns)
        painter.drawLine(x, 0, x, 300);
    // The painter has to let go of the image before it is compared.
    painter.end();
    QCOMPARE(shot.size(), reference.size());
    QVERIFY(shot == reference);
    delete preview;
}

// Follows values both ways: from the setters into controls and preview, then from the controls
// into preview and getters. Values outside a list or range show where the two sides may differ.
void AnnotationDialogsTest::gridControlsFeedPreviewAndGetters()
{
    GridlinesSetDialog dialog;
    dialog.setColor(QColor(9, 8, 7));
    // Index 11 is past the end of the list, so both the preview's pen and the getter give 0.
    dialog.setLineWidthIndex(11); // stored width 12
    dialog.setLineStyle(Qt::DotLine);
    dialog.setHLineCount(15);
    dialog.setVLineCount(4);
    // 150 is above the box's maximum, and the preview gets the clamped 99 rather than the number
    // passed in.
    dialog.setHSpacing(150);
    dialog.setVSpacing(5);
    dialog.setSpacingSuffix(QStringLiteral("mm"));
    dialog.updateColorButtons();
    PaintWidget *preview = dialog.preview();
    QCOMPARE(preview->penWidth, 0);
    QCOMPARE(dialog.lineWidth(), 0);
    QCOMPARE(preview->hLineCount, 15);           // not in the list: kept for the preview
    QCOMPARE(dialog.hLineCount(), 0);            // the list still shows "0"
    QCOMPARE(dialog.vLineCount(), 4);
    QCOMPARE(preview->hSpacing, 99);             // clamped by the box
    QCOMPARE(dialog.hSpacing(), 99);
    QCOMPARE(preview->penStyle, int(Qt::DotLine));
    QCOMPARE(child<QSpinBox>(dialog, "vSpac_spinBox")->suffix(), QString("mm"));
    QCOMPARE(child<QToolButton>(dialog, "gridlinesColor_tBtn")->styleSheet(), QString("background-color: rgb(9,8,7)"));

    // The two lists count differently: the width list starts at 1, so index 4 means width 5, while
    // the line list starts at 0, so index 7 means 7 lines.
    child<QComboBox>(dialog, "gridlinesLineWidth_comboBox")->setCurrentIndex(4);
    child<QComboBox>(dialog, "gridlinesHLine_comboBox")->setCurrentIndex(7);
    child<QSpinBox>(dialog, "vSpac_spinBox")->setValue(33);
    QCOMPARE(preview->penWidth, 5);
    QCOMPARE(dialog.lineWidth(), 5);
    QCOMPARE(preview->hLineCount, 7);
    QCOMPARE(dialog.hLineCount(), 7);
    QCOMPARE(preview->vSpacing, 33);
    QCOMPARE(dialog.vSpacing(), 33);

    // A cancelled colour dialog keeps the old colour; an accepted one has to reach the getter and
    // the preview alike.
    answerColor(QColor());
    child<QToolButton>(dialog, "gridlinesColor_tBtn")->click();
    QCOMPARE(dialog.color(), QColor(9, 8, 7));
    answerColor(QColor(200, 100, 0));
    child<QToolButton>(dialog, "gridlinesColor_tBtn")->click();
    QCOMPARE(dialog.color(), QColor(200, 100, 0));
    QCOMPARE(preview->color, QColor(200, 100, 0));

    // A stored width of 0 or below shows "1".
    GridlinesSetDialog low;
    low.setLineWidthIndex(-3);
    low.updateColorButtons();
    QCOMPARE(low.lineWidth(), 1);
    QCOMPARE(low.preview()->penWidth, 1);
}

// Each pen takes three keys in a row: size, style and colour. The checks below show this for the
// circle, with its size under 653, and the arrow, with its colour under 658.
void AnnotationDialogsTest::markingStoresChangedPensOnly()
{
    SettingIni *s = SettingIni::instance();
    // All pens start from the same known values, so that the two edits below are the only
    // differences when OK is pressed.
    for (int key : {652, 655, 658, 661})
        s->setDrawProperty(DrawProperty(key), QColor(255, 0, 0, 255));
    for (int key : {651, 654, 657, 660})
        s->setDrawProperty(DrawProperty(key), 1);
    for (int key : {650, 653, 656, 659})
        s->setDrawProperty(DrawProperty(key), 1);

    MarkingSetDialog dialog;
    QCOMPARE(child<QStackedWidget>(dialog, "stackedWidget")->currentIndex(), 0);
    QCOMPARE(child<QToolButton>(dialog, "arrowColor_tBtn")->styleSheet(), QString("background-color: rgb(255,0,0)"));
    QCOMPARE(child<QComboBox>(dialog, "circleSize_comboBox")->currentText(), QString("1"));
    child<QPushButton>(dialog, "arrowSet_btn")->click();
    QCOMPARE(child<QStackedWidget>(dialog, "stackedWidget")->currentIndex(), 2);
    // A second click must not uncheck the button of the open page; the page buttons act as a group
    // with one of them checked.
    child<QPushButton>(dialog, "arrowSet_btn")->click();
    QVERIFY(child<QPushButton>(dialog, "arrowSet_btn")->isChecked());
    QVERIFY(!child<QPushButton>(dialog, "rectSet_btn")->isChecked());
    answerColor(QColor(0, 128, 0));
    child<QToolButton>(dialog, "arrowColor_tBtn")->click();
    child<QComboBox>(dialog, "circleSize_comboBox")->setCurrentIndex(2);

    // The spy starts after the set-up writes and just before OK, so it records nothing but what OK
    // changes.
    QSignalSpy changed(s, &SettingIni::drawPropertyChanged);
    child<QPushButton>(dialog, "OK_btn")->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QList<int> keys;
    for (const auto &args : changed)
        keys << int(args.at(0).value<DrawProperty>());
    // Sorted because the order of storing does not matter. The exact list still shows that the ten
    // untouched keys raise no signal and that neither changed key is reported twice.
    std::sort(keys.begin(), keys.end());
    QCOMPARE(keys, (QList<int>{653, 658}));
    // Index 2 of the size list is the entry "3", and it is stored as that text.
    QCOMPARE(stored(653).toString(), QString("3"));
    QCOMPARE(stored(658).value<QColor>(), QColor(0, 128, 0));
}

// Two dialogs run one after the other: the first is cancelled, the second shows what was really
// stored and how an unusable size is replaced on OK.
void AnnotationDialogsTest::markingCancelAndBadWidth()
{
    SettingIni *s = SettingIni::instance();
    s->setDrawProperty(DrawProperty(655), QColor(1, 1, 1));
    s->setDrawProperty(DrawProperty(659), QStringLiteral("12"));
    s->setDrawProperty(DrawProperty(657), 3);
    {
        // The inner scope destroys the cancelled dialog, so the next one has to take its colours
        // from the settings.
        MarkingSetDialog dialog;
        answerColor(QColor(90, 90, 90));
        child<QToolButton>(dialog, "circleColor_tBtn")->click();
        child<QPushButton>(dialog, "Cancel_btn")->click();
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
    }
    QCOMPARE(stored(655).value<QColor>(), QColor(1, 1, 1));
    MarkingSetDialog dialog;
    QCOMPARE(child<QToolButton>(dialog, "circleColor_tBtn")->styleSheet(), QString("background-color: rgb(1,1,1)"));
    // The stored "12" is not in the list, so the box falls back to "1". OK then writes that shown
    // value, although nobody touched the box.
    QCOMPARE(child<QComboBox>(dialog, "anyLineSize_comboBox")->currentText(), QString("1"));
    QCOMPARE(child<LineStyleCombobox>(dialog, "arrowStylePic_comboBox")->penStyle(), 3);
    child<QPushButton>(dialog, "OK_btn")->click();
    QCOMPARE(stored(659).toString(), QString("1"));
    QCOMPARE(stored(657).toInt(), 3);
}

// Sizes missing from the list, 10 as well as 80, both end up as 13. For the line width the two
// sides differ: 0 becomes 1, but 12 finds no entry and is stored as 0.
void AnnotationDialogsTest::textLoadsClampsAndStores_data()
{
    QTest::addColumn<int>("textSize");
    QTest::addColumn<int>("lineWidth");
    QTest::addColumn<int>("storedSize");
    QTest::addColumn<int>("storedWidth");
    QTest::newRow("in range") << 20 << 3 << 20 << 3;
    QTest::newRow("small size, width 0") << 10 << 0 << 13 << 1;
    QTest::newRow("size above the list, width above 9") << 80 << 12 << 13 << 0;
}

// One pass through load, edit and OK. Edited values (line colour, check box) must be replaced, and
// untouched ones (font colour, line style) must come back as they were.
void AnnotationDialogsTest::textLoadsClampsAndStores()
{
    QFETCH(int, textSize);
    QFETCH(int, lineWidth);
    QFETCH(int, storedSize);
    QFETCH(int, storedWidth);
    SettingIni *s = SettingIni::instance();
    s->setDrawProperty(DrawProperty(680), textSize);
    s->setDrawProperty(DrawProperty(684), lineWidth);
    s->setDrawProperty(DrawProperty(685), 2);
    s->setDrawProperty(DrawProperty(682), QColor(10, 20, 30));
    s->setDrawProperty(DrawProperty(686), QColor(40, 50, 60));
    // Stored as false, so that the true found at the end can only come from the check box.
    s->setDrawProperty(DrawProperty(683), false);
    TextPropertySetDialog dialog;
    QCOMPARE(child<QComboBox>(dialog, "fontSize_comboBox")->count(), 60);
    QCOMPARE(child<QToolButton>(dialog, "fontColor_tBtn")->styleSheet(), QString("background-color: rgb(10,20,30)"));
    QCOMPARE(child<LineStyleCombobox>(dialog, "lineStylePic_comboBox")->penStyle(), 2);
    child<QCheckBox>(dialog, "showPoint_checkBox")->setChecked(true);
    answerColor(QColor(70, 80, 90));
    child<QToolButton>(dialog, "lineColor_tBtn")->click();
    child<QPushButton>(dialog, "OK_btn")->click();
    QCOMPARE(stored(680).toInt(), storedSize);
    QCOMPARE(stored(684).toInt(), storedWidth);
    QCOMPARE(stored(685).toInt(), 2);
    QCOMPARE(stored(686).value<QColor>(), QColor(70, 80, 90));
    QCOMPARE(stored(682).value<QColor>(), QColor(10, 20, 30));
    QCOMPARE(stored(683).toBool(), true);
    // The family depends on the fonts of the machine, so it is compared with the font box and not
    // with a fixed name. The next check rules out that both are merely empty.
    QCOMPARE(stored(681).toString(), child<QFontComboBox>(dialog, "font_comboBox")->currentFont().family());
    QVERIFY(!stored(681).toString().isEmpty());
}

// Edits a colour and a size, then cancels. The signal count shows that nothing was written even
// for a moment, and reading the keys shows that the old values are still there.
void AnnotationDialogsTest::textCancelStoresNothing()
{
    SettingIni *s = SettingIni::instance();
    s->setDrawProperty(DrawProperty(682), QColor(10, 20, 30));
    s->setDrawProperty(DrawProperty(680), 20);
    TextPropertySetDialog dialog;
    answerColor(QColor(1, 2, 3));
    child<QToolButton>(dialog, "fontColor_tBtn")->click();
    child<QComboBox>(dialog, "fontSize_comboBox")->setCurrentIndex(30);
    // Created after the two set-up writes, which would otherwise be counted.
    QSignalSpy changed(s, &SettingIni::drawPropertyChanged);
    child<QPushButton>(dialog, "Cancel_btn")->click();
    QCOMPARE(changed.count(), 0);
    QCOMPARE(stored(682).value<QColor>(), QColor(10, 20, 30));
    QCOMPARE(stored(680).toInt(), 20);
}

// Provides main() with the application object the widgets need. The .moc include below belongs to
// it: a Q_OBJECT class declared in a .cpp file needs its generated code included there.
QTEST_MAIN(AnnotationDialogsTest)
#include "test_gui_annotation_dialogs.moc"
