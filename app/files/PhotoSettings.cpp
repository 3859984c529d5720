// PhotoSettings: the form, its loading from the settings store and the
// handlers that store each change at once.
#include "files/PhotoSettings.h"
#include "foundation/FormHelpers.h"

#include "constants/AccessConstants.h"
#include "files/CaptureSettingsWidgets.h"
#include "files/SnapshotFileName.h"
#include "foundation/SettingIni.h"
#include "foundation/TranslationManager.h"
#include "foundation/Utilities.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDateTime>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimeEdit>
#include <QToolButton>

#include <cmath>

namespace W = CaptureSettingsWidgets;

namespace {

using FormHelpers::swatchStyle;

using Item = W::Item;

// The items of the boxes, text (translation id unless marked) and data.
const std::initializer_list<Item> kFormats = {{"jpg", 0, false}, {"bmp", 1, false}, {"png", 3, false},
                                              {"tiff", 2, false}};
// The number is the stored quality. The handler writes the item's data and load() selects by it,
// so the order may change but the numbers may not.
const std::initializer_list<Item> kQualities = {{"id_high", 100}, {"id_medium", 80}, {"id_low", 70}};
// The setting is handled by position: index 0 means saving, both in load() and in the handler.
const std::initializer_list<Item> kScanResults = {{"id_save_scan_result", true}, {"id_not_save_scan_result", false}};
// Stored by position, not by data, so a new entry belongs at the end; one put in front would
// change the meaning of stored settings.
const std::initializer_list<Item> kDuplicates = {{"-", QStringLiteral("-"), false},
                                                 {"_", QStringLiteral("_"), false},
                                                 {"()", QStringLiteral("()"), false}};
// The factor is the stored value, with -1.0 marking the current size. That entry has to stay
// first, because retranslateTexts renames item 0.
const std::initializer_list<Item> kMergeScales = {{"id_current_size", -1.0}, {"50%", 0.5, false},
                                                  {"100%", 1.0, false},      {"150%", 1.5, false},
                                                  {"200%", 2.0, false},      {"250%", 2.5, false},
                                                  {"300%", 3.0, false}};
// The numbers have to equal the positions: the handler stores the index, while load() selects by
// data.
const std::initializer_list<Item> kNamePositions = {
    {"id_tLeft", 0}, {"id_bLeft", 1}, {"id_tRight", 2}, {"id_bRight", 3}, {"id_top", 4}};
// The data is a date pattern for QDateTime::toString. The slashes of the last one give nested
// folders, such as 2024/05/31.
const std::initializer_list<Item> kSubFolders = {{"id_none", QString()},
                                                 {"id_date_yyyy_MM_dd", QStringLiteral("yyyy-MM-dd")},
                                                 {"id_year_yyyy_month_MM_day_dd", QStringLiteral("yyyy/MM/dd")}};

// The naming modes stored as "SaveType".
enum Naming { ScanCode = 0, TimeStamp = 1, AutoIndex = 4, SmartScan = 8 };

// The largest number with that many digits: 4 gives 10000 - 1 = 9999. Zero digits, as read from an
// item without data, give 0.
int maxNumber(int digits)
{
    return int(std::pow(10.0, digits)) - 1;
}

// The object name is needed for more than looks: connectSlotsByName matches it with the
// on_<name>_<signal> slots, so a misspelt name leaves its handler unconnected without a build
// error.
template <typename T> T *make(QWidget *parent, const char *name)
{
    auto *w = new T(parent);
    w->setObjectName(QLatin1String(name));
    return w;
}

} // namespace

// Holds the widgets of the dialog and lays them out. The pointers do not own anything: the widgets
// are children of the dialog, which deletes them. A member, its object name and the slots named
// after it have to be renamed together.
struct PhotoSettings::Form
{
    QGridLayout *gridLayout = nullptr;
    QLabel *label_7 = nullptr;
    QLineEdit *savePath_lineEdit = nullptr;
    QPushButton *openSavePath_btn = nullptr;
    QLabel *autoSaveImage_lab = nullptr;
    QRadioButton *autoSaveImageY_rBtn = nullptr;
    QRadioButton *autoSaveImageN_rBtn = nullptr;
    QCheckBox *showRenameDialog_checkBox = nullptr;
    QLabel *saveGraphics_lab = nullptr;
    QRadioButton *saveGraphicsY_rBtn = nullptr;
    QRadioButton *saveGraphicsN_tBtn = nullptr;
    QRadioButton *mergeImageY_rbtn = nullptr;
    QLabel *label_3 = nullptr;
    QComboBox *mergeScale_comboBox = nullptr;
    QLabel *saveAnnotation_lab = nullptr;
    QCheckBox *measureScale_cBox = nullptr;
    QCheckBox *crossLine_cBox = nullptr;
    QCheckBox *gridLine_cBox = nullptr;
    QCheckBox *mergeWatermark_cBox = nullptr;
    QLabel *saveAnnotation_lab_2 = nullptr;
    QCheckBox *mergePhotoName_cBox = nullptr;
    QComboBox *mergePhotoNamePos_com = nullptr;
    QToolButton *mergerPhotoNameColor_tBtn = nullptr;
    QLabel *label_20 = nullptr;
    QLineEdit *prefix_lineEdit = nullptr;
    QCheckBox *timeNaming_checkBox = nullptr;
    QComboBox *timeNaming_comboBox = nullptr;
    QCheckBox *autoIndex_checkBox = nullptr;
    QComboBox *autoIndexDigit_comboBox = nullptr;
    QCheckBox *startingNumber_checkBox = nullptr;
    QSpinBox *startingNumber_spinBox = nullptr;
    QCheckBox *smartScanNaming_checkBox = nullptr;
    QComboBox *saveScanResult_comboBox = nullptr;
    QCheckBox *scanCodeNaming_checkBox = nullptr;
    QLabel *duplicateFileNamingFormat_label = nullptr;
    QComboBox *duplicateFileNamingFormat_comboBox = nullptr;
    QLabel *subFolder_lab = nullptr;
    QComboBox *subFolder_comboBox = nullptr;
    QLabel *label_21 = nullptr;
    QComboBox *format_comboBox = nullptr;
    QLabel *saveImageQuality_lab = nullptr;
    QComboBox *saveImageQuality_comboBox = nullptr;
    QLabel *dpi_label = nullptr;
    QSpinBox *dpi_spinBox = nullptr;
    QLabel *label_2 = nullptr;
    QLineEdit *sampleName_lineEdit = nullptr;
    QLabel *label = nullptr;
    QCheckBox *enableTiming_checkBox = nullptr;
    QTimeEdit *remainingTime_timeEdit = nullptr;

