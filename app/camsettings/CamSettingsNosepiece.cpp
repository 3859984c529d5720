// CamSettings: the nosepiece section. The panel owns the nosepiece settings
// dialog; a slot the nosepiece reports becomes the checked objective, the
// current calibration, that objective's parameter scheme and a focus move
// by the objective's offset. A calibration drawn for a slot is stored with
// its focus position and offset, and a scheme is stored for the objective.
#include "camsettings/CamSettings.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QPushButton>
#include <QSlider>
#include <QtDebug>

#include "calibration/CalibrationWidget.h"
#include "calibration/SObjectiveButton.h"
#include "calibration/TurntableProtocol.h"
#include "calibration/objectiveTurretSettingsDialog.h"
#include "camsettings/CamSettingsForm.h"
#include "camsettings/SchemesSection.h"
#include "camsettings/CameraScheme.h"
#include "foundation/SettingIni.h"
#include "foundation/ShellText.h"

using ShellText::translated;

namespace {

// Slots count from 0 in the code and from 1 in the text, so slot 0 is shown as number 1.
QString slotText(int slot) { return translated("id_slot_number").arg(slot + 1); }

// Compares the whole text, case included, and gives the first match or -1.
int findItemText(const QComboBox *box, const QString &text)
{
    for (int i = 0; i < box->count(); ++i)
        if (box->itemText(i) == text)
            return i;
    return -1;
}

} // namespace

// Uses the member pointer directly, so the dialog must exist before this is called. The
// connections are added to the caller's list.
void CamSettings::connectNosepieceDialog(QList<QMetaObject::Connection> &c)
{
    objectiveTurretSettingsDialog *turret = m_nosepieceSettingsDialog.get();
    c << connect(turret, &objectiveTurretSettingsDialog::signalNosepieceCountChange, this,
                 &CamSettings::onNosepieceCountChanged);
    c << connect(turret, &objectiveTurretSettingsDialog::signalSetDrawMode, this, &CamSettings::signalSetDrawMode);
    c << connect(turret, &objectiveTurretSettingsDialog::signalCalibrateData, this,
                 &CamSettings::signalCalibrateData);
    c << connect(turret, &objectiveTurretSettingsDialog::signalNosepieceSlotChange, this,
                 &CamSettings::onNosepieceSlotChange);
    c << connect(turret, &objectiveTurretSettingsDialog::signalNosepieceDeviceType, this,
                 &CamSettings::onNosepieceDeviceType);
    c << connect(turret, &objectiveTurretSettingsDialog::signalCurIsNosepiece, this, &CamSettings::onCurIsNosepiece);
    // The last two connections run the other way, from the panel to the dialog: a request to turn
    // to a slot, and the news that a slot has been calibrated.
    c << connect(this, &CamSettings::signalSendCurNosepieceIndex, turret,
                 &objectiveTurretSettingsDialog::onRotPanelButtonClicked);
    c << connect(this, &CamSettings::signalCurCalibra, turret, &objectiveTurretSettingsDialog::onCurCalibra);
}

void CamSettings::applyNosepieceRecord(const CameraInfo &info)
{
    if (info.nosepieceSupported) {
        SettingIni *store = SettingIni::instance();
        QVariant count, data;
        store->getNosepieceProperty(NosepieceProperty::NosepieceCount, count);
        store->getNosepieceProperty(NosepieceProperty::NosepieceData, data);
        // A missing, unreadable or non-positive stored count becomes 4.
        m_nosepieceCount = count.toInt() > 0 ? count.toInt() : 4;
        m_nosepieceData = data.value<QMap<int, qreal>>();
        rebuildObjectiveButtons(m_nosepieceCount, m_nosepieceData);
        // An exclusive group keeps one button checked: lifted for the reset.
        m_objectiveGroup->setExclusive(false);
        if (!m_objectiveButtons.isEmpty())
            m_objectiveButtons.first()->setChecked(false);
        m_objectiveGroup->setExclusive(true);
    }
    // Sent whether or not the camera supports a nosepiece, and only after the rebuild, so that
    // receivers get the new count and magnifications.
    emitNosepieceUiState();
    const QVariant option = SettingIni::instance()->getDisplayOptionProperties().value(
        int(DisplayOptionProperty::EnableOptionNosepiece), false);
    if (option.toBool())
        nosepieceSettingsDialog()->autoConnect();
}

void CamSettings::emitNosepieceUiState()
{
    Q_EMIT signalNosepieceUiChanged(m_nosepieceCount, m_nosepieceData, m_nosepieceSlot, m_nosepieceSelectable,
                                    m_nosepieceVisible);
}

void CamSettings::openNosepieceSettings() { on_nosepieceSetting_tBtn_clicked(); }

