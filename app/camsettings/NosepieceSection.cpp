// The nosepiece section: a slot the nosepiece reports becomes the checked
// objective, the current calibration, that objective's parameter scheme and
// a focus move by the objective's offset. A calibration drawn for a slot is
// stored with its focus position and offset, and a scheme is stored for the
// objective.
#include "camsettings/NosepieceSection.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QPushButton>
#include <QSlider>
#include <QtDebug>

#include "calibration/CalibrationWidget.h"
#include "calibration/SObjectiveButton.h"
#include "calibration/TurntableProtocol.h"
#include "calibration/objectiveTurretSettingsDialog.h"
#include "camera/BaseCamera.h"
#include "camera/CameraInfo.h"
#include "camsettings/CamSettingsForm.h"
#include "camsettings/CameraScheme.h"
#include "camsettings/SchemesSection.h"
#include "foundation/SettingIni.h"
#include "foundation/ShellText.h"
#include "foundation/Theme.h"

using ShellText::translated;

namespace {

// Slots count from 0 inside the code and from 1 in the texts the user sees, so slot 0 reads as
// number 1.
QString slotText(int slot) { return translated("id_slot_number").arg(slot + 1); }

// Exact, case-sensitive match on the displayed text. The first match wins, and -1 means the text
// is not in the list.
int findItemText(const QComboBox *box, const QString &text)
{
    for (int i = 0; i < box->count(); ++i)
        if (box->itemText(i) == text)
            return i;
    return -1;
}

} // namespace

// wiring is kept as a reference to the panel's own list, so connections added when the dialog is
// built later land in that same list.
NosepieceSection::NosepieceSection(QWidget *panel, CamSettingsForm *form, const PanelState &state,
                                   SchemesSection *schemes, QList<QMetaObject::Connection> &wiring)
    : QObject(panel)
    , m_view(panel)
    , m_form(form)
    , m_state(state)
    , m_schemes(schemes)
    , m_wiring(wiring)
{
    setObjectName(QStringLiteral("nosepieceSection"));
    m_group = new QButtonGroup(this);
    m_group->setExclusive(true);
    // idClicked comes from user clicks only. The setChecked() call in onSlotChange does not raise
    // it, so showing a reported slot never asks the nosepiece to turn again.
    connect(m_group, &QButtonGroup::idClicked, this, &NosepieceSection::objectiveButtonClicked);
}

// Collects the objective buttons found inside scope. Each call appends to m_buttons, and the other
// methods use a button's position there as its slot, so buttons have to arrive in slot order and
// once each.
void NosepieceSection::setupButtons(QWidget *scope)
{
    const Ctl ids[] = {Ctl::objectiveBtn1, Ctl::objectiveBtn2, Ctl::objectiveBtn3,
                               Ctl::objectiveBtn4, Ctl::objectiveBtn5, Ctl::objectiveBtn6,
                               Ctl::objectiveBtn7};
    for (int i = 0; i < 7; ++i) {
        auto *button = qobject_cast<SObjectiveButton *>(m_form->scoped(ids[i], scope));
        if (!button)
            continue;
        m_buttons << button;
        button->setFixedSize(36, 42);
        button->setSlotIndex(i);
        button->setCheckable(true);
        button->setStyleSheet(QStringLiteral(
            ".QPushButton {   background: qlineargradient(y1: 0, y2: 1, stop: 0 rgba(68, 109, 202, 255), stop: 1 "
            "rgba(143, 163, 240, 255));   border-radius: 4px;} "));
        button->setIcon(CamSettingsForm::icon(ThemeIconPath + QStringLiteral("objective.png")));
        button->setIconSize(QSize(30, 30));
        button->setFocusPolicy(Qt::NoFocus);
        // Shows the nosepiece; takes clicks only once a motorised one is reported.
        button->setAttribute(Qt::WA_TransparentForMouseEvents, true);
        // The group id is the slot index, which is what objectiveButtonClicked carries.
        m_group->addButton(button, i);
    }
}

// Shows the first count buttons and hides the rest. A count above the number of buttons is cut to
// the buttons there are, and a slot missing from the map gets magnification 0.
void NosepieceSection::rebuildButtons(int count, const QMap<int, qreal> &magnifications)
{
    // Has to come first: until the section is built, m_buttons may still be empty and there would
    // be nothing to show.
    m_form->buildSection(Ctl::nosepiece_widget);
    hideButtons();
    for (int i = 0; i < count && i < m_buttons.size(); ++i) {
        SObjectiveButton *button = m_buttons.at(i);
        button->show();
        const double m = magnifications.value(i, 0.0);
        const ObjectiveStyle style = objectiveStyle(m);
        button->setObjective(m, style.label, style.color);
    }
}