    // Creates the widgets first and places them afterwards. The order of creation is also the
    // default tab order.
    void setupUi(QDialog *d)
    {
        d->setObjectName(QStringLiteral("PhotoSettings"));
        d->resize(520, 611);
        gridLayout = new QGridLayout(d);
        gridLayout->setObjectName(QStringLiteral("gridLayout"));
        label_7 = make<QLabel>(d, "label_7");
        savePath_lineEdit = make<QLineEdit>(d, "savePath_lineEdit");
        // The path is shown but not typed; it changes through the folder dialog behind the button.
        savePath_lineEdit->setEnabled(false);
        openSavePath_btn = make<QPushButton>(d, "openSavePath_btn");
        openSavePath_btn->setMaximumWidth(40);
        // Push buttons in a dialog react to Return by default; this one must not open the folder
        // dialog that way.
        openSavePath_btn->setAutoDefault(false);
        autoSaveImage_lab = make<QLabel>(d, "autoSaveImage_lab");
        autoSaveImageY_rBtn = make<QRadioButton>(d, "autoSaveImageY_rBtn");
        autoSaveImageN_rBtn = make<QRadioButton>(d, "autoSaveImageN_rBtn");
        showRenameDialog_checkBox = make<QCheckBox>(d, "showRenameDialog_checkBox");
        saveGraphics_lab = make<QLabel>(d, "saveGraphics_lab");
        saveGraphicsY_rBtn = make<QRadioButton>(d, "saveGraphicsY_rBtn");
        saveGraphicsN_tBtn = make<QRadioButton>(d, "saveGraphicsN_tBtn");
        mergeImageY_rbtn = make<QRadioButton>(d, "mergeImageY_rbtn");
        label_3 = make<QLabel>(d, "label_3");
        mergeScale_comboBox = make<QComboBox>(d, "mergeScale_comboBox");
        saveAnnotation_lab = make<QLabel>(d, "saveAnnotation_lab");
        measureScale_cBox = make<QCheckBox>(d, "measureScale_cBox");
        crossLine_cBox = make<QCheckBox>(d, "crossLine_cBox");
        gridLine_cBox = make<QCheckBox>(d, "gridLine_cBox");
        mergeWatermark_cBox = make<QCheckBox>(d, "mergeWatermark_cBox");
        saveAnnotation_lab_2 = make<QLabel>(d, "saveAnnotation_lab_2");
        mergePhotoName_cBox = make<QCheckBox>(d, "mergePhotoName_cBox");
        mergePhotoNamePos_com = make<QComboBox>(d, "mergePhotoNamePos_com");
        mergerPhotoNameColor_tBtn = make<QToolButton>(d, "mergerPhotoNameColor_tBtn");
        label_20 = make<QLabel>(d, "label_20");
        prefix_lineEdit = make<QLineEdit>(d, "prefix_lineEdit");
        timeNaming_checkBox = make<QCheckBox>(d, "timeNaming_checkBox");
        timeNaming_comboBox = make<QComboBox>(d, "timeNaming_comboBox");
        autoIndex_checkBox = make<QCheckBox>(d, "autoIndex_checkBox");
        autoIndexDigit_comboBox = make<QComboBox>(d, "autoIndexDigit_comboBox");
        startingNumber_checkBox = make<QCheckBox>(d, "startingNumber_checkBox");
        startingNumber_spinBox = make<QSpinBox>(d, "startingNumber_spinBox");
        smartScanNaming_checkBox = make<QCheckBox>(d, "smartScanNaming_checkBox");
        saveScanResult_comboBox = make<QComboBox>(d, "saveScanResult_comboBox");
        scanCodeNaming_checkBox = make<QCheckBox>(d, "scanCodeNaming_checkBox");
        duplicateFileNamingFormat_label = make<QLabel>(d, "duplicateFileNamingFormat_label");
        duplicateFileNamingFormat_comboBox = make<QComboBox>(d, "duplicateFileNamingFormat_comboBox");
        subFolder_lab = make<QLabel>(d, "subFolder_lab");
        subFolder_comboBox = make<QComboBox>(d, "subFolder_comboBox");
        label_21 = make<QLabel>(d, "label_21");
        format_comboBox = make<QComboBox>(d, "format_comboBox");
        saveImageQuality_lab = make<QLabel>(d, "saveImageQuality_lab");
        saveImageQuality_comboBox = make<QComboBox>(d, "saveImageQuality_comboBox");
        dpi_label = make<QLabel>(d, "dpi_label");
        dpi_spinBox = make<QSpinBox>(d, "dpi_spinBox");
        label_2 = make<QLabel>(d, "label_2");
        sampleName_lineEdit = make<QLineEdit>(d, "sampleName_lineEdit");
        label = make<QLabel>(d, "label");
        enableTiming_checkBox = make<QCheckBox>(d, "enableTiming_checkBox");
        remainingTime_timeEdit = make<QTimeEdit>(d, "remainingTime_timeEdit");

        // Lays out one line: the label in column 0 and the widgets side by side over columns 1 to
        // 3, pushed to the left by the stretch. Without a label column 0 stays empty, which
        // indents the line beneath the one above.
        auto row = [this](int r, QWidget *left, std::initializer_list<QWidget *> right) {
            if (left)
                gridLayout->addWidget(left, r, 0);
            auto *line = new QHBoxLayout;
            for (QWidget *w : right)
                line->addWidget(w);
            line->addStretch();
            gridLayout->addLayout(line, r, 1, 1, 3);
        };
        gridLayout->addWidget(label_7, 0, 0, 1, 4);
        auto *pathLine = new QHBoxLayout;
        pathLine->addWidget(savePath_lineEdit);
        pathLine->addWidget(openSavePath_btn);
        gridLayout->addLayout(pathLine, 1, 0, 1, 4);
        row(2, autoSaveImage_lab, {autoSaveImageY_rBtn, autoSaveImageN_rBtn});
        row(3, nullptr, {showRenameDialog_checkBox});
        row(4, saveGraphics_lab, {saveGraphicsY_rBtn, saveGraphicsN_tBtn, mergeImageY_rbtn});
        row(5, label_3, {mergeScale_comboBox});
        row(7, saveAnnotation_lab, {measureScale_cBox, crossLine_cBox, gridLine_cBox, mergeWatermark_cBox});
        row(8, saveAnnotation_lab_2, {mergePhotoName_cBox, mergePhotoNamePos_com, mergerPhotoNameColor_tBtn});
        gridLayout->addWidget(label_20, 9, 0);
        gridLayout->addWidget(prefix_lineEdit, 9, 1, 1, 3);
        row(10, nullptr, {timeNaming_checkBox, timeNaming_comboBox});
        row(11, nullptr, {autoIndex_checkBox, autoIndexDigit_comboBox});
        row(12, nullptr, {startingNumber_checkBox, startingNumber_spinBox});
        row(13, nullptr, {smartScanNaming_checkBox, saveScanResult_comboBox});
        row(14, nullptr, {scanCodeNaming_checkBox});
        row(15, nullptr, {duplicateFileNamingFormat_label, duplicateFileNamingFormat_comboBox});
        row(16, subFolder_lab, {subFolder_comboBox});
        row(17, label_21, {format_comboBox});
        row(18, saveImageQuality_lab, {saveImageQuality_comboBox});
        row(19, dpi_label, {dpi_spinBox});
        gridLayout->addWidget(label_2, 20, 0);
        gridLayout->addWidget(sampleName_lineEdit, 20, 1, 1, 3);
        row(21, label, {enableTiming_checkBox, remainingTime_timeEdit});
    }

