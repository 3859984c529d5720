// The measurement page's calibration side: the calibration box and what it
// announces (a stored calibration, the automatic calibration of the camera's
// zoom state or the default record), adding and deleting calibrations, the
// calibration dialogs, the per-tab state and the objective buttons.
#include "measure/MeasureWidget.h"

#include "calibration/CalibrationPropertySetDialog.h"
#include "calibration/CalibrationWidget.h"
#include "calibration/ComboBox.h"
#include "calibration/SObjectiveButton.h"
#include "calibration/UnitConverter.h"
#include "dialogs/LinePropertySetDialog.h"
#include "foundation/SettingIni.h"
#include "foundation/Theme.h"
#include "measure/MeasureWidgetUi.h"
#include "calibration/CalibratedView.h"
#include "constants/MeasureWidgetTools.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QToolButton>

namespace {

// Both the number of buttons built and the upper limit of those shown, so slot numbers run from 0
// to 6.
constexpr int ObjectiveButtonCount = 7;

const char *const ObjectiveButtonStyle =
    ".QPushButton {   background: qlineargradient(y1: 0, y2: 1, stop: 0 rgba(68, 109, 202, 255), stop: 1 "
    "rgba(143, 163, 240, 255));   border-radius: 4px;} ";

// The default record: 300 pixels shown as 300 "pix".
void fillDefaultCalibration(CalibrateData &record, const QString &scaleLength)
{
    setDefaultCalibration(record);
    record.scaleCurrentLength =
        UnitConverter::instance()->scaleLengthText(scaleLength, 300.0, QStringLiteral("300pix"));
}

} // namespace

// With store set, the record goes into the settings, becomes the last entry of the box and is
// selected, which announces it unless the box is blocked. Without store it is only appended; the
// rebuilding loops use that for records the settings already hold.
void MeasureWidget::addCalibration(const CalibrateData &record, bool store)
{
    // Storing has to come before the selection below: the selection slot looks the record up in
    // the stored list by its index and announces nothing when the index lies past the end.
    if (store)
        SettingIni::instance()->addCalibration(record);
    const QString text = calibrateDisplayText(record);
    // Tested before the entry is appended, while a count of 0 still means that this is the first
    // one. The key then waits for the next announcement of a selected entry.
    if (store && calibrationCount() == 0)
        m_firstAddedKey = text;
    appendCalibrationEntry(text, record.real);
    if (store)
        selectCalibration(calibrationCount() - 1);
}

void MeasureWidget::initCalibrateComboBox()
{
    // Clearing and refilling would otherwise announce passing selections, each with a stored index
    // written along the way.
    const bool blocked = blockCalibrationBox(true);
    clearCalibrationEntries();
    for (const CalibrateData &record : SettingIni::instance()->getCalibrations(false))
        addCalibration(record, false);
    // Filling a box can select its first entry by itself. Going back to no selection while still
    // blocked makes the restored index a real change, so that it is announced even when it is 0.
    selectCalibration(-1);
    blockCalibrationBox(blocked);
    // An index left unset reads as 0 and so selects the first entry.
    QVariant index;
    SettingIni::instance()->getCalibrateProperty(CalibrateProperty::Index, index);
    selectCalibration(index.toInt());
}

void MeasureWidget::onCalibrateDataPropertyChanged()
{
    // Taken before the entries are cleared, as clearing loses the selection. The position is kept,
    // not the name.
    int index = calibrationIndex();
    const bool blocked = blockCalibrationBox(true);
    clearCalibrationEntries();
    for (const CalibrateData &record : SettingIni::instance()->getCalibrations(false))
        addCalibration(record, false);
    // After a deletion the old position may lie past the end: with index 4 of 5 entries and one
    // removed, 4 remain and index 3 is used. An empty list gives -1 here and 0 below.
    if (index >= calibrationCount())
        index = calibrationCount() - 1;
    if (index < 0)
        index = 0;
    selectCalibration(index);
    // Called directly because the box is blocked, and because a record can have changed under an
    // unchanged text, which gives no text signal. The slot ignores its argument and reads the
    // current entry itself.
    on_calibrate_comboBox_currentTextChanged(calibrationText(index));
    blockCalibrationBox(blocked);
}

