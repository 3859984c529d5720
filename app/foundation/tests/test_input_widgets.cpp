// The shared input widgets: the styled slider, the wheel-guarded slider and
// spin boxes, the reporting validator and the table view that takes drops.
#include "foundation/DoubleSpinBoxIgnoreScroll.h"
#include "foundation/DragDropTableView.h"
#include "foundation/RegularExpressionValidator.h"
#include "foundation/SliderIgnoreScroll.h"
#include "foundation/SpinBoxIgnoreScroll.h"
#include "foundation/XSlider.h"

#include <QDialog>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QStandardItemModel>
#include <QStyleOptionSlider>
#include <QVBoxLayout>
#include <QtTest>

#include <functional>

namespace {
// Delivers the event directly and at once, without the window system. The widget need not be
// visible, and the position is not checked against its bounds.
void sendMouse(QWidget *w, QEvent::Type type, const QPoint &pos, Qt::MouseButton button, bool *accepted = nullptr)
{
    // A mouse event's buttons() gives the state after the event: the button is held after a press
    // and no longer held after a release.
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent e(type, pos, w->mapToGlobal(pos), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
    if (accepted)
        *accepted = e.isAccepted();
}

// One notch of the wheel; returns whether the receiver accepted it.
bool sendWheel(QWidget *w, int angle)
{
    const QPointF pos(w->width() / 2.0, w->height() / 2.0);
    // The angle counts in eighths of a degree, so 120 is 15 degrees, the usual notch. There is no
    // pixel delta and no scroll phase, as with a plain mouse wheel.
    QWheelEvent e(pos, w->mapToGlobal(pos.toPoint()), QPoint(), QPoint(0, angle), Qt::NoButton,
                  Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &e);
    return e.isAccepted();
}

// Reads the style's handle and groove rectangles as the slider sees them.
class ProbedSlider : public SliderIgnoreScroll
{
public:
    // initStyleOption() is protected, which is why a subclass is needed. The rectangles follow
    // from the slider's present size, orientation, range and value, so ask after these are set.
    QRect subControl(QStyle::SubControl control) const
    {
        QStyleOptionSlider opt;
        initStyleOption(&opt);
        return style()->subControlRect(QStyle::CC_Slider, &opt, control, this);
    }
};
} // namespace

// There are no members: each test builds its own widgets, so the tests do not depend on one
// another's order.
class InputWidgetsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void xsliderStyleSheet();
    void xsliderHandleSizes_data();
    void xsliderHandleSizes();
    void xsliderPress_data();
    void xsliderPress();
    void xsliderRightPressIgnored();
    void xsliderSetters();

    void sliderGroovePress_data();
    void sliderGroovePress();

    void wheelOnlyWhenFocused_data();
    void wheelOnlyWhenFocused();
    void spinBoxStepsFinishEdits();
    void returnStaysInSpinBox_data();
    void returnStaysInSpinBox();

    void validator_data();
    void validator();
    void validatorOnLineEdit();

    void dropFiles_data();
    void dropFiles();
    void dragEnterNeedsUrls_data();
    void dragEnterNeedsUrls();
    void pressOnEmptySpaceClearsCurrent();
};

// Compares the whole default sheet, character for character, so any change to the template or to a
// default color or size shows here. The darker color is on sub-page when horizontal but on
// add-page when vertical: in both cases that is the part between the minimum end and the handle.
void InputWidgetsTest::xsliderStyleSheet()
{
    XSlider slider;
    const QString expected = QStringLiteral(
        "QSlider::horizontal{min-height:36px;color:#000000;}"
        "QSlider::groove:horizontal{background:#a0d7da;height:18px;border-radius:9px;}"
        "QSlider::add-page:horizontal{background:#a0d7da;height:18px;border-radius:9px;}"
        "QSlider::sub-page:horizontal{background:#22a3a9;height:18px;border-radius:9px;}"
        "QSlider::handle:horizontal{width:32px;margin-top:-7px;margin-bottom:-7px;border-radius:15px;"
        "background:qradialgradient(spread:pad,cx:0.5,cy:0.5,radius:0.5,fx:0.5,fy:0.5,stop:0.8 #ffffff,"
        "stop:1.0 #0e99a0);}"
        "QSlider::vertical{min-width:36px;color:#000000;}"
        "QSlider::groove:vertical{background:#a0d7da;width:18px;border-radius:9px;}"
        "QSlider::add-page:vertical{background:#22a3a9;width:18px;border-radius:9px;}"
        "QSlider::sub-page:vertical{background:#a0d7da;width:18px;border-radius:9px;}"
        "QSlider::handle:vertical{height:33px;margin-left:-7px;margin-right:-7px;border-radius:15px;"
        "background:qradialgradient(spread:pad,cx:0.5,cy:0.5,radius:0.5,fx:0.5,fy:0.5,stop:0.8 #ffffff,"
        "stop:1.0 #0e99a0);}");
    QCOMPARE(slider.styleSheet(), expected);
    QCOMPARE(slider.orientation(), Qt::Horizontal);
    QVERIFY(slider.showText());
}

