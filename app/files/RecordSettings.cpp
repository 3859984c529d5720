// RecordSettings: the form, its loading from the "record" group and the
// handlers that store each change at once.
#include "files/RecordSettings.h"

#include "constants/AccessConstants.h"
#include "files/CaptureSettingsWidgets.h"
#include "files/SnapshotFileName.h"
#include "foundation/SettingIni.h"
#include "foundation/TranslationManager.h"
#include "foundation/Utilities.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTimeEdit>

namespace W = CaptureSettingsWidgets;

namespace {

// Builds the recording settings form, fills it from the stored record settings and writes each
// change back through SettingIni. The constructor creates the named widgets, connects the handlers
// by those names and then runs load(), so most values set there already pass through the handlers
// that store them. The handlers for the prefix, the naming mode, the patterns, the digits and the
// format also redraw the sample name. That sample depends on m_naming, which the two naming
// handlers set before they ask for it. composeRecordingFileName() later reads the same settings to
// name a recording.
const std::initializer_list<W::Item> kFormats = {{"mp4", 0, false}, {"avi", 1, false}};

// These are bits of the SaveTypeVideo setting. composeRecordingFileName() tests the same 1 and 4,
// so the values must stay in step with it and with settings already stored.
enum Naming { TimeStamp = 1, AutoIndex = 4 };

// The object name is what connectSlotsByName() matches against the on_<name>_<signal> slots, so a
// renamed widget loses its handler unless the slot is renamed too. The parent owns the widget.
template <typename T> T *make(QWidget *parent, const char *name)
{
    auto *w = new T(parent);
    w->setObjectName(QLatin1String(name));
    return w;
}

} // namespace

// Holds plain pointers to the widgets. The dialog owns them as their QObject parent, so destroying
// the Form deletes none of them.
struct RecordSettings::Form
{
    QGridLayout *gridLayout = nullptr;
    QLabel *label = nullptr;
    QComboBox *format_comboBox = nullptr;
    QLabel *label_5 = nullptr;
    QComboBox *resolution_comboBox = nullptr;
    QCheckBox *hardwareEncoding_checkBox = nullptr;
    QLabel *label_2 = nullptr;
    QLineEdit *savePath_lineEdit = nullptr;
    QPushButton *openSavePath_btn = nullptr;
    QLabel *label_20 = nullptr;
    QRadioButton *autoNaming_rBtn = nullptr;
    QRadioButton *manualNaming_rBtn = nullptr;
    QLineEdit *prefix_lineEdit = nullptr;
    QCheckBox *timeNaming_checkBox = nullptr;
    QComboBox *timeNaming_comboBox = nullptr;
    QCheckBox *autoIndex_checkBox = nullptr;
    QComboBox *autoIndexDigit_comboBox = nullptr;
    QLabel *label_6 = nullptr;
    QLineEdit *sampleName_lineEdit = nullptr;
    QLabel *label_3 = nullptr;
    QCheckBox *enableTiming_checkBox = nullptr;
    QTimeEdit *remainingTime_timeEdit = nullptr;
    QLabel *label_4 = nullptr;
    QTimeEdit *duration_timeEdit = nullptr;
    QButtonGroup *buttonGroup = nullptr;
    QButtonGroup *buttonGroup_2 = nullptr;