    // The generated English texts.
    void retranslateUi(QDialog *d)
    {
        // retranslateTexts replaces this title right afterwards; the button's dots and "DPI" are
        // the texts that stay.
        d->setWindowTitle(QStringLiteral("Snap Settings"));
        openSavePath_btn->setText(QStringLiteral("..."));
        dpi_label->setText(QStringLiteral("DPI"));
    }
};

PhotoSettings::PhotoSettings(QWidget *parent)
    : QDialog(parent)
    , form(std::make_unique<Form>())
{
    // The order counts: the widgets must exist and bear their names before the slots are
    // connected, and load() runs with the handlers already connected.
    form->setupUi(this);
    qRegisterMetaType<ImgFormat>("ImgFormat");
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    QMetaObject::connectSlotsByName(this);
    load();
}

PhotoSettings::~PhotoSettings() = default;

// Fills the form from the settings store. The handlers are live meanwhile, so setting a widget can
// write its value straight back; where filling a box would disturb something, its signals are
// blocked and the dependent widgets are set by hand. The values come from copies of the settings,
// which such writes do not alter.
void PhotoSettings::load()
{
    Form &f = *form;
    // Exclusive groups: one quick-save answer, one graphics mode, one
    // naming mode once any is ticked.
    const auto group = [this](std::initializer_list<QAbstractButton *> buttons) {
        // The group is a child of the dialog and needs no pointer kept; being exclusive is its
        // default.
        auto *g = new QButtonGroup(this);
        for (QAbstractButton *b : buttons)
            g->addButton(b);
    };
    group({f.autoSaveImageY_rBtn, f.autoSaveImageN_rBtn});
    group({f.saveGraphicsY_rBtn, f.saveGraphicsN_tBtn, f.mergeImageY_rbtn});
    group({f.timeNaming_checkBox, f.autoIndex_checkBox, f.smartScanNaming_checkBox, f.scanCodeNaming_checkBox});
    W::attachPrefixValidator(f.prefix_lineEdit, [this] { onPrefixLineEditInputError(); });

    SettingIni *store = SettingIni::instance();
    // A copy taken before any widget changes, so what the handlers write during loading does not
    // affect the values read from it further down.
    const QMap<int, QVariant> draw = store->getDrawProperties();
    // Without a stored mode, naming by time applies.
    const int saveType = draw.value(int(DrawProperty::SaveType), TimeStamp).toInt();
    m_naming = saveType;
    // ScanCode is 0 and has no bit to test, so it is compared as a whole; the other modes are
    // tested bit by bit.
    if (saveType == ScanCode) {
        f.scanCodeNaming_checkBox->setChecked(true);
    } else {
        // With several bits stored, the exclusive group leaves the last one ticked: 5 ticks the
        // time box first and then the index box, which remains.
        f.timeNaming_checkBox->setChecked(saveType & TimeStamp);
        f.autoIndex_checkBox->setChecked(saveType & AutoIndex);
        f.smartScanNaming_checkBox->setChecked(saveType & SmartScan);
    }
    // Both modes take the name from a scanned code, so the prefix is locked and the choice about
    // saving the scan result opens up.
    const bool codeNaming = f.scanCodeNaming_checkBox->isChecked() || f.smartScanNaming_checkBox->isChecked();
    f.prefix_lineEdit->setEnabled(!codeNaming);
    f.autoIndexDigit_comboBox->setEnabled(f.autoIndex_checkBox->isChecked());
    f.timeNaming_comboBox->setEnabled(f.timeNaming_checkBox->isChecked());
    f.saveScanResult_comboBox->setEnabled(codeNaming);

    // Fires the text handler, which also builds the sample name and stores the same prefix again.
    f.prefix_lineEdit->setText(draw.value(int(DrawProperty::PrefixData)).toString());
    if (draw.value(int(DrawProperty::AutoSaveImage)).toBool())
        f.autoSaveImageY_rBtn->setChecked(true);
    else
        f.autoSaveImageN_rBtn->setChecked(true);

    {
        // Adding the first item selects it. Unblocked, the handler would store that format before
        // the saved one is selected.
        const QSignalBlocker block(f.format_comboBox);
        W::fill(f.format_comboBox, kFormats);
        W::selectData(f.format_comboBox, draw.value(int(DrawProperty::PhotoFormat)));
    }
    const int format = f.format_comboBox->currentData().toInt();
    // The format handler was blocked above, so its rule is applied here: bmp (1) and tiff (2) have
    // no quality choice.
    f.saveImageQuality_comboBox->setEnabled(format != 1 && format != 2);
    f.saveImageQuality_lab->setEnabled(format != 1 && format != 2);

    const QVariant graphics = draw.value(int(DrawProperty::SaveGraphics));
    // A missing value becomes -1, which leaves all three graphics buttons unticked.
    setGraphicsMode(graphics.isValid() ? graphics.toInt() : -1);
    f.savePath_lineEdit->setText(draw.value(int(DrawProperty::QuickSavePath)).toString());
    // Shows the beginning of a long path instead of its end.
    f.savePath_lineEdit->setCursorPosition(0);
    f.measureScale_cBox->setChecked(draw.value(int(DrawProperty::MeasureScaleFuseToPic)).toBool());
    f.crossLine_cBox->setChecked(draw.value(int(DrawProperty::DrawAuxiliaryMarkerFuseToPic)).toBool());
    f.gridLine_cBox->setChecked(draw.value(int(DrawProperty::DrawGridLineFuseToPic)).toBool());

    // Read before the boxes below are filled, because some of their handlers store the first item
    // while the box is filling.
    const QMap<int, QVariant> snap = store->getSnapProperties();
    f.startingNumber_checkBox->setChecked(snap.value(int(SnapProperty::EnableSnapStartingNumber)).toBool());
    // The starting number depends on automatic numbering, and its field also on its own tick box.
    f.startingNumber_checkBox->setEnabled(f.autoIndex_checkBox->isChecked());
    f.startingNumber_spinBox->setEnabled(f.autoIndex_checkBox->isChecked() && f.startingNumber_checkBox->isChecked());

    for (const QString &pattern : TimestampFormats)
        f.timeNaming_comboBox->addItem(pattern);
    // The first pattern added is selected and stored as index 0 by the handler. This takes the
    // index from the earlier copy and so brings the saved choice back.
    f.timeNaming_comboBox->setCurrentIndex(snap.value(int(SnapProperty::TimeNamingFormatIndex), 0).toInt());
    W::fillDigits(f.autoIndexDigit_comboBox);
    // Four digits apply when none are stored. The handler of this box sets the range of the
    // starting number.
    W::selectData(f.autoIndexDigit_comboBox, snap.value(int(SnapProperty::AutoNumberingDigits), 4));
    // After the digit count: its range lets a stored number up to 999999 in.
    f.startingNumber_spinBox->setValue(snap.value(int(SnapProperty::SnapStartingNumber)).toInt());

    f.enableTiming_checkBox->setChecked(snap.value(int(SnapProperty::EnableTiming)).toBool());
    // The time can be edited only while timing is switched on, the same rule as in the check box's
    // handler.
    f.remainingTime_timeEdit->setEnabled(f.enableTiming_checkBox->isChecked());
    f.remainingTime_timeEdit->setDisplayFormat(QStringLiteral("hh:mm:ss"));
    f.remainingTime_timeEdit->setTime(snap.value(int(SnapProperty::RemainingTime)).toTime());
    f.sampleName_lineEdit->setReadOnly(true);

    W::fill(f.saveScanResult_comboBox, kScanResults);
    // Index 0 means saving the result, which is also the choice when nothing is stored.
    f.saveScanResult_comboBox->setCurrentIndex(snap.value(int(SnapProperty::SaveScanResult), true).toBool() ? 0 : 1);

    {
        const QSignalBlocker block(f.duplicateFileNamingFormat_comboBox);
        W::fill(f.duplicateFileNamingFormat_comboBox, kDuplicates);
        const int duplicate = snap.value(int(SnapProperty::DuplicateFileNamingFormat), 2).toInt();
        // A position outside the list, for instance 7 with three entries, falls back to 2, the
        // "()" form.
        f.duplicateFileNamingFormat_comboBox->setCurrentIndex(
            duplicate >= 0 && duplicate < f.duplicateFileNamingFormat_comboBox->count() ? duplicate : 2);
    }
    {
        const QSignalBlocker block(f.mergeScale_comboBox);
        W::fill(f.mergeScale_comboBox, kMergeScales);
        W::selectData(f.mergeScale_comboBox, snap.value(int(SnapProperty::MergeScale)));
    }
    // The scale matters for merging (mode 2). With no stored mode the box stays disabled.
    f.mergeScale_comboBox->setEnabled(graphics.isValid() && graphics.toInt() == 2);

    f.mergePhotoName_cBox->setChecked(snap.value(int(SnapProperty::ShowAndMergePhotoName)).toBool());
    // The position and the colour have no use without the photo name, so they follow its check
    // box.
    f.mergePhotoNamePos_com->setEnabled(f.mergePhotoName_cBox->isChecked());
    f.mergerPhotoNameColor_tBtn->setEnabled(f.mergePhotoName_cBox->isChecked());
    {
        const QSignalBlocker block(f.mergePhotoNamePos_com);
        W::fill(f.mergePhotoNamePos_com, kNamePositions);
        W::selectData(f.mergePhotoNamePos_com, snap.value(int(SnapProperty::MergePhotoNamePosion)));
    }
    f.mergerPhotoNameColor_tBtn->setStyleSheet(swatchStyle(snap.value(int(SnapProperty::MergePhotoNameColor)).value<QColor>()));

    {
        // Blocked for the same reason as the format box: the selection made while filling must not
        // replace the stored quality.
        const QSignalBlocker block(f.saveImageQuality_comboBox);
        f.saveImageQuality_comboBox->clear();
        W::fill(f.saveImageQuality_comboBox, kQualities);
        W::selectData(f.saveImageQuality_comboBox, snap.value(int(SnapProperty::SaveImageQuality)));
    }

    f.showRenameDialog_checkBox->setChecked(snap.value(int(SnapProperty::ShowRenameDialog)).toBool());
    // The rename dialog goes with quick saving, as in the handler of the quick-save button.
    f.showRenameDialog_checkBox->setEnabled(draw.value(int(DrawProperty::AutoSaveImage)).toBool());

    W::fill(f.subFolder_comboBox, kSubFolders);
    f.subFolder_comboBox->setCurrentIndex(W::indexOfData(f.subFolder_comboBox, snap.value(int(SnapProperty::SubFolder))));

    QVariant watermark;
    // The watermark settings are read one property at a time into the second argument, not as a
    // map like the two above.
    store->getWatermarkProperty(WatermarkProperty::FuseToPic, watermark);
    f.mergeWatermark_cBox->setChecked(watermark.toBool());

    // Set before the value: a spin box ends at 99 by default and would cut a stored 300 down to
    // that.
    f.dpi_spinBox->setRange(1, 1200);
    f.dpi_spinBox->setValue(snap.value(int(SnapProperty::DPI), 96).toInt());

    // Comes last because it renames items in boxes that have to be filled by then.
    retranslateTexts();
}

