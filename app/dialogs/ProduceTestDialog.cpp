// ProduceTestDialog: form, the zoom and preset buttons, the device name.
#include "dialogs/ProduceTestDialog.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>
#include <QtDebug>

#include "foundation/FormHelpers.h"
#include "foundation/SliderIgnoreScroll.h"
#include "foundation/TranslationManager.h"
#include "foundation/UnlockDialog.h"

using FormHelpers::named;

namespace {

// Builds the whole form in code and ties it together by object names: connectSlotsByName() joins
// widgets to their on_... slots, and the text table and the layout methods find widgets by the
// same names. Renaming a widget therefore means renaming its slot and its table entry too. The
// slider holds the current zoom value, which a preset button stores and a range button replaces
// with the midpoint of two stored presets. Most other slots only pass a click on as a signal. A
// press on the window itself starts a drag that moves it.
QString tr_(const char *id)
{
    return TranslationManager::instance()->translate(QLatin1String(id));
}

// One preset button: its object name, which selects its slot, and its length caption, which stays
// as the first line once a value is shown below it.
struct Preset
{
    const char *name;
    const char *length;
};
// The position in this table is the preset index used for m_presetButtons, m_presets and
// signalSetOptcRioValue, so the order must match the indexes passed by the on_Lenth... slots. The
// names must keep "Lenth", by which on_SetZoom_btn_clicked() finds these buttons.
const Preset kPresets[10] = {
    {"Lenth1780_btn01", "18.94mm"}, {"Lenth1390_btn02", "15.30mm"}, {"Lenth1070_btn03", "11.80mm"},
    {"Lenth870_btn04", "9.60mm"},   {"Lenth700_btn05", "7.70mm"},   {"Lenth580_btn06", "6.40mm"},
    {"Lenth520_btn07", "5.70mm"},   {"Lenth410_btn08", "4.50mm"},   {"Lenth310_btn09", "3.40mm"},
    {"Lenth267_btn10", "2.92mm"},
};

// Texts that are translated: object name and text id.
const std::pair<const char *, const char *> kTexts[] = {
    {"CalibrationCurve_Btn", "id_calibration_curve"},
    {"validationCurve_Btn", "id_validation_curve"},
    {"Close_btn", "id_close"},
    {"label", "id_enter_monitor_size"},
    {"device_label", "id_new_device_name"},
    {"changeDeviceName_btn", "id_modify"},
    {"label_3", "id_zoom"},
    {"Test_Btn", "id_aging_test"},
    {"Backlash_btn", "id_backlash_compensation"},
    {"SetImgEffect_Btn", "id_single_image_effect"},
    {"Check_btn", "id_single_image_detection"},
    {"AutoSet_Btn", "id_auto_zoom"},
    {"SetZoom_btn", "id_set_zoom"},
    {"Close_btn_2", "id_close"},
};

// Shared by all dialogs of the process and read at each click of the auto zoom button, so a new
// path takes effect at the next click. Set it before a test is started, because stopping looks for
// the file at the path held then.
QString g_flagPath = QStringLiteral("/tmp/flag");

// Copies the widget's current font and changes only the size, so family and weight stay as they
// were.
QFont pointFont(QWidget *w, int points)
{
    QFont f = w->font();
    f.setPointSize(points);
    return f;
}

} // namespace

void ProduceTestDialog::setAutoZoomFlagPath(const QString &path)
{
    g_flagPath = path;
}

QString ProduceTestDialog::autoZoomFlagPath()
{
    return g_flagPath;
}