void InputWidgetsTest::xsliderHandleSizes_data()
{
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("minHeight");
    QTest::addColumn<int>("hHandle");
    QTest::addColumn<int>("vHandle");
    QTest::addColumn<int>("margin");
    QTest::addColumn<int>("radius");
    // The first row repeats the default height and so agrees with the full sheet above. In all
    // rows the minimum height is twice the height, and the vertical handle is one pixel longer
    // than the horizontal one is wide. The odd height 5 brings in rounding.
    QTest::newRow("18") << 18 << 36 << 32 << 33 << 7 << 15;
    QTest::newRow("10") << 10 << 20 << 18 << 19 << 4 << 8;
    QTest::newRow("5") << 5 << 10 << 8 << 9 << 2 << 4;
}

void InputWidgetsTest::xsliderHandleSizes()
{
    QFETCH(int, height);
    QFETCH(int, minHeight);
    QFETCH(int, hHandle);
    QFETCH(int, vHandle);
    QFETCH(int, margin);
    QFETCH(int, radius);
    XSlider slider;
    slider.setSliderHeight(height);
    const QString sheet = slider.styleSheet();
    QVERIFY(sheet.contains(QStringLiteral("QSlider::horizontal{min-height:%1px;").arg(minHeight)));
    // arg() replaces every place that has the lowest marker number, so the one margin value fills
    // both %2 places, top and bottom.
    QVERIFY(sheet.contains(QStringLiteral("QSlider::handle:horizontal{width:%1px;margin-top:-%2px;margin-bottom:-%2px;border-radius:%3px;")
                               .arg(hHandle).arg(margin).arg(radius)));
    QVERIFY(sheet.contains(QStringLiteral("QSlider::handle:vertical{height:%1px;margin-left:-%2px;margin-right:-%2px;border-radius:%3px;")
                               .arg(vHandle).arg(margin).arg(radius)));
    // Integer division: a height of 18 gives a radius of 9, and 5 gives 2. This text matches the
    // horizontal rules, as the vertical groove has a width in this place.
    QVERIFY(sheet.contains(QStringLiteral("height:%1px;border-radius:%2px;").arg(height).arg(height / 2)));
}

void InputWidgetsTest::xsliderPress_data()
{
    QTest::addColumn<bool>("vertical");
    QTest::addColumn<int>("minimum");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<QPoint>("pos");
    QTest::addColumn<int>("expected");
    // The value follows the press position as a share of the slider's length: 50 of 200 pixels in
    // a range of 100 gives 25.
    QTest::newRow("horizontal quarter") << false << 0 << 100 << QPoint(50, 20) << 25;
    // 199 of 200 pixels is 99.5, which must round to 100. With truncation the maximum could not be
    // reached by a press.
    QTest::newRow("horizontal last pixel rounds up") << false << 0 << 100 << QPoint(199, 20) << 100;
    QTest::newRow("horizontal left edge") << false << 0 << 100 << QPoint(0, 20) << 0;
    // A vertical slider has its maximum at the top, so the share is taken from the other end: y =
    // 0 gives 20, and y = 50 of 100 gives 15.
    QTest::newRow("vertical top is maximum") << true << 10 << 20 << QPoint(20, 0) << 20;
    QTest::newRow("vertical middle") << true << 10 << 20 << QPoint(20, 50) << 15;
    // y = 100 lies one past the last pixel of a slider 100 high. It gives the exact minimum, with
    // no rounding involved.
    QTest::newRow("vertical bottom is minimum") << true << 10 << 20 << QPoint(20, 100) << 10;
}