// Puts the texts of the current language on the form and can run again at any time after load().
// It changes captions and item texts, not the chosen settings.
void PhotoSettings::retranslateTexts()
{
    Form &f = *form;
    f.retranslateUi(this);
    // Has to follow retranslateUi, which sets the English title.
    setWindowTitle(translated("id_snap_settings"));
    // Pairs a widget with its translation id. A new label or button gets its text by a line here;
    // other kinds of widget would be passed over by the loop below.
    const std::pair<QWidget *, const char *> texts[] = {
        {f.label_7, "id_save_path"},
        {f.autoSaveImage_lab, "id_main_quick_save"},
        {f.autoSaveImageY_rBtn, "id_yes"},
        {f.autoSaveImageN_rBtn, "id_no"},
        {f.showRenameDialog_checkBox, "id_show_rename_dialog"},
        {f.saveGraphics_lab, "id_save_graphics"},
        {f.saveGraphicsY_rBtn, "id_yes"},
        {f.saveGraphicsN_tBtn, "id_no"},
        {f.mergeImageY_rbtn, "id_merge"},
        {f.label_3, "id_merge_scaling"},
        {f.saveAnnotation_lab, "id_merge_marker"},
        {f.measureScale_cBox, "id_measure_scale"},
        {f.crossLine_cBox, "id_cross_line"},
        {f.gridLine_cBox, "id_gridLine"},
        {f.mergeWatermark_cBox, "id_watermark"},
        {f.saveAnnotation_lab_2, "id_merge_photo_name"},
        {f.label_20, "id_naming"},
        {f.timeNaming_checkBox, "id_time"},
        {f.autoIndex_checkBox, "id_auto_index"},
        {f.startingNumber_checkBox, "id_starting_number"},
        {f.smartScanNaming_checkBox, "id_smart_scan"},
        {f.scanCodeNaming_checkBox, "id_scan_code"},
        {f.duplicateFileNamingFormat_label, "id_duplicate_file_naming_format"},
        {f.subFolder_lab, "id_sub_folder"},
        {f.label_21, "id_photo_format"},
        {f.saveImageQuality_lab, "id_save_image_quality"},
        {f.label_2, "id_sample"},
        {f.label, "id_timing"},
    };
    for (const auto &[widget, id] : texts) {
        // Labels and buttons have no common base class with setText, so the two casts tell them
        // apart. Check boxes, radio buttons and push buttons all are QAbstractButton.
        if (auto *l = qobject_cast<QLabel *>(widget))
            l->setText(translated(id));
        else if (auto *b = qobject_cast<QAbstractButton *>(widget))
            b->setText(translated(id));
    }
    f.prefix_lineEdit->setPlaceholderText(translated("id_name_prefix"));
    W::retranslateDigits(f.autoIndexDigit_comboBox);
    W::retranslate(f.saveImageQuality_comboBox, kQualities);
    W::retranslate(f.mergePhotoNamePos_com, kNamePositions);
    W::retranslate(f.saveScanResult_comboBox, kScanResults);
    // Only the first scale is a word; the others are percentages that read the same in any
    // language.
    if (f.mergeScale_comboBox->count() > 0)
        f.mergeScale_comboBox->setItemText(0, translated("id_current_size"));
    W::retranslate(f.subFolder_comboBox, kSubFolders);
}