ProduceTestDialog::ProduceTestDialog(QWidget *parent)
    : QDialog(parent)
{
    // Must come first: it fills the member pointers and creates the named children that the rest
    // of the constructor uses.
    buildForm();
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    // This is the group with the monitor size field and the four fixed zoom buttons. Neither
    // layout method shows it again.
    findChild<QWidget *>(QStringLiteral("widget"))->hide();
    m_deviceName->setMaxLength(62);
    // Turns off input method composition, so text comes in as plain key input that the validator
    // checks.
    m_deviceName->setAttribute(Qt::WA_InputMethodEnabled, false);
    // Device names follow the same character rule as the admin password, on top of the length
    // limit of 62.
    m_deviceName->setValidator(UnlockDialog::adminPasswordValidator(this));
    retranslateTexts();
    // Needs the finished form, since it matches slots to children by object name. Because it runs
    // last, the changes made while building reach no slot: filling the duty ratio box selects
    // index 0 without emitting signalChangeDutyRatio, and the slider's value label stays empty
    // until the slider first moves.
    QMetaObject::connectSlotsByName(this);
}

void ProduceTestDialog::buildForm()
{
    setObjectName(QStringLiteral("ProduceTestDialog"));
    resize(538, 655);
    setStyleSheet(QString());
    auto *main = named(new QVBoxLayout(this), "verticalLayout_2");
    // Buttons start as children of the dialog and move to the group widget when they are put in
    // its layout. Those created without a text get it from retranslateTexts().
    auto button = [this](const char *name, const QString &text = QString()) {
        return named(new QPushButton(text, this), name);
    };

    auto *curves = named(new QWidget(this), "groupBox_2");
    auto *curveGrid = named(new QGridLayout(curves), "gridLayout");
    curveGrid->addWidget(button("CalibrationCurve_Btn"), 0, 0);
    curveGrid->addWidget(button("validationCurve_Btn"), 0, 1);
    curveGrid->addWidget(button("Close_btn"), 1, 0, 1, 2);
    main->addWidget(curves);

    auto *zoom = named(new QWidget(this), "groupBox");
    auto *grid = named(new QGridLayout(zoom), "gridLayout_2");
    auto *zoomLabel = named(new QLabel(zoom), "label_3");
    zoomLabel->setAlignment(Qt::AlignCenter);
    zoomLabel->setMaximumHeight(23);
    grid->addWidget(zoomLabel, 0, 0);
    m_slider = named(new SliderIgnoreScroll(zoom), "Ezoom_Scroll");
    m_slider->setOrientation(Qt::Horizontal);
    // The same limits are written out in on_ZoomAdd_btn_clicked() and on_ZoomSub_btn_clicked(), so
    // change all three together.
    m_slider->setRange(-100, 2200);
    m_slider->setPageStep(1);
    m_slider->setValue(0);
    m_slider->setMaximumHeight(23);
    grid->addWidget(m_slider, 0, 1, 1, 3);
    m_sliderValue = named(new QLabel(zoom), "label_5");
    m_sliderValue->setMinimumWidth(41);
    m_sliderValue->setMaximumHeight(23);
    grid->addWidget(m_sliderValue, 0, 4);
    for (auto [name, text, column] : {std::tuple{"ZoomSub_btn", "-", 5}, std::tuple{"ZoomAdd_btn", "+", 6}}) {
        QPushButton *b = button(name, QLatin1String(text));
        // A held button keeps sending clicks, each of which moves the slider by one.
        b->setAutoRepeat(true);
        b->setFont(pointFont(b, 20));
        b->setMinimumWidth(41);
        b->setMaximumHeight(23);
        grid->addWidget(b, 0, column);
    }
    grid->addWidget(button("SetFBL_Btn", QStringLiteral("FBL")), 1, 0);
    auto *fbl = named(new QLabel(zoom), "FBL_Label");
    fbl->setMinimumWidth(50);
    fbl->setMaximumHeight(23);
    grid->addWidget(fbl, 1, 1);
    QPushButton *aging = button("Test_Btn");
    aging->setCheckable(true);
    grid->addWidget(aging, 1, 2);
    m_dutyRatio = named(new QComboBox(zoom), "DutyRatio_Combox");
    // The signals carry the index of an entry, not its number: "85" is sent as 3 and "0" as 10.
    // Adding or reordering entries changes what receivers get.
    m_dutyRatio->addItems({"100", "95", "90", "85", "80", "75", "70", "65", "60", "55", "0"});
    grid->addWidget(m_dutyRatio, 1, 3);
    grid->addWidget(button("Backlash_btn"), 1, 4);
    m_compLeft = named(new QLineEdit(zoom), "ZoomCompLeft_ledt");
    m_compRight = named(new QLineEdit(zoom), "ZoomCompRight_ledt");
    for (QLineEdit *e : {m_compLeft, m_compRight})
        e->setFont(pointFont(e, 15));
    grid->addWidget(m_compLeft, 1, 5);
    grid->addWidget(m_compRight, 1, 6);
    QPushButton *effect = button("SetImgEffect_Btn");
    effect->setCheckable(true);
    grid->addWidget(effect, 2, 0, 1, 3);
    grid->addWidget(button("Check_btn"), 2, 3);
    auto *check = named(new QLabel(zoom), "Check_label");
    check->setMinimumWidth(45);
    check->setMaximumHeight(23);
    grid->addWidget(check, 2, 4);
    QPushButton *autoZoom = button("AutoSet_Btn");
    autoZoom->setCheckable(true);
    grid->addWidget(autoZoom, 2, 5, 1, 2);
    auto *rows = named(new QVBoxLayout, "verticalLayout");
    const char *rowNames[] = {"horizontalLayout", "horizontalLayout_2", "horizontalLayout_3", "horizontalLayout_4"};
    QHBoxLayout *row[4];
    for (int i = 0; i < 4; ++i) {
        row[i] = named(new QHBoxLayout, rowNames[i]);
        rows->addLayout(row[i]);
    }
    for (int k = 0; k < 10; ++k) {
        m_presetButtons[k] = button(kPresets[k].name, QLatin1String(kPresets[k].length));
        m_presetButtons[k]->setCheckable(true);
        // Five buttons per row: k = 4 still lands in row 0, while k = 5 starts row 1.
        row[k / 5]->addWidget(m_presetButtons[k]);
    }
    for (int n = 1; n <= 9; ++n) {
        // Gives Zoom1_Btn to Zoom9_Btn, the names that the on_Zoom1_Btn_clicked() family of slots
        // is matched by. Ranges 1 to 5 go to the third row and 6 to 9 to the fourth.
        const QByteArray name = "Zoom" + QByteArray::number(n) + "_Btn";
        row[n <= 5 ? 2 : 3]->addWidget(button(name.constData(), QStringLiteral("Zoom%1").arg(n)));
    }
    // The rows belonged to no widget until now. Adding them here makes the preset and range
    // buttons children of this group, so hiding "groupBox" hides them as well.
    grid->addLayout(rows, 3, 0, 1, 7);
    QPushButton *setZoom = button("SetZoom_btn");
    setZoom->setFont(pointFont(setZoom, 14));
    grid->addWidget(setZoom, 4, 0, 1, 4);
    QPushButton *close2 = button("Close_btn_2");
    close2->setFont(pointFont(close2, 14));
    grid->addWidget(close2, 4, 4, 1, 3);
    main->addWidget(zoom);

    auto *monitor = named(new QWidget(this), "widget");
    auto *monitorGrid = named(new QGridLayout(monitor), "gridLayout_3");
    monitorGrid->addWidget(named(new QLabel(monitor), "label"), 0, 0, 1, 2);
    auto *zoomValue = named(new QLineEdit(monitor), "ZoomValue_ledt");
    zoomValue->setFont(pointFont(zoomValue, 15));
    monitorGrid->addWidget(zoomValue, 1, 0, 1, 2);
    // Object name, caption, grid row and grid column. The number in the caption is the one the
    // button's slot emits, as a literal of its own.
    const std::tuple<const char *, const char *, int, int> sizes[] = {{"Zoom_943_Btn", "Zoom:943", 2, 0},
                                                                      {"Zoom_1351_Btn", "Zoom:1351", 2, 1},
                                                                      {"Zoom_1905_Btn", "Zoom:1905", 3, 0},
                                                                      {"Zoom_1505_Btn", "Zoom:1505", 3, 1}};
    for (const auto &[name, text, r, c] : sizes) {
        QPushButton *b = button(name, QLatin1String(text));
        b->setFont(pointFont(b, 14));
        monitorGrid->addWidget(b, r, c);
    }
    main->addWidget(monitor);

    auto *device = named(new QWidget(this), "changeDeviceName_widget");
    auto *deviceRow = named(new QHBoxLayout(device), "horizontalLayout_5");
    deviceRow->addWidget(named(new QLabel(device), "device_label"));
    m_deviceName = named(new QLineEdit(device), "deviceName_lineEdit");
    deviceRow->addWidget(m_deviceName);
    deviceRow->addWidget(button("changeDeviceName_btn"));
    main->addWidget(device);
}