    // Must run before connectSlotsByName(), which finds the widgets by their names. The order of
    // creation is also the default tab order, so moving a line here changes how the Tab key walks
    // the form.
    void setupUi(QDialog *d)
    {
        d->setObjectName(QStringLiteral("RecordSettings"));
        d->resize(397, 329);
        gridLayout = new QGridLayout(d);
        gridLayout->setObjectName(QStringLiteral("gridLayout"));
        label = make<QLabel>(d, "label");
        format_comboBox = make<QComboBox>(d, "format_comboBox");
        label_5 = make<QLabel>(d, "label_5");
        resolution_comboBox = make<QComboBox>(d, "resolution_comboBox");
        hardwareEncoding_checkBox = make<QCheckBox>(d, "hardwareEncoding_checkBox");
        label_2 = make<QLabel>(d, "label_2");
        savePath_lineEdit = make<QLineEdit>(d, "savePath_lineEdit");
        // The path can't be typed: it changes only through load() and the folder button.
        savePath_lineEdit->setEnabled(false);
        openSavePath_btn = make<QPushButton>(d, "openSavePath_btn");
        openSavePath_btn->setMaximumWidth(30);
        // In a dialog a push button is auto-default, so without this Enter pressed in the prefix
        // box could open the folder chooser.
        openSavePath_btn->setAutoDefault(false);
        label_20 = make<QLabel>(d, "label_20");
        autoNaming_rBtn = make<QRadioButton>(d, "autoNaming_rBtn");
        // Set before the handlers are connected, so this stores nothing; load() applies the stored
        // choice later.
        autoNaming_rBtn->setChecked(true);
        manualNaming_rBtn = make<QRadioButton>(d, "manualNaming_rBtn");
        prefix_lineEdit = make<QLineEdit>(d, "prefix_lineEdit");
        timeNaming_checkBox = make<QCheckBox>(d, "timeNaming_checkBox");
        timeNaming_comboBox = make<QComboBox>(d, "timeNaming_comboBox");
        autoIndex_checkBox = make<QCheckBox>(d, "autoIndex_checkBox");
        autoIndexDigit_comboBox = make<QComboBox>(d, "autoIndexDigit_comboBox");
        label_6 = make<QLabel>(d, "label_6");
        sampleName_lineEdit = make<QLineEdit>(d, "sampleName_lineEdit");
        label_3 = make<QLabel>(d, "label_3");
        enableTiming_checkBox = make<QCheckBox>(d, "enableTiming_checkBox");
        remainingTime_timeEdit = make<QTimeEdit>(d, "remainingTime_timeEdit");
        label_4 = make<QLabel>(d, "label_4");
        duration_timeEdit = make<QTimeEdit>(d, "duration_timeEdit");
        for (QTimeEdit *edit : {remainingTime_timeEdit, duration_timeEdit})
            edit->setDisplayFormat(QStringLiteral("hh:mm:ss"));

        buttonGroup = new QButtonGroup(d);
        buttonGroup->setObjectName(QStringLiteral("buttonGroup"));
        buttonGroup->addButton(autoNaming_rBtn);
        buttonGroup->addButton(manualNaming_rBtn);
        // A button group is exclusive by default, so these two check boxes act like radio buttons:
        // ticking one clears the other, and the ticked one can't be cleared by clicking it again.
        buttonGroup_2 = new QButtonGroup(d);
        buttonGroup_2->setObjectName(QStringLiteral("buttonGroup_2"));
        buttonGroup_2->addButton(autoIndex_checkBox);
        buttonGroup_2->addButton(timeNaming_checkBox);

        // The numbers are row, column, row span and column span. Column 0 holds the captions,
        // columns 1 to 4 the controls, and row 4 stays empty.
        gridLayout->addWidget(label, 0, 0);
        gridLayout->addWidget(format_comboBox, 0, 1, 1, 4);
        gridLayout->addWidget(label_5, 1, 0);
        gridLayout->addWidget(resolution_comboBox, 1, 1, 1, 4);
        gridLayout->addWidget(hardwareEncoding_checkBox, 2, 1, 1, 4);
        gridLayout->addWidget(label_2, 3, 0);
        gridLayout->addWidget(savePath_lineEdit, 3, 1, 1, 3);
        gridLayout->addWidget(openSavePath_btn, 3, 4);
        gridLayout->addWidget(label_20, 5, 0);
        gridLayout->addWidget(autoNaming_rBtn, 5, 1, 1, 2);
        gridLayout->addWidget(manualNaming_rBtn, 5, 3, 1, 2);
        gridLayout->addWidget(prefix_lineEdit, 6, 1, 1, 4);
        gridLayout->addWidget(timeNaming_checkBox, 7, 1);
        gridLayout->addWidget(timeNaming_comboBox, 7, 2, 1, 3);
        gridLayout->addWidget(autoIndex_checkBox, 8, 1);
        gridLayout->addWidget(autoIndexDigit_comboBox, 8, 2, 1, 3);
        gridLayout->addWidget(label_6, 9, 0);
        gridLayout->addWidget(sampleName_lineEdit, 9, 1, 1, 4);
        gridLayout->addWidget(label_3, 10, 0);
        gridLayout->addWidget(enableTiming_checkBox, 10, 1);
        gridLayout->addWidget(remainingTime_timeEdit, 10, 2, 1, 3);
        gridLayout->addWidget(label_4, 11, 0);
        gridLayout->addWidget(duration_timeEdit, 11, 2, 1, 3);
    }