// Shows or hides the options as a block. Hidden widgets keep their values, and nothing is written
// to the store.
void PhotoSettings::setLiveOptionsVisible(bool visible)
{
    m_liveOptionsVisible = visible;
    Form &f = *form;
    for (QWidget *w : std::initializer_list<QWidget *>{
             f.label, f.enableTiming_checkBox, f.remainingTime_timeEdit, f.label_3, f.mergeScale_comboBox,
             f.saveAnnotation_lab, f.measureScale_cBox, f.crossLine_cBox, f.gridLine_cBox, f.mergeWatermark_cBox,
             f.saveAnnotation_lab_2, f.mergePhotoName_cBox, f.mergePhotoNamePos_com, f.mergerPhotoNameColor_tBtn,
             f.smartScanNaming_checkBox, f.subFolder_lab, f.subFolder_comboBox, f.saveImageQuality_lab,
             f.saveImageQuality_comboBox, f.dpi_label, f.dpi_spinBox})
        w->setVisible(visible);
    // Lets the dialog shrink or grow to the rows now shown.
    adjustSize();
}

// Takes over digit count and starting number from the store, for when they were changed there
// while the form was open.
void PhotoSettings::refreshAutoIndex()
{
    Form &f = *form;
    const QMap<int, QVariant> snap = SettingIni::instance()->getSnapProperties();
    W::selectData(f.autoIndexDigit_comboBox, snap.value(int(SnapProperty::AutoNumberingDigits)));
    // Set here as well, since the digit box reports nothing when its selection stays the same. It
    // has to come before the value, which would otherwise be cut to the old range: with 3 digits
    // it runs from 0 to 999.
    f.startingNumber_spinBox->setRange(0, maxNumber(f.autoIndexDigit_comboBox->currentData().toInt()));
    f.startingNumber_spinBox->setValue(snap.value(int(SnapProperty::SnapStartingNumber)).toInt());
}