void MeasureWidget::on_calibrate_comboBox_currentTextChanged(const QString &)
{
    SettingIni *settings = SettingIni::instance();
    const QMap<int, QVariant> draw = settings->getDrawProperties();
    const QString current = currentCalibrationText();
    if (!current.isEmpty()) {
        // After a deletion the pending key names the removed entry, so the receiver gets the old
        // name together with the record that now takes its place. Otherwise the key is the current
        // text.
        const QString key = m_pendingKey.isEmpty() ? current : m_pendingKey;
        const QString firstAdded = m_firstAddedKey;
        // Both keys serve one announcement. They are cleared before the signal goes out, so that a
        // run of this slot started by the receiver doesn't use them again.
        m_pendingKey.clear();
        m_firstAddedKey.clear();
        const QList<CalibrateData> stored = settings->getCalibrations(false);
        const int index = calibrationIndex();
        // Box entries and stored records are matched by position alone. An index without a stored
        // record ends here, with nothing announced and the stored index untouched.
        if (index < 0 || index >= stored.size())
            return;
        // The receiver reads the first-added key from the sender during
        // this one emission.
        if (!firstAdded.isEmpty())
            setProperty("firstAddedCalibrateKey", firstAdded);
        emit signalCalibrateData(key, stored.at(index));
        // An invalid QVariant removes the dynamic property again.
        if (!firstAdded.isEmpty())
            setProperty("firstAddedCalibrateKey", QVariant());
        settings->setCalibrateProperty(CalibrateProperty::Index, index);
        return;
    }

    // No entry is selected from here on. The record takes its scale style from the drawing
    // settings, then its calibration from the objective data or the default.
    CalibrateData record;
    const QVariant color = draw.value(static_cast<int>(DrawProperty::MeasureScaleColor));
    record.scaleColor = color.canConvert<QColor>() ? color.value<QColor>() : QColor();
    record.scaleLineWidth = draw.value(static_cast<int>(DrawProperty::MeasureScaleLineWidth)).toInt();
    record.scaleTextSize = draw.value(static_cast<int>(DrawProperty::MeasureScaleTextSize)).toInt();
    record.scaleFontFamily = draw.value(static_cast<int>(DrawProperty::MeasureScaleFontFamily)).toString();
    record.scaleDecimalPrecision = draw.value(static_cast<int>(DrawProperty::MeasureScaleDecimalPrecision), 2).toInt();
    const QString scaleLength = draw.value(static_cast<int>(DrawProperty::MeasureScaleLength)).toString();
    if (!m_nosepiece.magnifications.isEmpty()) {
        // A live view under an objective calibration keeps it.
        const CalibratedView *view = UnitConverter::instance()->currentView();
        if (view && view->isVideoMode() && view->calibration().isNosepiece)
            return;
    }
    // Without a known image width the automatic calibration has no scale:
    // the default record stands in for it.
    if (!m_nosepiece.magnifications.isEmpty() && m_nosepiece.pixelValue > 0) {
        // Has to run before the scale text is chosen, since that choice is given the filled
        // record.
        makeNosepieceCalibration(m_nosepiece, record);
        record.scaleCurrentLength =
            UnitConverter::instance()->chooseScaleText(scaleLength, record, QStringLiteral("3mm"), 0.0);
    } else {
        fillDefaultCalibration(record, scaleLength);
    }
    const QString key = m_pendingKey;
    m_pendingKey.clear();
    emit signalCalibrateData(key, record);
}

void MeasureWidget::setNosepieceInfo(const NosepieceInfo &info)
{
    // Kept in every case, but announced at once only while no stored calibration is selected; a
    // selected one stays in force.
    m_nosepiece = info;
    if (currentCalibrationText().isEmpty())
        on_calibrate_comboBox_currentTextChanged(QString());
}

void MeasureWidget::updateNosepieceCalibration(const NosepieceInfo &info) { setNosepieceInfo(info); }

void MeasureWidget::slotCalibrateDel(int index)
{
    // Removal asks through the box's own dialogs.
    ensureForm();
    ComboBox *box = ui->calibrate_comboBox;
    // -1 stands for the current entry. The name must be read before the removal, while the entry
    // still exists.
    const int i = index == -1 ? box->currentIndex() : index;
    if (i >= 0 && i < box->count())
        m_pendingKey = box->itemText(i);
    const int before = box->count();
    box->confirmRemoveEntry(index);
    // The count tells whether the entry was really removed. If it was not, the pending key is
    // dropped, or the next announcement would carry the name of an entry that is still there.
    if (box->count() != before)
        on_calibrate_comboBox_currentTextChanged(box->currentText());
    else
        m_pendingKey.clear();
}

void MeasureWidget::removeCalibrateData(const QString &key) { SettingIni::instance()->removeCalibration(key); }