void ProduceTestDialog::retranslateTexts()
{
    setWindowTitle(tr_("id_production_test_window"));
    // A name that finds no widget, or a widget that is neither label nor push button, is skipped,
    // since both casts then give null. Captions outside the table, such as the preset lengths with
    // their stored values, survive a change of language.
    for (const auto &[name, id] : kTexts) {
        QWidget *w = findChild<QWidget *>(QLatin1String(name));
        if (auto *label = qobject_cast<QLabel *>(w))
            label->setText(tr_(id));
        else if (auto *b = qobject_cast<QPushButton *>(w))
            b->setText(tr_(id));
    }
}

// Reduces the window to the curve buttons. The groups are only hidden, so their widgets keep their
// state, but neither this method nor setDeviceNameLayout() brings the zoom group back.
void ProduceTestDialog::setCurveTestLayout()
{
    findChild<QWidget *>(QStringLiteral("groupBox"))->hide();
    findChild<QWidget *>(QStringLiteral("groupBox_2"))->show();
    findChild<QWidget *>(QStringLiteral("validationCurve_Btn"))->show();
    findChild<QWidget *>(QStringLiteral("changeDeviceName_widget"))->hide();
    resize(350, 180);
}

// Leaves only the row for entering a new device name and shrinks the window to fit it.
void ProduceTestDialog::setDeviceNameLayout()
{
    findChild<QWidget *>(QStringLiteral("groupBox"))->hide();
    findChild<QWidget *>(QStringLiteral("groupBox_2"))->hide();
    findChild<QWidget *>(QStringLiteral("changeDeviceName_widget"))->show();
    resize(350, 50);
}