void NosepieceSection::hideButtons(QWidget *scope)
{
    for (SObjectiveButton *button : qAsConst(m_buttons))
        if (!scope || CamSettingsForm::inScope(button, scope))
            button->hide();
}

QList<SObjectiveButton *> NosepieceSection::buttons() const
{
    m_form->buildSection(Ctl::nosepiece_widget);
    return m_buttons;
}

// Defaulted here rather than in the header because unique_ptr needs the complete dialog type to
// delete it.
NosepieceSection::~NosepieceSection() = default;

// With a camera open and its wiring in place, a newly built dialog joins that wiring at once. With
// an empty wiring list it stays unconnected until connectDialog() is called.
objectiveTurretSettingsDialog *NosepieceSection::settingsDialog()
{
    if (!m_dialog) {
        m_dialog = std::make_unique<objectiveTurretSettingsDialog>();
        if (m_state.camera && !m_wiring.isEmpty())
            connectDialog(m_wiring);
    }
    return m_dialog.get();
}

void NosepieceSection::retranslateTexts()
{
    if (m_dialog)
        m_dialog->retranslateTexts();
}

// Needs m_dialog to exist already. Most connections bring the dialog's reports in; the last two
// carry this section's signals back to it. All handles go into c, so its holder can drop them
// together with the others.
void NosepieceSection::connectDialog(QList<QMetaObject::Connection> &c)
{
    objectiveTurretSettingsDialog *turret = m_dialog.get();
    using Dialog = objectiveTurretSettingsDialog;
    c << connect(turret, &Dialog::signalNosepieceCountChange, this, &NosepieceSection::onCountChanged);
    c << connect(turret, &Dialog::signalSetDrawMode, this, &NosepieceSection::signalSetDrawMode);
    c << connect(turret, &Dialog::signalCalibrateData, this, &NosepieceSection::signalCalibrateData);
    c << connect(turret, &Dialog::signalNosepieceSlotChange, this, &NosepieceSection::onSlotChange);
    c << connect(turret, &Dialog::signalNosepieceDeviceType, this,
                 [this](Dialog::DeviceType type) { onDeviceType(type); });
    c << connect(turret, &Dialog::signalCurIsNosepiece, this, &NosepieceSection::onCurIsNosepiece);
    c << connect(this, &NosepieceSection::signalSendCurNosepieceIndex, turret, &Dialog::onRotPanelButtonClicked);
    c << connect(this, &NosepieceSection::signalCurCalibra, turret, &Dialog::onCurCalibra);
}

// Restores the stored count and magnifications when the camera supports a nosepiece. The state
// signal and the automatic connection follow in either case.
void NosepieceSection::applyRecord(const CameraInfo &info)
{
    if (info.nosepieceSupported) {
        SettingIni *store = SettingIni::instance();
        QVariant count, data;
        store->getNosepieceProperty(NosepieceProperty::NosepieceCount, count);
        store->getNosepieceProperty(NosepieceProperty::NosepieceData, data);
        // A missing, zero or negative count becomes 4; a stored 6 stays 6.
        m_count = count.toInt() > 0 ? count.toInt() : 4;
        m_magnifications = data.value<QMap<int, qreal>>();
        rebuildButtons(m_count, m_magnifications);
        // An exclusive group keeps one button checked: lifted for the reset.
        m_group->setExclusive(false);
        if (!m_buttons.isEmpty())
            m_buttons.first()->setChecked(false);
        m_group->setExclusive(true);
    }
    emitUiState();
    const QVariant option = SettingIni::instance()->getDisplayOptionProperties().value(
        int(DisplayOptionProperty::EnableOptionNosepiece), false);
    // The dialog drives the nosepiece, so it is built here even if the user never opens it, but
    // only when the option is on.
    if (option.toBool())
        settingsDialog()->autoConnect();
}

// Sends the whole state each time, so a receiver needs no earlier signal to make sense of this
// one.
void NosepieceSection::emitUiState()
{
    Q_EMIT signalNosepieceUiChanged(m_count, m_magnifications, m_slot, m_selectable, m_visible);
}

void NosepieceSection::setBarVisible(bool visible)
{
    m_visible = visible;
    emitUiState();
}

void NosepieceSection::onCountChanged(int count, const QMap<int, qreal> &magnifications)
{
    m_count = count;
    m_magnifications = magnifications;
    rebuildButtons(count, magnifications);
    emitUiState();
}

// The dialog is loaded and turned to the slot in place before exec(), which blocks until it
// closes. Reports from the dialog still arrive meanwhile through the nested event loop, hence the
// fresh state afterwards.
void NosepieceSection::openSettings()
{
    objectiveTurretSettingsDialog *dialog = settingsDialog();
    dialog->loadNosepieceData();
    dialog->markRecalibration();
    dialog->rotateToSlot(m_slot);
    dialog->exec();
    emitUiState();
}