void InputWidgetsTest::xsliderPress()
{
    QFETCH(bool, vertical);
    QFETCH(int, minimum);
    QFETCH(int, maximum);
    QFETCH(QPoint, pos);
    QFETCH(int, expected);
    XSlider slider;
    slider.setOrientation(vertical ? Qt::Vertical : Qt::Horizontal);
    slider.setRange(minimum, maximum);
    // The starting value, 53 or 13, differs from the expected value in every row, so a press that
    // does nothing cannot pass.
    slider.setValue(vertical ? minimum + 3 : maximum / 2 + 3);
    // The expected values are worked out from these sizes: 200 pixels along the horizontal slider,
    // 100 along the vertical one.
    slider.setFixedSize(vertical ? QSize(40, 100) : QSize(200, 40));
    slider.show();
    QSignalSpy clicked(&slider, &XSlider::clicked);
    sendMouse(&slider, QEvent::MouseButtonPress, pos, Qt::LeftButton);
    QCOMPARE(slider.value(), expected);
    QCOMPARE(clicked.count(), 1);
    // The release must not move the handle again or jump back to the earlier value.
    sendMouse(&slider, QEvent::MouseButtonRelease, pos, Qt::LeftButton);
    QCOMPARE(slider.value(), expected);
}

void InputWidgetsTest::xsliderRightPressIgnored()
{
    XSlider slider;
    slider.setRange(0, 100);
    slider.setValue(40);
    slider.setFixedSize(200, 40);
    QSignalSpy clicked(&slider, &XSlider::clicked);
    QSignalSpy pressed(&slider, &QSlider::sliderPressed);
    // If this press were treated like a left one, x = 150 of 200 would set the value to 75. It
    // must stay at 40, with neither signal sent.
    sendMouse(&slider, QEvent::MouseButtonPress, QPoint(150, 20), Qt::RightButton);
    QCOMPARE(slider.value(), 40);
    QCOMPARE(clicked.count(), 0);
    QCOMPARE(pressed.count(), 0);
}

void InputWidgetsTest::xsliderSetters()
{
    XSlider slider;
    slider.setHandleColor(QColor("#123456"));
    QVERIFY(slider.styleSheet().contains("stop:0.8 #123456"));

    // A style sheet from outside survives only until the next rebuild.
    slider.setStyleSheet(QStringLiteral("QSlider{}"));
    // Setting the color it already has is no change, so nothing is rebuilt and the foreign sheet
    // stays in place.
    slider.setBaseColor(slider.baseColor());
    QCOMPARE(slider.styleSheet(), QStringLiteral("QSlider{}"));

    const QColor base("#336699");
    // A new base color sets the groove and border to itself and the normal color to a lighter
    // shade. The handle and text colors are left alone, so the handle keeps the color set at the
    // start.
    slider.setBaseColor(base);
    QCOMPARE(slider.baseColor(), base);
    QCOMPARE(slider.grooveColor(), base);
    QCOMPARE(slider.borderColor(), base);
    QCOMPARE(slider.normalColor(), base.lighter(200));
    QCOMPARE(slider.handleColor(), QColor("#123456"));
    QCOMPARE(slider.textColor(), QColor("#000000"));
    QVERIFY(slider.styleSheet().contains("sub-page:horizontal{background:#336699;"));

    // The properties are reachable through the property system.
    QVERIFY(slider.setProperty("sliderHeight", 10));
    QCOMPARE(slider.property("sliderHeight").toInt(), 10);
    QVERIFY(slider.styleSheet().contains("min-height:20px;"));

    // Puts the fields back to their defaults while the sheet still shows the height of 10, that is
    // 2 * 10 = 20 pixels.
    slider.initForm();
    QCOMPARE(slider.sliderHeight(), 18);
    QCOMPARE(slider.grooveColor(), QColor("#22A3A9"));
    QVERIFY(slider.styleSheet().contains("min-height:20px;")); // initForm does not rebuild
    // Builds the sheet from the present fields, so the restored height of 18 now shows as 36
    // pixels. After initForm() this call is needed for the defaults to become visible.
    slider.initStyle();
    QVERIFY(slider.styleSheet().contains("min-height:36px;"));
}