// ---- zoom ----

void ProduceTestDialog::on_Ezoom_Scroll_valueChanged(int value)
{
    // Runs for every change of the slider, whether by dragging, by the step buttons or by a range
    // button, so label and signal follow from one place. Setting the value it already has triggers
    // nothing.
    m_sliderValue->setText(QString::number(value));
    Q_EMIT signalZoomValue(value);
}

void ProduceTestDialog::on_ZoomAdd_btn_clicked()
{
    // Only the slider is moved here; its valueChanged slot updates the label and emits the value.
    // At 2200 the click has no effect.
    if (m_slider->value() < 2200)
        m_slider->setValue(m_slider->value() + 1);
}

void ProduceTestDialog::on_ZoomSub_btn_clicked()
{
    // Mirror of the add button, stopping at -100.
    if (m_slider->value() > -100)
        m_slider->setValue(m_slider->value() - 1);
}

// These four send a fixed value and leave the slider where it is, so a preset clicked afterwards
// still stores the slider's value, not the one sent here.
void ProduceTestDialog::on_Zoom_943_Btn_clicked() { Q_EMIT signalZoomValue(943); }
void ProduceTestDialog::on_Zoom_1351_Btn_clicked() { Q_EMIT signalZoomValue(1351); }
void ProduceTestDialog::on_Zoom_1905_Btn_clicked() { Q_EMIT signalZoomValue(1905); }
void ProduceTestDialog::on_Zoom_1505_Btn_clicked() { Q_EMIT signalZoomValue(1505); }