void MeasureWidget::openCalibrationDialog(double pixelLength, DrawType drawType)
{
    CalibrationWidget dialog(pixelLength, SettingIni::instance()->getCalibrations(false), this);
    dialog.setMagnification(m_magnificationText);
    dialog.applyZoomMagnification(m_cameraInfo);
    dialog.setResolution(m_resolutionText);
    dialog.setDrawType(drawType);
    if (dialog.exec() == QDialog::Accepted) {
        const CalibrateData record = dialog.calibrateData();
        addCalibration(record, true);
        for (int unit = 0; unit < int(std::size(UnitTextIds)); ++unit) {
            // unitName counts from 1 and the unit box from 0, so box index 0 is compared with
            // unitName(1). A unit that matches none leaves the selection as it is.
            if (UnitConverter::instance()->unitName(unit + 1) == record.unit) {
                selectUnit(unit);
                break;
            }
        }
    }
    // Reached after a cancelled dialog too: either way the page returns to the select tool.
    if (ui)
        ui->clear_btn->setChecked(true);
    emit signalSetDrawMode(DrawSelect);
}

void MeasureWidget::on_calibrationPropertySet_btn_clicked()
{
    // The dialog is connected to the box itself, which exists only with the form.
    ensureForm();
    CalibrationPropertySetDialog dialog(this);
    dialog.loadCalibrations(m_nosepiece);
    connect(&dialog, &CalibrationPropertySetDialog::signalCalibrationDel, this, &MeasureWidget::slotCalibrateDel);
    connect(&dialog, &CalibrationPropertySetDialog::signalDrawChange, this, &MeasureWidget::signalDrawChange);
    connect(ui->calibrate_comboBox, &ComboBox::itemRemoved, &dialog, &CalibrationPropertySetDialog::onRecvRemovedItem);
    if (dialog.exec() != QDialog::Accepted)
        return;
    emit signalMeasureScaleChange(storedDrawProperties(), dialog.calibrateData());
    ui->calibrate_comboBox->setCurrentIndex(dialog.currentIndex());
}

// The calibration line's colour and width (no style).
void MeasureWidget::on_calibrationSetBtn_btn_clicked()
{
    LinePropertySetDialog dialog(nullptr);
    const QMap<int, QVariant> draw = SettingIni::instance()->getDrawProperties();
    const QVariant color = draw.value(static_cast<int>(DrawProperty::CalibrationLineColor));
    dialog.setColor(color.canConvert<QColor>() ? color.value<QColor>() : QColor());
    // The stored width counts from 1, the list from 0: width 3 selects row 2, and an unset width
    // gives -1.
    dialog.setWidthIndex(draw.value(static_cast<int>(DrawProperty::CalibrationLineWidth)).toInt() - 1);
    dialog.setStyleVisible(false);
    // An import inside the dialog rebuilds the box right away, whether or not the dialog is
    // accepted afterwards.
    connect(&dialog, &LinePropertySetDialog::signalImportCal, this, &MeasureWidget::initCalibrateComboBox);
    dialog.updateColorButtons();
    if (dialog.exec() != QDialog::Accepted)
        return;
    SettingIni::instance()->setDrawProperty(DrawProperty::CalibrationLineColor, dialog.color());
    SettingIni::instance()->setDrawProperty(DrawProperty::CalibrationLineWidth, dialog.widthValue());
    emit signalDrawChange(storedDrawProperties());
}

MeasureTabState MeasureWidget::measureTabState() const
{
    // A copy of the state last set, with only the unit index read afresh; the scale switches come
    // from scaleDisplayState.
    MeasureTabState state = m_tabState;
    state.unitIndex = unitIndex();
    return state;
}

void MeasureWidget::setMeasureTabState(const MeasureTabState &state)
{
    m_tabState = state;
    // The unit is found by its key, not by the state's index; an unknown key falls back to 0.
    int unit = 0;
    for (int i = 0; i < int(std::size(UnitTextIds)); ++i) {
        if (UnitConverter::instance()->unitName(i + 1) == state.unitKey) {
            unit = i;
            break;
        }
    }
    // Restoring a tab must not announce its calibration as a new choice.
    const bool blocked = blockCalibrationBox(true);
    if (ui) {
        const QSignalBlocker block(ui->unit_comboBox);
        ui->unit_comboBox->setCurrentIndex(ui->unit_comboBox->count() > 0 ? unit : -1);
        // The check boxes need no blocker for their page slots: those listen to clicked, which
        // setChecked doesn't emit. For the same reason the magnification box is enabled or
        // disabled here by hand.
        ui->showMagnification_checkBox->setChecked(state.magnificationShown);
        ui->showMagnification_checkBox->setEnabled(state.scaleShown);
        ui->showScale_checkBox->setChecked(state.scaleShown);
    } else {
        m_unitIndex = unit;
        m_magnificationShown = state.magnificationShown;
        m_scaleShown = state.scaleShown;
    }
    selectCalibrationText(calibrateDisplayText(state.calibration));
    blockCalibrationBox(blocked);
}