// The slider stands at 50 of 0 to 100, and an accepted press moves it by one page step: 50 - 10 =
// 40 toward the minimum, 50 + 10 = 60 away from it. Presses 8 pixels beside the groove count as on
// it, those 12 pixels away do not.
void InputWidgetsTest::sliderGroovePress_data()
{
    QTest::addColumn<bool>("vertical");
    QTest::addColumn<int>("distance");      // pixels outside the groove, across the slider
    QTest::addColumn<bool>("towardMinimum"); // press beside the handle on the minimum side
    QTest::addColumn<int>("pageStep");
    QTest::addColumn<int>("expected");
    QTest::addColumn<bool>("consumed");
    QTest::newRow("8 px above, left of handle") << false << 8 << true << 10 << 40 << true;
    QTest::newRow("8 px above, right of handle") << false << 8 << false << 10 << 60 << true;
    QTest::newRow("12 px above goes to the slider") << false << 12 << true << 10 << 50 << false;
    // A page step of 0 would make the press do nothing. It is raised to 1, giving 50 - 1 = 49.
    QTest::newRow("page step 0 becomes 1") << false << 8 << true << 0 << 49 << true;
    QTest::newRow("vertical, below handle") << true << 8 << true << 10 << 40 << true;
    QTest::newRow("vertical, above handle") << true << 8 << false << 10 << 60 << true;
}

void InputWidgetsTest::sliderGroovePress()
{
    QFETCH(bool, vertical);
    QFETCH(int, distance);
    QFETCH(bool, towardMinimum);
    QFETCH(int, pageStep);
    QFETCH(int, expected);
    QFETCH(bool, consumed);

    ProbedSlider slider;
    slider.setOrientation(vertical ? Qt::Vertical : Qt::Horizontal);
    slider.setRange(0, 100);
    // The middle value keeps the handle away from both ends, where the presses land.
    slider.setValue(50);
    slider.setPageStep(pageStep);
    slider.setFixedSize(vertical ? QSize(40, 200) : QSize(200, 40));
    slider.show();

    // The groove's place depends on the style, so it is measured rather than assumed, after the
    // size and orientation are set.
    const QRect groove = slider.subControl(QStyle::SC_SliderGroove);
    QVERIFY(groove.isValid());
    // The press goes beside the groove, near one end. On the vertical slider 190 is close to the
    // bottom, the minimum end; on the horizontal one the minimum end is at 10.
    QPoint pos;
    if (vertical)
        pos = QPoint(groove.left() - distance, towardMinimum ? 190 : 10);
    else
        pos = QPoint(towardMinimum ? 10 : 190, groove.top() - distance);
    // These two checks guard the setup. With another style the point could fall outside the slider
    // or on the handle, and the row would then test something else.
    QVERIFY(slider.rect().contains(pos));
    QVERIFY(!slider.subControl(QStyle::SC_SliderHandle).contains(pos));

    QSignalSpy pressed(&slider, &QSlider::sliderPressed);
    bool pressAccepted = false;
    bool releaseAccepted = false;
    sendMouse(&slider, QEvent::MouseButtonPress, pos, Qt::LeftButton, &pressAccepted);
    QCOMPARE(slider.value(), expected);
    sendMouse(&slider, QEvent::MouseButtonRelease, pos, Qt::LeftButton, &releaseAccepted);
    QCOMPARE(slider.value(), expected);
    // Moving by a page is not taking hold of the handle, so sliderPressed stays silent in every
    // row.
    QCOMPARE(pressed.count(), 0);
    // A consumed press takes its release along; the standard slider ignores
    // a release that ends no press of its own.
    QCOMPARE(releaseAccepted, consumed);
    // The corrected step is stored in the slider, not just used for this one press.
    if (pageStep == 0)
        QCOMPARE(slider.pageStep(), 1);
}

void InputWidgetsTest::wheelOnlyWhenFocused_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("slider") << "slider";
    QTest::newRow("spin box") << "spin";
    QTest::newRow("double spin box") << "double";
}