void CamSettings::on_nosepieceSetting_tBtn_clicked()
{
    objectiveTurretSettingsDialog *dialog = nosepieceSettingsDialog();
    dialog->loadNosepieceData();
    dialog->markRecalibration();
    dialog->rotateToSlot(m_nosepieceSlot);
    dialog->exec();
    // exec returns when the dialog closes. By then its signals may have changed the count or the
    // slot, so the state is sent again.
    emitNosepieceUiState();
}

void CamSettings::selectNosepieceSlot(int index) { onObjectiveButtonClicked(index); }

// Only asks for the turn. The slot is recorded and its button checked when the dialog reports the
// change to onNosepieceSlotChange.
void CamSettings::onObjectiveButtonClicked(int index)
{
    nosepieceSettingsDialog(); // it turns the nosepiece
    Q_EMIT signalSendCurNosepieceIndex(index);
}

void CamSettings::onNosepieceDeviceType(int type)
{
    m_nosepieceSelectable = type != objectiveTurretSettingsDialog::Manual;
    // For a manual nosepiece the buttons ignore the mouse but are not disabled, so they can still
    // show the slot that is reported.
    for (SObjectiveButton *button : objectiveButtons())
        button->setAttribute(Qt::WA_TransparentForMouseEvents, !m_nosepieceSelectable);
    emitNosepieceUiState();
}

void CamSettings::onCurIsNosepiece(bool isNosepiece)
{
    qDebug() << "onCurIsNosepiece = " << isNosepiece;
    m_curIsNosepiece = isNosepiece;
    // While a nosepiece is connected the schemes follow the objective.
    w("presetConfig_comboBox")->setEnabled(!isNosepiece);
}

void CamSettings::onNosepieceSlotChange(int index)
{
    // A repeated report of the same slot ends here, so the scheme is not applied again over later
    // changes.
    if (index == m_nosepieceSlot)
        return;
    m_nosepieceSlot = index;
    const QList<SObjectiveButton *> buttons = objectiveButtons();
    // An index without a button, such as -1, checks nothing but is still recorded and sent on.
    if (index >= 0 && index <= 6 && index < buttons.size())
        buttons.at(index)->setChecked(true);
    update();
    emitNosepieceUiState();

    // The list must outlive the search, because the calibration pointer refers to an element of it
    // until the end of the method.
    const QList<CalibrateData> calibrations = SettingIni::instance()->getCalibrations(true);
    const CalibrateData *calibration = nullptr;
    for (const CalibrateData &c : calibrations)
        if (c.nosepieceSlot == index) {
            calibration = &c;
            break;
        }
    // Without a calibration for the slot, the scheme and the focus stay as they are.
    if (!calibration)
        return;

    // The same form as the list entry made in slotaddNosepieceCalibration, such as the slot text
    // followed by _10X. The two must agree or the scheme is not found.
    const QString name = calibration->name + QLatin1Char('_') + calibration->magnification;
    auto *schemes = ui->get<QComboBox>("presetConfig_comboBox");
    const int item = findItemText(schemes, name);
    if (item >= 0) {
        schemes->setCurrentIndex(item);
        // setCurrentIndex does not emit activated, so the scheme is applied by a direct call.
        on_presetConfig_comboBox_activated(name);
    } else {
        // An objective without a scheme only gets a list entry, and nothing is applied. The
        // blocker keeps adding and selecting it from notifying others.
        const QSignalBlocker block(schemes);
        schemes->addItem(name);
        schemes->setItemData(schemes->count() - 1, name, Qt::ToolTipRole);
        schemes->setCurrentIndex(schemes->count() - 1);
    }

    // A calibration made without a focus camera (af -1) has no offset:
    // the focus stays where it is.
    if (calibration->af >= 0) {
        auto *focus = ui->get<QSlider>("focusValue_horizontalSlider");
        // Takes back the offset applied last and adds the new one, so offsets do not pile up. From
        // focus 500 with offset 20, an objective with offset 50 gives 530, and going back gives
        // 500, as long as the slider's range allows it.
        focus->setValue(focus->value() - m_nosepieceFocusDelta + calibration->delta);
        m_nosepieceFocusDelta = calibration->delta;
    }
    Q_EMIT signalCalibrateData(QString(), *calibration);
}