void MeasureWidget::reloadCalibrations(const MeasureTabState &state)
{
    if (state.calibration.isNosepiece)
        return;
    const QString text = calibrateDisplayText(state.calibration);
    if (text.contains(QStringLiteral("default")))
        return;
    // Records count as the same when their display texts match, so a calibration already listed is
    // not stored twice.
    for (const CalibrateData &record : SettingIni::instance()->getCalibrations(false)) {
        if (calibrateDisplayText(record) == text)
            return;
    }
    // The tab already has this calibration, so it is stored and selected without an announcement.
    const bool blocked = blockCalibrationBox(true);
    addCalibration(state.calibration, true);
    blockCalibrationBox(blocked);
}

QPair<bool, bool> MeasureWidget::scaleDisplayState() const
{
    if (!ui)
        return {m_scaleShown, m_magnificationShown};
    return {ui->showScale_checkBox->isChecked(), ui->showMagnification_checkBox->isChecked()};
}

void MeasureWidget::initObjectiveButtons()
{
    // The inner widget stays shown, which leaves the visibility of the whole group to the panel
    // alone.
    ui->nosepiece_panel->hide();
    ui->nosepiece_widget->show();
    connect(ui->nosepieceSetting_tBtn, &QToolButton::clicked, this, &MeasureWidget::signalNosepieceSettingsClicked);
    m_objectiveGroup = new QButtonGroup(this);
    m_objectiveGroup->setExclusive(true);
    for (int i = 0; i < ObjectiveButtonCount; ++i) {
        auto *b = new SObjectiveButton(ui->nosepiece_widget);
        b->setObjectName(QStringLiteral("objective_btn%1").arg(i));
        b->setFixedSize(36, 42);
        b->setSlotIndex(i);
        b->setCheckable(true);
        b->setStyleSheet(QLatin1String(ObjectiveButtonStyle));
        b->setIcon(QIcon(ThemeIconPath + QStringLiteral("objective.png")));
        b->setIconSize(QSize(30, 30));
        b->setFocusPolicy(Qt::NoFocus);
        b->hide();
        // The button's id is its slot number, which idClicked passes on. Since idClicked follows
        // user clicks only, checking buttons from code sends nothing back.
        m_objectiveGroup->addButton(b, i);
        ui->nosepieceButtons_layout->insertWidget(i, b);
        m_objectiveButtons << b;
    }
    connect(m_objectiveGroup, &QButtonGroup::idClicked, this, &MeasureWidget::onNosepieceButtonClicked);
}

void MeasureWidget::onNosepieceUiChanged(int count, QMap<int, qreal> data, int currentIndex, bool selectable,
                                         bool visible)
{
    if (!ui) {
        // Kept for the form: the panel's visibility and the last buttons.
        m_nosepiecePanelVisible = visible;
        // A call that hides the panel changes only the visibility; the last button state stays for
        // the form.
        if (visible) {
            m_nosepieceUi = {count, data, currentIndex, selectable};
            m_nosepieceUiPending = true;
        }
        return;
    }
    ui->nosepiece_panel->setVisible(visible);
    if (!visible)
        return;
    // A count of 9 shows 7 buttons, a negative one shows none.
    const int shown = qBound(0, count, ObjectiveButtonCount);
    // An exclusive group doesn't let its checked button be unchecked, so with a current index of
    // -1 the old button would stay checked.
    m_objectiveGroup->setExclusive(false);
    for (int i = 0; i < ObjectiveButtonCount; ++i) {
        SObjectiveButton *b = m_objectiveButtons.at(i);
        b->setVisible(i < shown);
        b->setChecked(i == currentIndex);
        // Buttons that can't be chosen let mouse events through but keep their normal look, unlike
        // disabled ones.
        b->setAttribute(Qt::WA_TransparentForMouseEvents, !selectable);
        if (i < shown) {
            const ObjectiveStyle style = objectiveStyle(data.value(i, 0.0));
            b->setObjective(style.magnification, style.label, style.color);
        }
    }
    m_objectiveGroup->setExclusive(true);
}

void MeasureWidget::onNosepieceButtonClicked(int index) { emit signalNosepieceSlotClicked(index); }