    void retranslateUi(QDialog *d)
    {
        d->setWindowTitle(QStringLiteral("Record Settings"));
        openSavePath_btn->setText(QStringLiteral("..."));
    }
};

// The order of the steps matters: the widgets must exist and have names before the slots are
// connected, and load() comes last so that defaults it puts into the controls are stored by their
// handlers.
RecordSettings::RecordSettings(QWidget *parent)
    : QDialog(parent)
    , form(std::make_unique<Form>())
{
    form->setupUi(this);
    // Makes the type known to Qt by name, which queued signals carrying a FileFormat need.
    qRegisterMetaType<FileFormat>("FileFormat");
    // Takes the question-mark button off the title bar. Changing the flags hides a window already
    // shown, so this is done before the first show.
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    QMetaObject::connectSlotsByName(this);
    load();
}

// Defaulted here, where Form is a complete type; unique_ptr couldn't delete it from the header,
// which only declares it.
RecordSettings::~RecordSettings() = default;

// Meant to run once, from the constructor: it appends rows to the boxes without clearing them
// first.
void RecordSettings::load()
{
    Form &f = *form;
    W::attachPrefixValidator(f.prefix_lineEdit, [this] { onPrefixLineEditInputError(); });
    // A copy taken before any control changes. The handlers below write settings while the form is
    // being filled, so reading them afresh further down could return a value just overwritten.
    const QMap<int, QVariant> record = SettingIni::instance()->getRecordProperties();
    {
        // Keeps the format handler quiet while rows are added. Otherwise the first row becoming
        // current could store mp4 over a stored avi before selectData() picks the right one.
        const QSignalBlocker block(f.format_comboBox);
        W::fill(f.format_comboBox, kFormats);
        W::selectData(f.format_comboBox, record.value(int(RecordProperty::FileFormat)));
    }
    // The single row that onChangeRecordRes() rewrites; setItemText() on row 0 would do nothing in
    // an empty box.
    f.resolution_comboBox->addItem(QStringLiteral("1920x1080"));

    QString folder = record.value(int(RecordProperty::SavePath)).toString();
    // With no stored folder, the default goes into the line edit below and its textChanged handler
    // stores it. composeRecordingFileName() has no fallback folder of its own, and it is also what
    // creates the folder.
    if (folder.isEmpty())
        folder = QStandardPaths::writableLocation(QStandardPaths::MoviesLocation) + QLatin1Char('/')
            + QGuiApplication::applicationDisplayName();
    // The box starts unticked, so a missing setting, read as true, changes it and gets stored as
    // true by the handler. A stored false changes nothing and emits nothing.
    f.hardwareEncoding_checkBox->setChecked(record.value(int(RecordProperty::HardwareEncoding), true).toBool());
    f.hardwareEncoding_checkBox->setToolTip(translated("id_high_eff_low_resource"));
    f.savePath_lineEdit->setText(folder);
    f.enableTiming_checkBox->setChecked(record.value(int(RecordProperty::EnableTiming)).toBool());
    // A missing time reads as an invalid QTime, which setTime() ignores, so the edit keeps the
    // time it has.
    f.remainingTime_timeEdit->setTime(record.value(int(RecordProperty::RemainingTime)).toTime());
    f.duration_timeEdit->setTime(record.value(int(RecordProperty::Duration)).toTime());
    // Set by hand because a stored false leaves the box unchanged, so its handler doesn't run to
    // disable the two time edits.
    f.remainingTime_timeEdit->setEnabled(f.enableTiming_checkBox->isChecked());
    f.duration_timeEdit->setEnabled(f.enableTiming_checkBox->isChecked());

    const int saveType = record.value(int(RecordProperty::SaveTypeVideo), TimeStamp).toInt();
    // Needed when neither bit is set: no box is ticked then, no handler runs, and m_naming would
    // otherwise keep its initial 1 and show a time stamp in the sample.
    m_naming = saveType;
    f.timeNaming_checkBox->setChecked(saveType & TimeStamp);
    f.autoIndex_checkBox->setChecked(saveType & AutoIndex);
    // Covers the box that stays unticked and so emits no signal; for the ticked one this repeats
    // what its handler did.
    f.timeNaming_comboBox->setEnabled(f.timeNaming_checkBox->isChecked());
    f.autoIndexDigit_comboBox->setEnabled(f.autoIndex_checkBox->isChecked());

    f.prefix_lineEdit->setText(record.value(int(RecordProperty::PrefixDataVideo)).toString());
    // Has to follow the setEnabled() calls above, because the manual handler disables both combo
    // boxes. The automatic button is already checked, so choosing it here emits nothing.
    if (record.value(int(RecordProperty::QuickSaveVideo), true).toBool())
        f.autoNaming_rBtn->setChecked(true);
    else
        f.manualNaming_rBtn->setChecked(true);

    // Adding the first pattern makes row 0 current, and the handler stores index 0. With a stored
    // index of 2, the line after the loop takes 2 from the copy, selects that row and so stores 2
    // again.
    for (const QString &pattern : TimestampFormats)
        f.timeNaming_comboBox->addItem(pattern);
    f.timeNaming_comboBox->setCurrentIndex(record.value(int(RecordProperty::TimeNamingFormatIndex), 0).toInt());
    W::fillDigits(f.autoIndexDigit_comboBox);
    W::selectData(f.autoIndexDigit_comboBox, record.value(int(RecordProperty::AutoNumberingDigits), 4));

    f.sampleName_lineEdit->setReadOnly(true);
    // Comes last so that the digit box is already filled when its texts are translated.
    retranslateTexts();
}