// Stores the slider's value as preset index, whether the click checks or unchecks the button. With
// the slider at 1200, index 3 gets the caption "9.60mm" with "1200" below it, and
// signalSetOptcRioValue(3, 1200) goes out.
void ProduceTestDialog::presetClicked(int index, bool checked)
{
    QPushButton *b = m_presetButtons[index];
    b->setChecked(checked);
    // Marks the preset as set; the colour stays until on_SetZoom_btn_clicked() turns it white.
    b->setStyleSheet(QStringLiteral(" background: #5a96fa;"));
    const int value = m_slider->value();
    b->setText(QLatin1String(kPresets[index].length) + QLatin1Char('\n') + QString::number(value));
    m_presets[index] = value;
    Q_EMIT signalSetOptcRioValue(index, value);
}

// Each slot passes its button's position in kPresets, one less than the number at the end of the
// button's name.
void ProduceTestDialog::on_Lenth1780_btn01_clicked(bool checked) { presetClicked(0, checked); }
void ProduceTestDialog::on_Lenth1390_btn02_clicked(bool checked) { presetClicked(1, checked); }
void ProduceTestDialog::on_Lenth1070_btn03_clicked(bool checked) { presetClicked(2, checked); }
void ProduceTestDialog::on_Lenth870_btn04_clicked(bool checked) { presetClicked(3, checked); }
void ProduceTestDialog::on_Lenth700_btn05_clicked(bool checked) { presetClicked(4, checked); }
void ProduceTestDialog::on_Lenth580_btn06_clicked(bool checked) { presetClicked(5, checked); }
void ProduceTestDialog::on_Lenth520_btn07_clicked(bool checked) { presetClicked(6, checked); }
void ProduceTestDialog::on_Lenth410_btn08_clicked(bool checked) { presetClicked(7, checked); }
void ProduceTestDialog::on_Lenth310_btn09_clicked(bool checked) { presetClicked(8, checked); }
void ProduceTestDialog::on_Lenth267_btn10_clicked(bool checked) { presetClicked(9, checked); }

// Takes a range from 1 to 9, lying between presets range - 1 and range; 0 or 10 would index
// outside the array. With presets 100 and 205, range 1 moves the slider to 152 (from 152.5). A
// preset not yet stored counts as 0.
void ProduceTestDialog::zoomRange(int range)
{
    // Between the presets on either side, truncated toward zero.
    m_slider->setValue(int((m_presets[range - 1] + m_presets[range]) / 2.0));
    // Goes out after signalZoomValue, which the slider move has already sent. If the slider was at
    // the midpoint before, this is the only signal.
    Q_EMIT signalZoomRange(range);
}

void ProduceTestDialog::on_Zoom1_Btn_clicked() { zoomRange(1); }
void ProduceTestDialog::on_Zoom2_Btn_clicked() { zoomRange(2); }
void ProduceTestDialog::on_Zoom3_Btn_clicked() { zoomRange(3); }
void ProduceTestDialog::on_Zoom4_Btn_clicked() { zoomRange(4); }
void ProduceTestDialog::on_Zoom5_Btn_clicked() { zoomRange(5); }
void ProduceTestDialog::on_Zoom6_Btn_clicked() { zoomRange(6); }
void ProduceTestDialog::on_Zoom7_Btn_clicked() { zoomRange(7); }
void ProduceTestDialog::on_Zoom8_Btn_clicked() { zoomRange(8); }
void ProduceTestDialog::on_Zoom9_Btn_clicked() { zoomRange(9); }

void ProduceTestDialog::on_SetZoom_btn_clicked()
{
    // Resets just the colour of the preset buttons; their captions, checked state and stored
    // values remain, so the range buttons go on working with them.
    for (QPushButton *b : findChildren<QPushButton *>()) {
        if (b->objectName().contains(QLatin1String("Lenth")))
            b->setStyleSheet(QStringLiteral("background-color: white"));
    }
    Q_EMIT signalSetZoom();
}

// ---- tests ----