void InputWidgetsTest::wheelOnlyWhenFocused()
{
    QFETCH(QString, kind);
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *other = new QLineEdit(&window);
    layout->addWidget(other);
    QWidget *target = nullptr;
    // The widgets return their values as int or double and share no common accessor, so each
    // branch wraps its own.
    std::function<double()> value;
    if (kind == "slider") {
        auto *s = new SliderIgnoreScroll(&window);
        s->setOrientation(Qt::Horizontal);
        s->setRange(0, 100);
        s->setValue(50);
        value = [s] { return double(s->value()); };
        target = s;
    } else if (kind == "spin") {
        auto *s = new SpinBoxIgnoreScroll(&window);
        s->setRange(0, 100);
        s->setValue(50);
        value = [s] { return double(s->value()); };
        target = s;
    } else {
        auto *s = new DoubleSpinBoxIgnoreScroll(&window);
        s->setRange(0, 100);
        s->setValue(50);
        value = [s] { return s->value(); };
        target = s;
    }
    layout->addWidget(target);
    // StrongFocus takes focus by click and Tab but not by wheel. With WheelFocus, turning the
    // wheel would give the widget the focus and defeat the guard.
    QCOMPARE(target->focusPolicy(), Qt::StrongFocus);
    window.show();
    // hasFocus() is true only in the active window, so the checks below must wait for the window
    // to become active.
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));
    other->setFocus();
    QVERIFY(other->hasFocus());

    QVERIFY(!sendWheel(target, 120)); // ignored: travels on to the parent
    QCOMPARE(value(), 50.0);

    target->setFocus();
    QVERIFY(target->hasFocus());
    QVERIFY(sendWheel(target, 120));
    // The size of a step for one notch differs between a slider and a spin box, so the direction
    // alone is checked.
    QVERIFY(value() > 50.0);
}

void InputWidgetsTest::spinBoxStepsFinishEdits()
{
    QWidget window;
    auto *spin = new SpinBoxIgnoreScroll(&window);
    spin->setRange(0, 100);
    spin->setValue(10);
    window.show();
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));
    spin->setFocus();

    QSignalSpy finished(spin, &QSpinBox::editingFinished);
    QSignalSpy changed(spin, qOverload<int>(&QSpinBox::valueChanged));
    // A step by wheel or arrow key counts as a finished edit: each one sends editingFinished at
    // once, without waiting for Return or loss of focus.
    sendWheel(spin, 120);
    QCOMPARE(spin->value(), 11);
    QCOMPARE(finished.count(), 1);
    QTest::keyClick(spin, Qt::Key_Up);
    QCOMPARE(spin->value(), 12);
    QCOMPARE(finished.count(), 2);

    // Typed digits change the value only when the edit is finished.
    changed.clear();
    // The selection makes the typed digits replace the 12 instead of being added to it.
    spin->selectAll();
    QTest::keyClicks(spin, "42");
    // With keyboard tracking, the default in Qt, the typed 4 and then 42 would each have sent
    // valueChanged. Here Return brings a single signal with the final value.
    QCOMPARE(changed.count(), 0);
    QTest::keyClick(spin, Qt::Key_Return);
    QCOMPARE(spin->value(), 42);
    QCOMPARE(changed.count(), 1);
}

void InputWidgetsTest::returnStaysInSpinBox_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("reachesDialog");
    // The control shows that Return from an ordinary spin box does press the default button.
    // Without it, the zero clicks in the other rows could come from a dialog that does not react
    // at all.
    QTest::newRow("plain QDoubleSpinBox (control)") << "plain" << true;
    QTest::newRow("DoubleSpinBoxIgnoreScroll") << "double" << false;
    QTest::newRow("SpinBoxIgnoreScroll") << "spin" << false;
}