// Can be called again after a change of language. retranslateUi() has to come first, since it sets
// a fixed English title that the next line replaces.
void RecordSettings::retranslateTexts()
{
    Form &f = *form;
    f.retranslateUi(this);
    setWindowTitle(translated("id_record_settings"));
    const std::pair<QLabel *, const char *> labels[] = {{f.label, "id_format"},   {f.label_5, "id_res"},
                                                        {f.label_2, "id_save_path"}, {f.label_20, "id_naming"},
                                                        {f.label_6, "id_sample"}, {f.label_3, "id_timing"},
                                                        {f.label_4, "id_duration"}};
    for (const auto &[label, id] : labels)
        label->setText(translated(id));
    const std::pair<QAbstractButton *, const char *> buttons[] = {{f.hardwareEncoding_checkBox, "id_hardware_encoding"},
                                                                  {f.autoNaming_rBtn, "id_auto"},
                                                                  {f.manualNaming_rBtn, "id_manual"},
                                                                  {f.timeNaming_checkBox, "id_time"},
                                                                  {f.autoIndex_checkBox, "id_auto_index"}};
    for (const auto &[button, id] : buttons)
        button->setText(translated(id));
    f.prefix_lineEdit->setPlaceholderText(translated("id_name_prefix"));
    W::retranslateDigits(f.autoIndexDigit_comboBox);
}