void PhotoSettings::keyPressEvent(QKeyEvent *event)
{
    // Return (and the keypad's Enter) must neither close the dialog nor
    // press a button; the fields store as they change.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        return;
    QDialog::keyPressEvent(event);
}

void PhotoSettings::showEvent(QShowEvent *event)
{
    // The size is settled before the dialog appears, as its texts and visible rows may have
    // changed while it was hidden.
    adjustSize();
    QDialog::showEvent(event);
}

// Builds an example of the file name from the current state of the widgets: sub folder, then
// either a code or the prefix with time or number, then the extension. With prefix "cell_", no sub
// folder, time naming and png it reads "cell_", the present time and ".png". It touches only the
// sample field, so handlers may call it freely.
void PhotoSettings::updateSampleName()
{
    Form &f = *form;
    const QDateTime now = QDateTime::currentDateTime();
    QString sample;
    // The item data is the date pattern, so the sample shows today's folder; without one, the
    // slash is left out as well.
    const QString subFolder = now.toString(f.subFolder_comboBox->currentData().toString());
    if (!subFolder.isEmpty())
        sample = subFolder + QLatin1Char('/');
    // The naming mode just chosen: its box may report before the box
    // ticked before has been cleared.
    if (m_naming == ScanCode || (m_naming & SmartScan)) {
        // A fixed text takes the place of a scanned code. The prefix is not part of names made
        // from codes.
        sample += QStringLiteral("SN202401051");
    } else {
        sample += f.prefix_lineEdit->text();
        if (m_naming & TimeStamp)
            sample += now.toString(f.timeNaming_comboBox->currentText());
        else if (m_naming & AutoIndex)
            sample += W::sampleIndex(f.autoIndexDigit_comboBox->currentData().toInt());
    }
    // The extension is the text of the box; its data is the number that gets stored.
    f.sampleName_lineEdit->setText(sample + QLatin1Char('.') + f.format_comboBox->currentText());
}

void PhotoSettings::setGraphicsMode(int mode)
{
    Form &f = *form;
    // The array order is the stored meaning: 0 saves the graphics, 1 does not, 2 merges them. It
    // has to match the numbers written by the three toggled handlers.
    QRadioButton *buttons[] = {f.saveGraphicsY_rBtn, f.saveGraphicsN_tBtn, f.mergeImageY_rbtn};
    // Any other number leaves the buttons as they are.
    if (mode >= 0 && mode < 3)
        buttons[mode]->setChecked(true);
}

void PhotoSettings::on_openSavePath_btn_clicked()
{
    const QString folder = getExistingDirectory(nullptr, translated("id_select"), form->savePath_lineEdit->text(),
                                                QFileDialog::ShowDirsOnly);
    // An empty result means the dialog was cancelled, and the old path stays in both the field and
    // the store.
    if (folder.isEmpty())
        return;
    SettingIni::instance()->setDrawProperty(DrawProperty::QuickSavePath, folder);
    form->savePath_lineEdit->setText(folder);
    form->savePath_lineEdit->setCursorPosition(0);
}

void PhotoSettings::on_mergeImageY_rbtn_toggled(bool checked)
{
    // toggled also fires for the button that loses its tick. Only the newly ticked one may write,
    // or two modes would be stored one after the other.
    if (!checked)
        return;
    // Merging is the one graphics mode that uses the scale.
    form->mergeScale_comboBox->setEnabled(true);
    SettingIni::instance()->setDrawProperty(DrawProperty::SaveGraphics, 2);
}

void PhotoSettings::on_saveGraphicsY_rBtn_toggled(bool checked)
{
    if (!checked)
        return;
    form->mergeScale_comboBox->setEnabled(false);
    SettingIni::instance()->setDrawProperty(DrawProperty::SaveGraphics, 0);
}