void NosepieceSection::objectiveClicked(int index)
{
    // Built before the signal goes out, because the dialog receives it through a connection made
    // when it is built and wired; a signal sent earlier would be lost.
    settingsDialog(); // it turns the nosepiece
    Q_EMIT signalSendCurNosepieceIndex(index);
}

// For a manual nosepiece the buttons let mouse events pass through and only display the slot; any
// other type makes them clickable.
void NosepieceSection::onDeviceType(int type)
{
    m_selectable = type != objectiveTurretSettingsDialog::Manual;
    for (SObjectiveButton *button : buttons())
        button->setAttribute(Qt::WA_TransparentForMouseEvents, !m_selectable);
    emitUiState();
}

void NosepieceSection::onCurIsNosepiece(bool isNosepiece)
{
    qDebug() << "onCurIsNosepiece = " << isNosepiece;
    m_curIsNosepiece = isNosepiece;
    // While a nosepiece is connected the schemes follow the objective.
    m_form->presetConfig_comboBox()->setEnabled(!isNosepiece);
}

void NosepieceSection::onSlotChange(int index)
{
    // A repeated report of the same slot ends here, so the scheme is not applied again. m_slot
    // starts at -1, so a first report of slot 0 gets through.
    if (index == m_slot)
        return;
    m_slot = index;
    const QList<SObjectiveButton *> objectives = buttons();
    if (index >= 0 && index <= 6 && index < objectives.size())
        objectives.at(index)->setChecked(true);
    m_view->update();
    emitUiState();

    // The list is a local that lives to the end of the method, which keeps the pointer taken into
    // it below valid.
    const QList<CalibrateData> calibrations = SettingIni::instance()->getCalibrations(true);
    const CalibrateData *calibration = nullptr;
    for (const CalibrateData &c : calibrations)
        if (c.nosepieceSlot == index) {
            // If several calibrations name this slot, the first one counts.
            calibration = &c;
            break;
        }
    if (!calibration)
        return;

    // Schemes are found by their displayed text, so this has to have the form addCalibration gives
    // its entries: name, underscore, magnification, with an ending such as _10X.
    const QString name = calibration->name + QLatin1Char('_') + calibration->magnification;
    auto *schemes = m_form->presetConfig_comboBox();
    const int item = findItemText(schemes, name);
    if (item >= 0) {
        schemes->setCurrentIndex(item);
        // Setting the index from code does not raise the combo box's activated signal, so the
        // choice is announced explicitly.
        Q_EMIT schemeActivated(name);
    } else {
        // An objective without a scheme gets a list entry, but nothing is applied: the blocker
        // silences the box and schemeActivated is not sent.
        const QSignalBlocker block(schemes);
        schemes->addItem(name);
        schemes->setItemData(schemes->count() - 1, name, Qt::ToolTipRole);
        schemes->setCurrentIndex(schemes->count() - 1);
    }

    // A calibration made without a focus camera (af -1) has no offset:
    // the focus stays where it is.
    if (calibration->af >= 0) {
        auto *focus = m_form->focusValue_horizontalSlider();
        // Takes out the previous objective's offset before adding the new one, so offsets do not
        // pile up. With the slider at 500, an old offset of 20 and a new one of 50, it goes to
        // 530; changing to the reference objective (offset 0) then gives 480.
        focus->setValue(focus->value() - m_focusDelta + calibration->delta);
        m_focusDelta = calibration->delta;
    }
    Q_EMIT signalCalibrateData(QString(), *calibration);
}

