// NosepieceScaleSettingsDialog: form, the slot list, and the single-slot
// and all-slot style edits.
#include "calibration/NosepieceScaleSettingsDialog.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

#include "calibration/CalibrationPropertySetDialog.h"
#include "calibration/SObjectiveButton.h"
#include "calibration/UnitConverter.h"
#include "foundation/SettingIni.h"
#include "foundation/TranslationManager.h"

namespace {

// Edits the scale-bar style of the stored nosepiece calibrations. The mode box decides whether the
// settings button opens the record of the selected row or one style that is then copied into every
// nosepiece record and the template. SettingIni holds the data; the list here is a sorted copy,
// rebuilt from the store when single-slot mode is entered and after a single-slot edit. In both
// modes signalScaleSettingsChanged follows an accepted edit, while a cancelled one sends nothing.
void copyStyle(const CalibrateData &from, CalibrateData &to)
{
    to.scaleColor = from.scaleColor;
    to.scaleLineWidth = from.scaleLineWidth;
    to.scaleTextSize = from.scaleTextSize;
    to.scaleFontFamily = from.scaleFontFamily;
    to.scaleDecimalPrecision = from.scaleDecimalPrecision;
}

} // namespace

NosepieceScaleSettingsDialog::NosepieceScaleSettingsDialog(int objectiveCount, const QMap<int, double> &nosepieceData,
                                                           QWidget *parent)
    : QDialog(parent)
    , m_objectiveCount(objectiveCount)
    , m_nosepieceData(nosepieceData)
{
    setObjectName(QStringLiteral("NosepieceScaleSettingsDialog"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    resize(320, 140);
    setWindowTitle(translated("id_nosepiece_scale_settings_title"));
    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(8);
    layout->setContentsMargins(12, 12, 12, 12);
    auto *modeRow = new QHBoxLayout;
    auto *modeLabel = new QLabel(translated("id_apply_mode") + QLatin1Char(':'), this);
    modeLabel->setObjectName(QStringLiteral("applyMode_lab"));
    m_mode = new QComboBox(this);
    m_mode->setObjectName(QStringLiteral("applyMode_comboBox"));
    modeRow->addWidget(modeLabel);
    modeRow->addWidget(m_mode);
    layout->addLayout(modeRow);
    m_slotList = new QListWidget(this);
    m_slotList->setObjectName(QStringLiteral("slotList_widget"));
    layout->addWidget(m_slotList);
    auto *buttonRow = new QHBoxLayout;
    m_settings = new QPushButton(this);
    m_settings->setObjectName(QStringLiteral("settings_btn"));
    m_settings->setMinimumWidth(90);
    // Buttons in a QDialog are auto-default unless told otherwise, and Enter would then press one
    // of them.
    m_settings->setAutoDefault(false);
    auto *ok = new QPushButton(translated("id_ok"), this);
    ok->setObjectName(QStringLiteral("ok_btn"));
    ok->setMinimumWidth(80);
    ok->setAutoDefault(false);
    buttonRow->addWidget(m_settings);
    buttonRow->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    buttonRow->addWidget(ok);
    layout->addLayout(buttonRow);

    // The mode travels as item data and is read back with currentData(), so the order of the
    // entries carries no meaning.
    m_mode->addItem(translated("id_apply_single_nosepiece"), SingleSlot);
    m_mode->addItem(translated("id_apply_all_nosepiece"), AllSlots);
    // Connects the on_<object name>_<signal> slots, so the object names set above are part of the
    // wiring: renaming a widget without its slot cuts the connection. It must run after the
    // children are created and named. Coming after the addItem calls, it also keeps the mode slot
    // from running while the box is being filled.
    QMetaObject::connectSlotsByName(this);
    // The entries were added before the connection existed, so the first button text and list are
    // set up by this direct call.
    on_applyMode_comboBox_currentIndexChanged(m_mode->currentIndex());
}

void NosepieceScaleSettingsDialog::on_applyMode_comboBox_currentIndexChanged(int)
{
    const int mode = m_mode->currentData().toInt();
    m_settings->setText(translated(mode == AllSlots ? "id_global_settings" : "id_settings"));
    m_slotList->setVisible(mode == SingleSlot);
    if (mode == SingleSlot)
        refreshSlotList();
    // Showing or hiding the list changes the space needed, so the dialog is fitted again.
    adjustSize();
}

void NosepieceScaleSettingsDialog::refreshSlotList()
{
    // Row n of the widget stands for m_slotRecords.at(n). Both are emptied and refilled together
    // in one order, and on_settings_btn_clicked() relies on that match.
    m_slotList->clear();
    m_slotRecords.clear();
    for (const CalibrateData &data : SettingIni::instance()->getCalibrations(true)) {
        if (data.isNosepiece)
            m_slotRecords << data;
    }
    // Being stable, the sort leaves records with the same slot and magnification in the order the
    // store gave them.
    std::stable_sort(m_slotRecords.begin(), m_slotRecords.end(), [](const CalibrateData &a, const CalibrateData &b) {
        if (a.nosepieceSlot != b.nosepieceSlot)
            return a.nosepieceSlot < b.nosepieceSlot;
        return a.magnification < b.magnification;
    });
    for (const CalibrateData &data : qAsConst(m_slotRecords)) {
        // Slots are stored from 0 and shown from 1, so slot 0 reads as number 1.
        QString text = translated("id_slot_number").arg(data.nosepieceSlot + 1);
        // The record's own magnification text wins; the value handed to the constructor is the
        // fallback. A slot missing from that map gives 0.0 and so no brackets.
        const double magnification = m_nosepieceData.value(data.nosepieceSlot, 0.0);
        if (!data.magnification.isEmpty())
            text += QStringLiteral(" (") + data.magnification + QLatin1Char(')');
        else if (magnification > 0.0)
            text += QStringLiteral(" (") + objectiveMagnificationText(magnification) + QLatin1Char(')');
        m_slotList->addItem(text);
    }
}

void NosepieceScaleSettingsDialog::on_settings_btn_clicked()
{
    if (m_mode->currentData().toInt() == AllSlots) {
        applyToAllSlots();
        return;
    }
    const int row = m_slotList->currentRow();
    // currentRow() is -1 while nothing is selected, and the click then does nothing.
    if (row < 0 || row >= m_slotRecords.size())
        return;
    const CalibrateData record = m_slotRecords.at(row);
    CalibrationPropertySetDialog dialog(this);
    dialog.loadObjectiveCalibration(record.magnification, record.real);
    dialog.setCalibrateData(record);
    if (dialog.exec() == QDialog::Accepted)
        emit signalScaleSettingsChanged();
    // Nothing is read back from the dialog on this path. The rows are reloaded from the store,
    // also after a cancel.
    refreshSlotList();
}

void NosepieceScaleSettingsDialog::applyToAllSlots()
{
    SettingIni *store = SettingIni::instance();
    CalibrateData stored;
    // The stored template is used twice: it seeds the dialog, and after the edit it is the base
    // that receives the new style.
    const bool hasTemplate = store->getNosepieceScaleTemplate(stored);
    CalibrateData style = stored;
    if (!hasTemplate) {
        // Without a template the style starts from the general drawing properties, each with its
        // own fallback, such as red, line width 1 and text size 13.
        const QMap<int, QVariant> draw = store->getDrawProperties();
        auto value = [&draw](DrawProperty property, const QVariant &fallback) {
            return draw.value(static_cast<int>(property), fallback);
        };
        style.scaleColor = value(DrawProperty::MeasureScaleColor, QColor(Qt::red)).value<QColor>();
        style.scaleLineWidth = value(DrawProperty::MeasureScaleLineWidth, 1).toInt();
        style.scaleTextSize = value(DrawProperty::MeasureScaleTextSize, 13).toInt();
        style.scaleFontFamily = value(DrawProperty::MeasureScaleFontFamily, QStringLiteral("Arial")).toString();
        style.scaleDecimalPrecision = value(DrawProperty::MeasureScaleDecimalPrecision, 2).toInt();
        style.name = QStringLiteral("template");
        // The value 300 serves as length, as pixel count and as fallback for the length text, so
        // the seeded record agrees with itself.
        style.length = 300;
        style.unit = QStringLiteral("pix");
        style.real = 1;
        style.pixel = 300;
        style.scaleCurrentLength = UnitConverter::instance()->scaleLengthText(
            value(DrawProperty::MeasureScaleLength, QStringLiteral("300pix")).toString(), 300, QStringLiteral("300pix"));
    }
    CalibrationPropertySetDialog dialog(this);
    dialog.loadObjectiveCalibration(style.magnification, style.real);
    dialog.setStyleOnly();
    dialog.setCalibrateData(style);
    // Nothing has been written up to here, so a cancel leaves both the calibrations and the
    // template as they were.
    if (dialog.exec() != QDialog::Accepted)
        return;
    const CalibrateData edited = dialog.calibrateData();
    const QList<CalibrateData> objectives = store->getCalibrations(true);
    // updateCalibration() takes the position in this full list, so other records are skipped but
    // still counted. With an ordinary record at 0 and a nosepiece record at 1, the update goes to
    // index 1; filtering the list first would shift the numbers.
    for (int i = 0; i < objectives.size(); ++i) {
        if (!objectives.at(i).isNosepiece)
            continue;
        CalibrateData record = objectives.at(i);
        // Just the five fields in copyStyle() change, so each slot keeps its own magnification,
        // length and other calibration values.
        copyStyle(edited, record);
        store->updateCalibration(record, i);
    }
    CalibrateData templateRecord = edited;
    // An existing template keeps its remaining fields and takes over the style alone. The first
    // time, the whole edited record becomes the template.
    if (hasTemplate) {
        templateRecord = stored;
        copyStyle(edited, templateRecord);
    }
    store->setNosepieceScaleTemplate(templateRecord);
    // Sent once, after the last write, so a directly connected receiver that reads the store finds
    // the new style in every slot.
    emit signalScaleSettingsChanged();
}

#include "moc_NosepieceScaleSettingsDialog.cpp"