void PhotoSettings::on_saveGraphicsN_tBtn_toggled(bool checked)
{
    if (!checked)
        return;
    form->mergeScale_comboBox->setEnabled(false);
    SettingIni::instance()->setDrawProperty(DrawProperty::SaveGraphics, 1);
}

// The naming boxes store the mode they show: in the exclusive group the
// box ticked before is cleared only after the new one has reported, so
// the new box alone decides.
void PhotoSettings::on_timeNaming_checkBox_stateChanged(int state)
{
    // Runs for both states, so the pattern box is locked again when another mode takes over; the
    // lines after the return belong to ticking alone.
    form->timeNaming_comboBox->setEnabled(state == Qt::Checked);
    if (state == Qt::Unchecked)
        return;
    form->scanCodeNaming_checkBox->setChecked(false);
    m_naming = TimeStamp;
    // m_naming has to be set first, as the sample is built from it and not from the boxes.
    updateSampleName();
    SettingIni::instance()->setDrawProperty(DrawProperty::SaveType, TimeStamp);
}

void PhotoSettings::on_autoIndex_checkBox_stateChanged(int state)
{
    Form &f = *form;
    f.autoIndexDigit_comboBox->setEnabled(state == Qt::Checked);
    f.startingNumber_checkBox->setEnabled(state == Qt::Checked);
    // The number field needs two ticks, automatic numbering and its own box, so numbering alone
    // does not unlock it.
    f.startingNumber_spinBox->setEnabled(state == Qt::Checked && f.startingNumber_checkBox->isChecked());
    if (state == Qt::Unchecked)
        return;
    f.scanCodeNaming_checkBox->setChecked(false);
    m_naming = AutoIndex;
    updateSampleName();
    SettingIni::instance()->setDrawProperty(DrawProperty::SaveType, AutoIndex);
}

void PhotoSettings::on_scanCodeNaming_checkBox_stateChanged(int state)
{
    Form &f = *form;
    f.prefix_lineEdit->setEnabled(state == Qt::Unchecked);
    // The result box serves both code modes. When the tick passes from this box to the smart one,
    // it therefore stays enabled.
    f.saveScanResult_comboBox->setEnabled(state == Qt::Checked || f.smartScanNaming_checkBox->isChecked());
    if (state == Qt::Unchecked)
        return;
    f.timeNaming_checkBox->setChecked(false);
    f.autoIndex_checkBox->setChecked(false);
    m_naming = ScanCode;
    updateSampleName();
    SettingIni::instance()->setDrawProperty(DrawProperty::SaveType, ScanCode);
}

// Besides storing the mode, it announces through signalScanRegionDisplayChanged whether the scan
// region is to be shown, true for smart scanning and false otherwise.
void PhotoSettings::on_smartScanNaming_checkBox_stateChanged(int state)
{
    Form &f = *form;
    f.prefix_lineEdit->setEnabled(state != Qt::Checked);
    // Neither code mode is active, so the choice about scan results is locked. If the scan code
    // box is ticked, control goes on and the choice stays open.
    if (state != Qt::Checked && !f.scanCodeNaming_checkBox->isChecked()) {
        f.saveScanResult_comboBox->setEnabled(false);
        Q_EMIT signalScanRegionDisplayChanged(false);
        return;
    }
    f.saveScanResult_comboBox->setEnabled(true);
    Q_EMIT signalScanRegionDisplayChanged(state == Qt::Checked);
    // Clearing this box must not store a mode, because the box that replaced it has already done
    // so.
    if (state == Qt::Checked) {
        m_naming = SmartScan;
        updateSampleName();
        SettingIni::instance()->setDrawProperty(DrawProperty::SaveType, SmartScan);
    }
}

void PhotoSettings::on_format_comboBox_currentIndexChanged(int index)
{
    Form &f = *form;
    bool ok = false;
    // A box without a selection reports -1, for which itemData has no number; ok is then false and
    // the quality choice stays enabled.
    const int format = f.format_comboBox->itemData(index).toInt(&ok);
    const bool quality = !ok || (format != 1 && format != 2);
    f.saveImageQuality_comboBox->setEnabled(quality);
    f.saveImageQuality_lab->setEnabled(quality);
    updateSampleName();
    SettingIni::instance()->setDrawProperty(DrawProperty::PhotoFormat, f.format_comboBox->itemData(index));
}

// The text passed in is not used. The position is stored, so the order of TimestampFormats
// determines what a saved setting means.
void PhotoSettings::on_timeNaming_comboBox_currentIndexChanged(const QString &)
{
    updateSampleName();
    SettingIni::instance()->setSnapProperty(SnapProperty::TimeNamingFormatIndex,
                                            form->timeNaming_comboBox->currentIndex());
}

void PhotoSettings::on_autoIndexDigit_comboBox_currentIndexChanged(int index)
{
    const int digits = form->autoIndexDigit_comboBox->itemData(index).toInt();
    // A number too large for the new range is cut, and the field's own handler stores the result:
    // going from 4 digits to 3 turns 1234 into 999.
    form->startingNumber_spinBox->setRange(0, maxNumber(digits));
    updateSampleName();
    SettingIni::instance()->setSnapProperty(SnapProperty::AutoNumberingDigits, digits);
}

// Runs on each keystroke and stores at once, so the dialog needs no confirming button for the
// prefix.
void PhotoSettings::on_prefix_lineEdit_textChanged(const QString &text)
{
    W::updatePrefixToolTip(form->prefix_lineEdit);
    updateSampleName();
    SettingIni::instance()->setDrawProperty(DrawProperty::PrefixData, text);
}

// Reached through the callback given to attachPrefixValidator in load(), not by slot name.
void PhotoSettings::onPrefixLineEditInputError()
{
    W::showPrefixError(form->prefix_lineEdit);
}