// No slot is named after this box, so the text is shown and not stored.
void RecordSettings::onChangeRecordRes(const QString &text)
{
    form->resolution_comboBox->setItemText(0, text);
}

// Tests the time stamp before the index, the same order as composeRecordingFileName(). With prefix
// "cam_", pattern "yyyyMMdd" and format mp4, 5 March 2024 gives "cam_20240305.mp4"; with neither
// bit set it is "cam_.mp4". The prefix is shown as typed, while the real name is also cleaned, cut
// to length and given a duplicate suffix if needed.
void RecordSettings::updateSampleName()
{
    Form &f = *form;
    QString sample = f.prefix_lineEdit->text();
    // The naming mode just chosen (the box ticked before may still read as
    // ticked).
    if (m_naming & TimeStamp)
        sample += QDateTime::currentDateTime().toString(f.timeNaming_comboBox->currentText());
    else if (m_naming & AutoIndex)
        sample += W::sampleIndex(f.autoIndexDigit_comboBox->currentData().toInt());
    f.sampleName_lineEdit->setText(sample + QLatin1Char('.') + f.format_comboBox->currentText());
}

void RecordSettings::on_savePath_lineEdit_textChanged(const QString &text)
{
    // Shows the start of a path too long for the box; after setText() the cursor, and with it the
    // view, would be at the end.
    form->savePath_lineEdit->setCursorPosition(0);
    SettingIni::instance()->setRecordProperty(RecordProperty::SavePath, text);
}

// Switching the timing off only disables the two times; their stored values stay for the next time
// it is switched on.
void RecordSettings::on_enableTiming_checkBox_stateChanged(int state)
{
    form->remainingTime_timeEdit->setEnabled(state == Qt::Checked);
    form->duration_timeEdit->setEnabled(state == Qt::Checked);
    SettingIni::instance()->setRecordProperty(RecordProperty::EnableTiming, state == Qt::Checked);
}

void RecordSettings::on_remainingTime_timeEdit_timeChanged(const QTime &time)
{
    SettingIni::instance()->setRecordProperty(RecordProperty::RemainingTime, time);
}

void RecordSettings::on_duration_timeEdit_timeChanged(const QTime &time)
{
    SettingIni::instance()->setRecordProperty(RecordProperty::Duration, time);
}

void RecordSettings::on_openSavePath_btn_clicked()
{
    const QString folder = getExistingDirectory(nullptr, translated("id_select"), form->savePath_lineEdit->text(),
                                                QFileDialog::ShowDirsOnly);
    // An empty result leaves the folder alone. Otherwise the textChanged handler stores the new
    // path, so nothing is saved here.
    if (!folder.isEmpty())
        form->savePath_lineEdit->setText(folder);
}

void RecordSettings::on_autoNaming_rBtn_toggled(bool checked)
{
    // One click toggles both radio buttons, and both handlers run. Only the button that became
    // checked may act, or the two would store opposite values.
    if (!checked)
        return;
    Form &f = *form;
    for (QWidget *w : std::initializer_list<QWidget *>{f.sampleName_lineEdit, f.prefix_lineEdit,
                                                       f.timeNaming_checkBox, f.autoIndex_checkBox})
        w->setEnabled(true);
    // Only the box belonging to the ticked naming mode becomes usable; enabling both would offer a
    // choice that has no effect.
    f.timeNaming_comboBox->setEnabled(f.timeNaming_checkBox->isChecked());
    f.autoIndexDigit_comboBox->setEnabled(f.autoIndex_checkBox->isChecked());
    SettingIni::instance()->setRecordProperty(RecordProperty::QuickSaveVideo, true);
}