// Runs the calibration dialog for the slot in the settings dialog, stores the result with its
// focus data, and saves the camera's present settings as that objective's scheme. Cancelling skips
// all storing.
void NosepieceSection::addCalibration(double value, int drawType)
{
    SettingIni *store = SettingIni::instance();
    // Positions in this list are also used as the store's indexes in updateCalibration(), so its
    // order must not change before the record is written.
    QList<CalibrateData> list = store->getCalibrations(true);
    const int slot = settingsDialog()->currentSlot();
    const qreal magnification =
        slot >= 0 && slot < buttons().size() ? m_magnifications.value(slot, 0.0) : 0.0;
    // A magnification of 10 gives "10X", without trailing zeros; a slot outside the buttons gives
    // "0X".
    const QString magnificationText = QString::number(magnification, 'g', 6) + QLatin1Char('X');

    CalibrationWidget dialog(value, list);
    dialog.setDrawType(drawType);
    dialog.setResolution(m_form->previewRes_comboBox()->currentText());
    dialog.setNameText(slotText(slot), false);
    dialog.setMagnificationText(magnificationText, false);
    if (dialog.exec() == QDialog::Accepted) {
        CalibrateData record = dialog.calibrateData();
        CalibrateData style;
        // Only the look of the scale bar comes from the template; the measured values stay as the
        // dialog returned them.
        if (store->getNosepieceScaleTemplate(style)) {
            record.scaleColor = style.scaleColor;
            record.scaleLineWidth = style.scaleLineWidth;
            record.scaleTextSize = style.scaleTextSize;
            record.scaleFontFamily = style.scaleFontFamily;
            record.scaleDecimalPrecision = style.scaleDecimalPrecision;
        }
        record.nosepieceSlot = slot;
        record.af = -1;
        const QSharedPointer<BaseCamera> camera = m_state.camera;
        if (camera) {
            const CameraInfo info = camera->getCameraInfo();
            if (info.focus.value.supported)
                record.af = info.focus.value.value;
        }

        // Offsets are measured from the first calibration (the reference);
        // a missing focus position (-1) takes part in no offset at all.
        record.delta = 0;
        // With an empty list this record becomes the first entry and so the reference, with offset
        // 0.
        if (!list.isEmpty()) {
            CalibrateData &reference = list.first();
            // Recalibrating the reference moves the zero point, so the other offsets shift with
            // it. If its focus goes from 500 to 480, shift is 20, and an entry at 530 goes from
            // offset 30 to 50, which is 530 - 480.
            if (reference.nosepieceSlot == slot) {
                if (reference.af >= 0 && record.af >= 0) {
                    const int shift = reference.af - record.af;
                    for (int i = 1; i < list.size(); ++i) {
                        if (list.at(i).af < 0)
                            continue;
                        list[i].delta += shift;
                        store->updateCalibration(list.at(i), i);
                    }
                }
            } else if (reference.af >= 0 && record.af >= 0) {
                // A focus position of 530 against a reference at 500 gives 30, the amount
                // onSlotChange later adds to the slider.
                record.delta = record.af - reference.af;
            }
        }
        record.isNosepiece = true;

        // A slot that already has a calibration is overwritten at its old index, which also keeps
        // the reference at the front of the list.
        int previousIndex = -1;
        for (int i = 0; i < list.size(); ++i)
            if (list.at(i).nosepieceSlot == slot) {
                previousIndex = i;
                break;
            }
        // Built from the old magnification, because a changed one also changes the scheme's name
        // and the old entry has to be found by its former text.
        const QString previousName =
            previousIndex >= 0 ? slotText(slot) + QLatin1Char('_') + list.at(previousIndex).magnification : QString();
        const bool stored =
            previousIndex >= 0 ? store->updateCalibration(record, previousIndex) : store->addCalibration(record);
        if (stored) {
            Q_EMIT signalCurCalibra(slot, true);
            // onSlotChange ignores a slot already in place, so the new calibration is made current
            // from here.
            if (slot == m_slot)
                Q_EMIT signalCalibrateData(QString(), record);
        } else {
            qWarning() << "Nosepiece calibration of slot" << slot << "was not stored";
        }

        const QString name = slotText(slot) + QLatin1Char('_') + record.magnification;
        auto *schemes = m_form->presetConfig_comboBox();
        {
            // Keeps the list's index changes from being taken for a choice by the user while
            // entries are moved about.
            const QSignalBlocker block(schemes);
            const int item = findItemText(schemes, name);
            if (item >= 0) {
                schemes->setItemText(item, name);
            } else {
                const int old = previousName.isEmpty() ? -1 : findItemText(schemes, previousName);
                if (old > 0)
                    schemes->removeItem(old);
                schemes->addItem(name);
                schemes->setItemData(schemes->count() - 1, name, Qt::ToolTipRole);
            }
            // Looked up again because removing and adding entries shifts the indexes.
            schemes->setCurrentIndex(findItemText(schemes, name));
        }
        m_form->basicSettingsSave_btn()->setEnabled(true);
        if (camera) {
            // The camera's record is read afresh, after the modal dialog, and marked with the slot
            // it belongs to.
            QJsonObject scheme = schemeFromCameraInfo(camera->getCameraInfo());
            SchemesSection::setNosepieceKeys(scheme, true, slot);
            // Not kept (the user is told): the list shows what the store holds.
            if (!m_schemes->storeAsCurrent(name, scheme))
                m_schemes->refreshList();
        }
    }
    // Reached after accepting and cancelling alike: the draw mode is set and the settings dialog
    // comes back up.
    Q_EMIT signalSetDrawMode(DrawType(3));
    settingsDialog()->exec();
}