void PhotoSettings::on_enableTiming_checkBox_stateChanged(int state)
{
    // The set time stays in the field and in the store while timing is off.
    form->remainingTime_timeEdit->setEnabled(state == Qt::Checked);
    SettingIni::instance()->setSnapProperty(SnapProperty::EnableTiming, state == Qt::Checked);
}

void PhotoSettings::on_remainingTime_timeEdit_timeChanged(const QTime &time)
{
    SettingIni::instance()->setSnapProperty(SnapProperty::RemainingTime, time);
}

void PhotoSettings::on_mergeScale_comboBox_currentIndexChanged(int index)
{
    // The factor is stored, not the position, so 150% is kept as 1.5 and the current size as -1.0.
    SettingIni::instance()->setSnapProperty(SnapProperty::MergeScale, form->mergeScale_comboBox->itemData(index));
}

// One handler covers both answers: ticking "no" clears this button, which arrives here as false.
void PhotoSettings::on_autoSaveImageY_rBtn_toggled(bool checked)
{
    form->showRenameDialog_checkBox->setEnabled(checked);
    SettingIni::instance()->setDrawProperty(DrawProperty::AutoSaveImage, checked);
}

void PhotoSettings::on_measureScale_cBox_toggled(bool checked)
{
    // This and the two handlers below store their tick as a draw property, unlike the watermark
    // and the photo name, which are kept elsewhere.
    SettingIni::instance()->setDrawProperty(DrawProperty::MeasureScaleFuseToPic, checked);
}

void PhotoSettings::on_crossLine_cBox_toggled(bool checked)
{
    SettingIni::instance()->setDrawProperty(DrawProperty::DrawAuxiliaryMarkerFuseToPic, checked);
}

void PhotoSettings::on_gridLine_cBox_toggled(bool checked)
{
    SettingIni::instance()->setDrawProperty(DrawProperty::DrawGridLineFuseToPic, checked);
}

void PhotoSettings::on_saveScanResult_comboBox_currentIndexChanged(int index)
{
    // Depends on the order of kScanResults, where the first entry is the one that saves.
    SettingIni::instance()->setSnapProperty(SnapProperty::SaveScanResult, index == 0);
}

void PhotoSettings::on_saveImageQuality_comboBox_currentIndexChanged(int index)
{
    // Stores the item's number, such as 80, rather than its position.
    SettingIni::instance()->setSnapProperty(SnapProperty::SaveImageQuality,
                                            form->saveImageQuality_comboBox->itemData(index));
}

void PhotoSettings::on_mergePhotoName_cBox_toggled(bool checked)
{
    form->mergePhotoNamePos_com->setEnabled(checked);
    form->mergerPhotoNameColor_tBtn->setEnabled(checked);
    SettingIni::instance()->setSnapProperty(SnapProperty::ShowAndMergePhotoName, checked);
}

void PhotoSettings::on_mergePhotoNamePos_com_currentIndexChanged(int index)
{
    // The index serves as the value here because kNamePositions numbers its entries by position.
    SettingIni::instance()->setSnapProperty(SnapProperty::MergePhotoNamePosion, index);
}

void PhotoSettings::on_mergerPhotoNameColor_tBtn_clicked()
{
    const QColor color = QColorDialog::getColor(Qt::white, nullptr, QString());
    // A cancelled colour dialog returns an invalid colour; the swatch and the stored colour then
    // stay.
    if (!color.isValid())
        return;
    form->mergerPhotoNameColor_tBtn->setStyleSheet(swatchStyle(color));
    SettingIni::instance()->setSnapProperty(SnapProperty::MergePhotoNameColor, color);
}

void PhotoSettings::on_showRenameDialog_checkBox_stateChanged(int state)
{
    SettingIni::instance()->setSnapProperty(SnapProperty::ShowRenameDialog, state != Qt::Unchecked);
}

void PhotoSettings::on_subFolder_comboBox_currentIndexChanged(int index)
{
    // The sub folder is the first part of the sample, so the sample is rebuilt here too. What gets
    // stored is the date pattern, not the translated text shown in the box.
    updateSampleName();
    SettingIni::instance()->setSnapProperty(SnapProperty::SubFolder,
                                            form->subFolder_comboBox->itemData(index).toString());
}

void PhotoSettings::on_duplicateFileNamingFormat_comboBox_currentIndexChanged(int index)
{
    // Position again, the counterpart of the range check in load().
    SettingIni::instance()->setSnapProperty(SnapProperty::DuplicateFileNamingFormat, index);
}

void PhotoSettings::on_startingNumber_checkBox_stateChanged(int state)
{
    // Unticking locks the number without resetting it, so ticking the box again brings back the
    // same one.
    form->startingNumber_spinBox->setEnabled(state == Qt::Checked);
    SettingIni::instance()->setSnapProperty(SnapProperty::EnableSnapStartingNumber, state != Qt::Unchecked);
}

void PhotoSettings::on_startingNumber_spinBox_valueChanged(int arg1)
{
    // Also runs when the program sets the value or a new range cuts it, so the store follows the
    // field in those cases as well.
    SettingIni::instance()->setSnapProperty(SnapProperty::SnapStartingNumber, arg1);
}

// clicked comes from the user alone, so the setChecked in load() does not write the watermark
// setting back.
void PhotoSettings::on_mergeWatermark_cBox_clicked(bool checked)
{
    SettingIni::instance()->setWatermarkProperty(WatermarkProperty::FuseToPic, checked);
}

void PhotoSettings::on_dpi_spinBox_valueChanged(int value)
{
    // The range set in load() keeps the value between 1 and 1200, so it is stored without another
    // check.
    SettingIni::instance()->setSnapProperty(SnapProperty::DPI, value);
}

#include "moc_PhotoSettings.cpp"