void InputWidgetsTest::returnStaysInSpinBox()
{
    QFETCH(QString, kind);
    QFETCH(bool, reachesDialog);
    QDialog dialog;
    auto *layout = new QVBoxLayout(&dialog);
    QAbstractSpinBox *spin = nullptr;
    if (kind == "plain")
        spin = new QDoubleSpinBox(&dialog);
    else if (kind == "double")
        spin = new DoubleSpinBoxIgnoreScroll(&dialog);
    else
        spin = new SpinBoxIgnoreScroll(&dialog);
    auto *ok = new QPushButton(QStringLiteral("OK"), &dialog);
    // A key that the spin box leaves unaccepted travels on to the dialog, which clicks its default
    // button on Return.
    ok->setDefault(true);
    layout->addWidget(spin);
    layout->addWidget(ok);
    QSignalSpy okClicked(ok, &QPushButton::clicked);
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    spin->setFocus();

    QSignalSpy finished(spin, &QAbstractSpinBox::editingFinished);
    QTest::keyClick(spin, Qt::Key_Return);
    // Holding Return back from the dialog must not cost the edit itself: it is finished in every
    // row.
    QCOMPARE(finished.count(), 1);
    QCOMPARE(okClicked.count(), reachesDialog ? 1 : 0);
}

void InputWidgetsTest::validator_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<int>("state");
    QTest::addColumn<int>("errors");
    QTest::newRow("plain name") << "Image_01" << int(QValidator::Acceptable) << 0;
    // The pattern asks for at least one character, so an empty text is unfinished rather than
    // wrong. No error is reported, and a user can clear the field before typing a new name.
    QTest::newRow("empty is intermediate") << "" << int(QValidator::Intermediate) << 0;
    QTest::newRow("slash") << "a/b" << int(QValidator::Invalid) << 1;
    QTest::newRow("backslash") << "a\\b" << int(QValidator::Invalid) << 1;
    QTest::newRow("colon") << "C:" << int(QValidator::Invalid) << 1;
    QTest::newRow("space") << "a b" << int(QValidator::Invalid) << 1;
    QTest::newRow("angle bracket") << "<x" << int(QValidator::Invalid) << 1;
}

void InputWidgetsTest::validator()
{
    QFETCH(QString, input);
    QFETCH(int, state);
    QFETCH(int, errors);
    RegularExpressionValidator v(QRegularExpression(QStringLiteral("[^\\\\/:*?\"<>| ]+")));
    QSignalSpy spy(&v, &RegularExpressionValidator::inputError);
    // validate() takes the text and the cursor position by reference, so both have to be
    // variables. The cursor is at the end, as it is after typing.
    int pos = input.size();
    QCOMPARE(int(v.validate(input, pos)), state);
    QCOMPARE(spy.count(), errors);
}

void InputWidgetsTest::validatorOnLineEdit()
{
    QLineEdit edit;
    // setValidator() does not take ownership, so the line edit is made the parent to delete the
    // validator.
    auto *v = new RegularExpressionValidator(QRegularExpression(QStringLiteral("[^\\\\/:*?\"<>| ]+")), &edit);
    edit.setValidator(v);
    QSignalSpy spy(v, &RegularExpressionValidator::inputError);
    QTest::keyClicks(&edit, "ab");
    QCOMPARE(spy.count(), 0);
    QTest::keyClicks(&edit, "/");
    // The line edit turns down a key that makes the text invalid: "ab/" is refused and "ab" stays,
    // while the signal still tells why nothing appeared.
    QCOMPARE(edit.text(), QStringLiteral("ab"));
    // The line edit may validate more than once for a single key, so no exact count is expected.
    QVERIFY(spy.count() >= 1);
}

void InputWidgetsTest::dropFiles_data()
{
    QTest::addColumn<QList<QUrl>>("urls");
    QTest::addColumn<QStringList>("paths");
    const QUrl a = QUrl::fromLocalFile("/tmp/a.png");
    const QUrl b = QUrl::fromLocalFile("/tmp/b c.tif");
    const QUrl web("https://example.com/c.png");
    // The web link is left out without disturbing the others: b, link, a becomes b, a. The space
    // in one name shows that plain paths are handed on, not encoded URLs.
    QTest::newRow("two files and a link, in drop order")
        << QList<QUrl>{b, web, a} << QStringList{"/tmp/b c.tif", "/tmp/a.png"};
    QTest::newRow("only a link") << QList<QUrl>{web} << QStringList();
}