void ProduceTestDialog::on_Test_Btn_clicked(bool checked)
{
    // The duty ratio is sent first, so a receiver knows it before the aging test is switched. It
    // is sent when stopping as well.
    Q_EMIT signalChangeDutyRatio(m_dutyRatio->currentIndex());
    Q_EMIT signalAgingTest(checked);
}

void ProduceTestDialog::on_DutyRatio_Combox_currentIndexChanged(int index)
{
    Q_EMIT signalChangeDutyRatio(index);
}

void ProduceTestDialog::on_AutoSet_Btn_clicked(bool checked)
{
    // The flag file is made and removed directly, no command interpreter.
    QFile flag(g_flagPath);
    if (checked) {
        // Append mode creates a missing file and keeps the content of one that is already there.
        // Nothing is written, as the file's existence is the flag.
        if (!flag.open(QIODevice::WriteOnly | QIODevice::Append))
            qWarning().noquote() << "Auto zoom flag" << g_flagPath << "cannot be created:" << flag.errorString();
        flag.close();
        Q_EMIT signalAutoZoom(true);
    } else if (flag.exists() && !flag.remove()) {
        // Reached only when the file exists and could not be removed; a flag that is already gone
        // is no error.
        qWarning().noquote() << "Auto zoom flag" << g_flagPath << "cannot be removed:" << flag.errorString();
    }
}

void ProduceTestDialog::on_Backlash_btn_clicked()
{
    m_compLeft->setText(QStringLiteral("0"));
    m_compRight->setText(QStringLiteral("0"));
    Q_EMIT signalBacklash();
}

void ProduceTestDialog::on_SetFBL_Btn_clicked() { Q_EMIT signalSetFblValue(); }
void ProduceTestDialog::on_Check_btn_clicked() { Q_EMIT signalCheck(); }
void ProduceTestDialog::on_SetImgEffect_Btn_clicked(bool checked) { Q_EMIT signalSetImgEffetc(checked); }
void ProduceTestDialog::on_CalibrationCurve_Btn_clicked() { Q_EMIT signalCalibrationCurve(); }
void ProduceTestDialog::on_validationCurve_Btn_clicked() { Q_EMIT signalValidationCurve(); }
// Both close buttons end the dialog as rejected, while a submitted device name ends it as
// accepted, so a caller of exec() can tell them apart.
void ProduceTestDialog::on_Close_btn_clicked() { reject(); }
void ProduceTestDialog::on_Close_btn_2_clicked() { reject(); }

void ProduceTestDialog::on_changeDeviceName_btn_clicked()
{
    const QString name = m_deviceName->text();
    // With no name entered the dialog stays open and nothing is emitted.
    if (name.isEmpty())
        return;
    // Emitted before accept(), so directly connected receivers run while the dialog is still open.
    Q_EMIT signalNewDeviceName(name);
    accept();
}

// ---- dragging by the window itself ----

void ProduceTestDialog::mousePressEvent(QMouseEvent *event)
{
    m_dragging = true;
    m_pressPos = pos();
    m_pressMousePos = event->globalPos();
    // The offset from the window's corner to the pointer stays fixed during the drag. With the
    // window at (100, 50) and a press at (130, 70) it is (30, 20), so moving the pointer to (200,
    // 100) puts the window at (170, 80).
    m_dragOffset = m_pressMousePos - m_pressPos;
    QDialog::mousePressEvent(event);
}

void ProduceTestDialog::mouseMoveEvent(QMouseEvent *event)
{
    // Global coordinates are used because positions relative to the window would shift as it
    // moves.
    if (m_dragging)
        move(event->globalPos() - m_dragOffset);
    QDialog::mouseMoveEvent(event);
}

void ProduceTestDialog::mouseReleaseEvent(QMouseEvent *event)
{
    // Ends the drag, so later moves leave the window in place until the next press.
    m_dragging = false;
    QDialog::mouseReleaseEvent(event);
}

#include "moc_ProduceTestDialog.cpp"