// Disables all six naming controls but leaves their values and SaveTypeVideo as they are, so going
// back to automatic naming restores the earlier choice.
void RecordSettings::on_manualNaming_rBtn_toggled(bool checked)
{
    if (!checked)
        return;
    Form &f = *form;
    for (QWidget *w : std::initializer_list<QWidget *>{f.sampleName_lineEdit, f.prefix_lineEdit,
                                                       f.timeNaming_checkBox, f.autoIndex_checkBox,
                                                       f.timeNaming_comboBox, f.autoIndexDigit_comboBox})
        w->setEnabled(false);
    SettingIni::instance()->setRecordProperty(RecordProperty::QuickSaveVideo, false);
}

// The naming boxes store the mode they show (the box ticked before is
// cleared only after the new one has reported).
void RecordSettings::on_timeNaming_checkBox_stateChanged(int arg1)
{
    // Runs for ticking and clearing alike, so the pattern box follows the check box; the rest is
    // for ticking only.
    form->timeNaming_comboBox->setEnabled(arg1 == Qt::Checked);
    if (arg1 == Qt::Unchecked)
        return;
    // Must precede updateSampleName(), which picks the naming part from m_naming.
    m_naming = TimeStamp;
    updateSampleName();
    SettingIni::instance()->setRecordProperty(RecordProperty::SaveTypeVideo, TimeStamp);
}

void RecordSettings::on_autoIndex_checkBox_stateChanged(int arg1)
{
    form->autoIndexDigit_comboBox->setEnabled(arg1 == Qt::Checked);
    if (arg1 == Qt::Unchecked)
        return;
    // Going from time stamp to index, this sets 4 while the time box may still be ticked. That
    // box's later Unchecked report returns early, so it can't put the mode back to 1.
    m_naming = AutoIndex;
    updateSampleName();
    SettingIni::instance()->setRecordProperty(RecordProperty::SaveTypeVideo, AutoIndex);
}

// Stores the prefix as typed; sanitizedCodeFileName() cleans it only when a recording is named.
void RecordSettings::on_prefix_lineEdit_textChanged(const QString &arg1)
{
    W::updatePrefixToolTip(form->prefix_lineEdit);
    updateSampleName();
    SettingIni::instance()->setRecordProperty(RecordProperty::PrefixDataVideo, arg1);
}

void RecordSettings::on_timeNaming_comboBox_currentTextChanged(const QString &)
{
    updateSampleName();
    // The row number is stored, not the pattern, and timestampFormat() looks it up in the same
    // list. Reordering TimestampFormats would change the meaning of settings already saved.
    SettingIni::instance()->setRecordProperty(RecordProperty::TimeNamingFormatIndex,
                                              form->timeNaming_comboBox->currentIndex());
}

void RecordSettings::on_autoIndexDigit_comboBox_currentTextChanged(const QString &)
{
    updateSampleName();
    // Unlike the pattern, this stores the row's data, which composeRecordingFileName() reads as
    // the count of digits, so the rows may be reordered.
    SettingIni::instance()->setRecordProperty(RecordProperty::AutoNumberingDigits,
                                              form->autoIndexDigit_comboBox->currentData());
}

void RecordSettings::on_format_comboBox_currentIndexChanged(int index)
{
    const QVariant data = form->format_comboBox->itemData(index);
    // Index -1, sent when the box has no current row, gives an invalid value that must not replace
    // the stored format.
    if (!data.isValid())
        return;
    updateSampleName();
    SettingIni::instance()->setRecordProperty(RecordProperty::FileFormat, data);
}

void RecordSettings::on_hardwareEncoding_checkBox_stateChanged(int state)
{
    SettingIni::instance()->setRecordProperty(RecordProperty::HardwareEncoding, state == Qt::Checked);
}

// Called by the callback given to attachPrefixValidator() in load(); its name lacks the "on_"
// form, so connectSlotsByName() passes it over.
void RecordSettings::onPrefixLineEditInputError()
{
    W::showPrefixError(form->prefix_lineEdit);
}

#include "moc_RecordSettings.cpp"