void InputWidgetsTest::dropFiles()
{
    QFETCH(QList<QUrl>, urls);
    QFETCH(QStringList, paths);
    DragDropTableView view;
    QVERIFY(view.acceptDrops());
    QSignalSpy dropped(&view, &DragDropTableView::imagePathsDropped);
    QMimeData mime;
    mime.setUrls(urls);
    // Qt delivers a drop only to the widget that accepted the drag.
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
    // In a scroll area, which a table view is, drag and drop events arrive at the viewport, and
    // from there the view handles them.
    QApplication::sendEvent(view.viewport(), &enter);
    QVERIFY(enter.isAccepted());
    QDragMoveEvent move(QPoint(12, 12), Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view.viewport(), &move);
    QVERIFY(move.isAccepted());
    QDropEvent drop(QPointF(12, 12), Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view.viewport(), &drop);
    // The drop is accepted even when it holds no local file. What differs then is the signal: it
    // is not sent at all, rather than sent with an empty list.
    QVERIFY(drop.isAccepted());
    QCOMPARE(drop.dropAction(), drop.proposedAction());
    if (paths.isEmpty()) {
        QCOMPARE(dropped.count(), 0);
    } else {
        QCOMPARE(dropped.count(), 1);
        QCOMPARE(dropped.first().first().toStringList(), paths);
    }
}

void InputWidgetsTest::dragEnterNeedsUrls_data()
{
    QTest::addColumn<bool>("withUrls");
    QTest::newRow("files") << true;
    // The text looks like a path but is not offered as a URL, and that alone must not be enough.
    QTest::newRow("plain text") << false;
}

void InputWidgetsTest::dragEnterNeedsUrls()
{
    QFETCH(bool, withUrls);
    DragDropTableView view;
    QMimeData mime;
    if (withUrls)
        mime.setUrls({QUrl::fromLocalFile("/tmp/a.png")});
    else
        mime.setText(QStringLiteral("/tmp/a.png"));

    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view.viewport(), &enter);
    // The decision is already made on entering: a drag without URLs is turned down before it can
    // become a drop.
    QCOMPARE(enter.isAccepted(), withUrls);
    if (withUrls)
        QCOMPARE(enter.dropAction(), Qt::CopyAction);
}

void InputWidgetsTest::pressOnEmptySpaceClearsCurrent()
{
    DragDropTableView view;
    QStandardItemModel model(2, 2);
    view.setModel(&model);
    view.resize(300, 300);
    view.show();
    // A current cell has to exist first, or the check that the press clears it would pass without
    // any effect.
    view.setCurrentIndex(model.index(1, 1));
    QSignalSpy pressed(&view, &QAbstractItemView::pressed);

    const QRect lastRow = view.visualRect(model.index(1, 0));
    // Forty pixels below the last row is still inside the 300 pixel high view but belongs to no
    // row, which the next check confirms.
    const QPoint below(lastRow.center().x(), lastRow.bottom() + 40);
    QVERIFY(!view.indexAt(below).isValid());
    sendMouse(view.viewport(), QEvent::MouseButtonPress, below, Qt::LeftButton);
    QVERIFY(!view.currentIndex().isValid());
    // QAbstractItemView itself sends pressed only for a valid index. This view sends it for empty
    // space too, so slots connected to it must be ready for an invalid index.
    QCOMPARE(pressed.count(), 1);
    QVERIFY(!pressed.first().first().toModelIndex().isValid());

    // A press on a row is the standard one.
    sendMouse(view.viewport(), QEvent::MouseButtonPress, view.visualRect(model.index(0, 1)).center(), Qt::LeftButton);
    // The release ends the click, so the view is no longer in the middle of a press when the
    // results are checked.
    sendMouse(view.viewport(), QEvent::MouseButtonRelease, view.visualRect(model.index(0, 1)).center(), Qt::LeftButton);
    QCOMPARE(view.currentIndex(), model.index(0, 1));
    // One signal from the empty space and one from the row: the view's own handling must not send
    // a second one for a normal press.
    QCOMPARE(pressed.count(), 2);
    QCOMPARE(pressed.last().first().toModelIndex(), model.index(0, 1));
}

// The tests use widgets, so they need the main function that creates a QApplication, and a
// platform on which a window can become active.
QTEST_MAIN(InputWidgetsTest)
#include "test_input_widgets.moc"