void CamSettings::slotaddNosepieceCalibration(double value, int drawType)
{
    SettingIni *store = SettingIni::instance();
    QList<CalibrateData> list = store->getCalibrations(true);
    const int slot = nosepieceSettingsDialog()->currentSlot();
    // A slot without a button or a known magnification gets 0, which reads as 0X below.
    const qreal magnification = slot >= 0 && slot < objectiveButtons().size() ? m_nosepieceData.value(slot, 0.0) : 0.0;
    // The g format drops trailing zeros: 10.0 becomes 10X and 2.5 becomes 2.5X.
    const QString magnificationText = QString::number(magnification, 'g', 6) + QLatin1Char('X');

    CalibrationWidget dialog(value, list);
    dialog.setDrawType(drawType);
    dialog.setResolution(ui->get<QComboBox>("previewRes_comboBox")->currentText());
    dialog.setNameText(slotText(slot), false);
    dialog.setMagnificationText(magnificationText, false);
    if (dialog.exec() == QDialog::Accepted) {
        CalibrateData record = dialog.calibrateData();
        CalibrateData style;
        // A stored scale template replaces the scale's look from the dialog; without one the
        // dialog's own values stay.
        if (store->getNosepieceScaleTemplate(style)) {
            record.scaleColor = style.scaleColor;
            record.scaleLineWidth = style.scaleLineWidth;
            record.scaleTextSize = style.scaleTextSize;
            record.scaleFontFamily = style.scaleFontFamily;
            record.scaleDecimalPrecision = style.scaleDecimalPrecision;
        }
        record.nosepieceSlot = slot;
        // -1 marks a missing focus position. It is replaced only if there is a camera that
        // supports the focus value.
        record.af = -1;
        if (m_camera) {
            const CameraInfo info = m_camera->getCameraInfo();
            if (info.focus.value.supported)
                record.af = info.focus.value.value;
        }

        // Offsets are measured from the first calibration (the reference);
        // a missing focus position (-1) takes part in no offset at all.
        record.delta = 0;
        // With no calibration yet, the new record becomes the first, and so the reference, with
        // offset 0.
        if (!list.isEmpty()) {
            CalibrateData &reference = list.first();
            if (reference.nosepieceSlot == slot) {
                if (reference.af >= 0 && record.af >= 0) {
                    // The reference itself is being redone, so the others are moved to its new
                    // position. If it goes from 500 to 480, the shift is 20, and an objective at
                    // 530 changes from offset 30 to 50, which is 530 - 480.
                    const int shift = reference.af - record.af;
                    // Starts at 1 because entry 0 is the reference. The index is also the entry's
                    // place in the store, so the list must keep the store's order.
                    for (int i = 1; i < list.size(); ++i) {
                        if (list.at(i).af < 0)
                            continue;
                        list[i].delta += shift;
                        store->updateCalibration(list.at(i), i);
                    }
                }
            } else if (reference.af >= 0 && record.af >= 0) {
                // Offset from the reference: 530 against 500 gives 30.
                record.delta = record.af - reference.af;
            }
        }
        record.isNosepiece = true;

        // A slot keeps one calibration: an existing one is overwritten in its place, and only a
        // slot without one adds an entry. Overwriting in place also keeps the reference first.
        int previousIndex = -1;
        for (int i = 0; i < list.size(); ++i)
            if (list.at(i).nosepieceSlot == slot) {
                previousIndex = i;
                break;
            }
        // The list still has the old magnification here. It is needed to find the scheme entry to
        // replace when a slot changes, say, from 10X to 20X.
        const QString previousName =
            previousIndex >= 0 ? slotText(slot) + QLatin1Char('_') + list.at(previousIndex).magnification : QString();
        const bool stored =
            previousIndex >= 0 ? store->updateCalibration(record, previousIndex) : store->addCalibration(record);
        if (stored) {
            Q_EMIT signalCurCalibra(slot, true);
            // Only the slot now in use changes the current calibration; another slot's is picked
            // up when the nosepiece turns to it.
            if (slot == m_nosepieceSlot)
                Q_EMIT signalCalibrateData(QString(), record);
        } else {
            qWarning() << "Nosepiece calibration of slot" << slot << "was not stored";
        }

        const QString name = slotText(slot) + QLatin1Char('_') + record.magnification;
        auto *schemes = ui->get<QComboBox>("presetConfig_comboBox");
        {
            // Removing, adding and selecting entries can each change the current index. Blocked,
            // these edits do not run the list's handlers.
            const QSignalBlocker block(schemes);
            const int item = findItemText(schemes, name);
            if (item >= 0) {
                schemes->setItemText(item, name);
            } else {
                const int old = previousName.isEmpty() ? -1 : findItemText(schemes, previousName);
                // The entry at index 0 is never removed here.
                if (old > 0)
                    schemes->removeItem(old);
                schemes->addItem(name);
                schemes->setItemData(schemes->count() - 1, name, Qt::ToolTipRole);
            }
            // Looked up again because a removal shifts the entries behind it.
            schemes->setCurrentIndex(findItemText(schemes, name));
        }
        w("basicSettingsSave_btn")->setEnabled(true);
        if (m_camera) {
            // The scheme is a snapshot of the camera's present settings, marked with the slot so
            // that it belongs to this objective.
            QJsonObject scheme = schemeFromCameraInfo(m_camera->getCameraInfo());
            setNosepieceSchemeKeys(scheme, true, slot);
            // Not kept (the user is told): the list shows what the store holds.
            if (!m_schemes->storeAsCurrent(name, scheme))
                refreshSchemeList();
        }
    }
    // Reached after a cancelled calibration as well as an accepted one, so the settings dialog is
    // shown in both cases.
    Q_EMIT signalSetDrawMode(DrawType(3));
    nosepieceSettingsDialog()->exec();
}
