// objectiveTurretSettingsDialog: form, stored settings, positions and their
// magnifications, the rotating panel, recalibration marks and the objective
// calibrations.
#include "calibration/objectiveTurretSettingsDialog.h"

#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QToolButton>
#include <QVariant>

#include <cmath>
#include <tuple>
#include <utility>

#include "calibration/MyComboBox.h"
#include "calibration/NosepieceScaleSettingsDialog.h"
#include "calibration/SObjectRotPanel.h"
#include "calibration/SObjectiveButton.h"
#include "calibration/TurntableProtocol.h"
#include "calibration/TurntableProtocolFactory.h"
#include "calibration/UnitConverter.h"
#include "foundation/SettingIni.h"
#include "foundation/Theme.h"
#include "foundation/TranslationManager.h"

namespace {

const int MinPositions = 4;
const int MaxPositions = 7;
const int CalibrationLineDrawType = 39;
const char *const PositionTextIds[] = {"id_quadruple_revolving_nosepiece", "id_quintuple_revolving_nosepiece",
                                       "id_sextuple_revolving_nosepiece", "id_septuple_revolving_nosepiece"};

QMap<int, double> storedNosepieceData(bool *present = nullptr)
{
    QVariant value;
    QMap<int, double> data;
    if (SettingIni::instance()->getNosepieceProperty(NosepieceProperty::NosepieceData, value))
        data = value.value<QMap<int, double>>();
    // The store answers an empty map when nothing is stored.
    if (present)
        *present = !data.isEmpty();
    return data;
}

QVariant nosepieceSetting(NosepieceProperty property, const QVariant &absent)
{
    QVariant value;
    return SettingIni::instance()->getNosepieceProperty(property, value) ? value : absent;
}

} // namespace

objectiveTurretSettingsDialog::objectiveTurretSettingsDialog(QWidget *parent)
    : QDialog(parent)
    , m_stepDurations({0.0f, 0.7f, 1.0f, 1.3f, 1.6f, 1.9f, 2.2f, 2.5f, 2.8f, 3.1f})
{
    // The signal's map type, for queued connections and spies.
    qRegisterMetaType<QMap<int, qreal>>("QMap<int,qreal>");
    buildForm();
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    m_rotPanel->setStepDurations(m_stepDurations);
    {
        const QSignalBlocker blockCount(m_nosepieceType);
        const QSignalBlocker blockType(m_deviceType);
        for (int i = 0; i < MaxPositions - MinPositions + 1; ++i)
            m_nosepieceType->addItem(translated(PositionTextIds[i]));
        m_deviceType->addItem(translated("id_manual"));
        m_deviceType->addItem(translated("id_electric"));
    }
    m_measure->setEnabled(false);
    m_scaleSettings->setProperty("themeID", QStringLiteral("iconButton"));
    connect(m_rotPanel, &SObjectRotPanel::signalButtonClick, this,
            &objectiveTurretSettingsDialog::onRotPanelButtonClicked);

    const QVariant count = nosepieceSetting(NosepieceProperty::NosepieceCount, QVariant());
    if (count.isValid()) {
        const int positions = qBound(MinPositions, count.toInt(), MaxPositions);
        showRows(positions);
        m_nosepieceType->setCurrentIndex(positions - MinPositions);
        m_rotPanel->setButtonCount(positions);
    } else {
        m_rotPanel->setButtonCount(MinPositions);
        showRows(MinPositions);
        on_nosepieceType_Combox_currentIndexChanged(0);
    }

    loadDeviceSettings();
    applyMagnificationRange();

    m_serialPort = new SerialPortManager(this);
    connect(m_serialPort, &SerialPortManager::dataReceived, this,
            &objectiveTurretSettingsDialog::onSerialDataReceived);
    connect(m_serialPort, &SerialPortManager::errorOccurred, this, &objectiveTurretSettingsDialog::onHandleError);
    connect(m_serialPortBox, &MyComboBox::clicked, this, &objectiveTurretSettingsDialog::updataPortNum);

    updataPortNum();
    m_serialPortBox->setCurrentIndex(m_serialPortBox->count() > 0 ? 0 : -1);
    loadNosepieceData();
    retranslateTexts();
}

objectiveTurretSettingsDialog::~objectiveTurretSettingsDialog()
{
    // The protocol has no parent: it goes with the dialog, stopped first so
    // that no timer of it outlives the port.
    if (m_currentProtocol) {
        m_currentProtocol->stopCommunication();
        delete m_currentProtocol;
    }
}

void objectiveTurretSettingsDialog::buildForm()
{
    setObjectName(QStringLiteral("objectiveTurretSettingsDialog"));
    resize(634, 473);
    auto *grid = new QGridLayout(this);
    auto label = [this](const char *name) {
        auto *l = new QLabel(this);
        l->setObjectName(QLatin1String(name));
        m_textLabels << l;
        return l;
    };
    const QFont segoe(QStringLiteral("Segoe UI"));
    auto combo = [this, &segoe](QComboBox *box, const char *name) {
        box->setObjectName(QLatin1String(name));
        box->setFont(segoe);
        return box;
    };
    auto rule = [this](const char *name, QFrame::Shape shape) {
        auto *line = new QFrame(this);
        line->setObjectName(QLatin1String(name));
        line->setFrameShape(shape);
        line->setFrameShadow(QFrame::Sunken);
        return line;
    };
    auto wideButton = [this](const char *name) {
        auto *b = new QPushButton(this);
        b->setObjectName(QLatin1String(name));
        b->setMinimumWidth(100);
        b->setAutoDefault(false);
        return b;
    };

    grid->addWidget(label("label_12"), 0, 0);
    m_deviceType = combo(new QComboBox(this), "deviceType_Combox");
    grid->addWidget(m_deviceType, 0, 1);
    grid->addWidget(label("label_11"), 0, 4);
    m_vendor = combo(new QComboBox(this), "vendor_Combox");
    grid->addWidget(m_vendor, 0, 5, 1, 2);
    grid->addWidget(label("label_13"), 1, 0);
    m_serialPortBox = new MyComboBox(this);
    combo(m_serialPortBox, "serialPort_Combox");
    grid->addWidget(m_serialPortBox, 1, 1);
    m_openButton = new QPushButton(this);
    m_openButton->setObjectName(QStringLiteral("open_btn"));
    m_openButton->setMinimumWidth(75);
    m_openButton->setAutoDefault(false);
    grid->addWidget(m_openButton, 1, 2);
    QLabel *typeLabel = label("label_1");
    typeLabel->setFocusPolicy(Qt::ClickFocus);
    grid->addWidget(typeLabel, 2, 1);
    m_nosepieceType = combo(new QComboBox(this), "nosepieceType_Combox");
    m_nosepieceType->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    grid->addWidget(m_nosepieceType, 2, 2, 1, 3);
    m_scaleSettings = new QToolButton(this);
    m_scaleSettings->setObjectName(QStringLiteral("scaleSettings_btn"));
    m_scaleSettings->setIcon(QIcon(ThemeIconPath + QStringLiteral("set.svg")));
    m_scaleSettings->setIconSize(QSize(20, 20));
    m_scaleSettings->setMinimumSize(25, 25);
    grid->addWidget(m_scaleSettings, 2, 5, 1, 2, Qt::AlignRight);
    grid->addWidget(rule("line_2", QFrame::HLine), 3, 0, 1, 7);
    m_rotPanel = new SObjectRotPanel(this);
    m_rotPanel->setObjectName(QStringLiteral("RotPanel_frame"));
    grid->addWidget(m_rotPanel, 4, 0, 1, 3);
    grid->addWidget(rule("line", QFrame::VLine), 4, 3);
    auto *form = new QFormLayout;
    form->setObjectName(QStringLiteral("formLayout"));
    for (int i = 0; i < MaxPositions; ++i) {
        auto *number = new QLabel(QString::number(i + 1), this);
        number->setObjectName(QStringLiteral("label_%1").arg(i + 2));
        number->setAlignment(Qt::AlignCenter);
        auto *spin = new QDoubleSpinBox(this);
        spin->setObjectName(QStringLiteral("objectiveDoubleSpinBox_%1").arg(i + 1));
        spin->setButtonSymbols(QAbstractSpinBox::NoButtons);
        spin->setDecimals(2);
        spin->setSingleStep(0.01);
        spin->setSuffix(QStringLiteral("X"));
        spin->setRange(0.0, 9999.0);
        form->addRow(number, spin);
        m_rowLabels << number;
        m_spinBoxes << spin;
    }
    grid->addLayout(form, 4, 4, 1, 3);
    grid->addWidget(rule("line_1", QFrame::HLine), 5, 0, 2, 7);
    auto buttonRow = [this, grid, &wideButton](const char *layoutName, const char *left, const char *right,
                                                int row) {
        auto *layout = new QHBoxLayout;
        layout->setObjectName(QLatin1String(layoutName));
        QPushButton *first = wideButton(left);
        QPushButton *second = wideButton(right);
        layout->addWidget(first);
        layout->addWidget(second);
        grid->addLayout(layout, row, 0, 1, 7);
        return std::make_pair(first, second);
    };
    std::tie(m_measure, m_clearAll) = buttonRow("horizontalLayout", "measure_Btn", "clearAllmeasure_Btn", 7);
    std::tie(m_ok, m_cancel) = buttonRow("horizontalLayout_2", "ok_btn", "cancel_btn", 8);
    typeLabel->setFocus();
    QMetaObject::connectSlotsByName(this);
}

void objectiveTurretSettingsDialog::retranslateTexts()
{
    setWindowTitle(translated("id_nosepiece"));
    findChild<QLabel *>(QStringLiteral("label_12"))->setText(translated("id_type_label") + QLatin1Char(':'));
    findChild<QLabel *>(QStringLiteral("label_11"))->setText(translated("id_vendor"));
    findChild<QLabel *>(QStringLiteral("label_13"))->setText(translated("id_com"));
    findChild<QLabel *>(QStringLiteral("label_1"))->setText(translated("id_objective_turret_type"));
    m_deviceType->setItemText(Manual, translated("id_manual"));
    m_deviceType->setItemText(Electric, translated("id_electric"));
    for (int i = 0; i < m_nosepieceType->count(); ++i)
        m_nosepieceType->setItemText(i, translated(PositionTextIds[i]));
    // The button names what a click does: open while closed, close while open.
    m_openButton->setText(translated(isConnected() ? "id_close1" : "id_open1"));
    m_measure->setText(translated("id_main_measure"));
    m_clearAll->setText(translated("id_clear_all"));
    m_ok->setText(translated("id_ok"));
    m_cancel->setText(translated("id_cancel"));
}

void objectiveTurretSettingsDialog::showRows(int count)
{
    for (int i = 0; i < MaxPositions; ++i) {
        const bool shown = i < count;
        m_rowLabels.at(i)->setVisible(shown);
        m_spinBoxes.at(i)->setVisible(shown);
    }
}

void objectiveTurretSettingsDialog::setObjectiveOnPanel(int slot, double magnification)
{
    m_rotPanel->setButtonObjective(slot, objectiveStyle(magnification));
}

void objectiveTurretSettingsDialog::loadNosepieceData()
{
    bool present = false;
    const QMap<int, double> data = storedNosepieceData(&present);
    if (present)
        m_nosepieceData = data;
    for (auto it = m_nosepieceData.cbegin(); it != m_nosepieceData.cend(); ++it) {
        if (it.key() >= 0 && it.key() < m_spinBoxes.size())
            m_spinBoxes.at(it.key())->setValue(it.value());
        setObjectiveOnPanel(it.key(), it.value());
    }
}

void objectiveTurretSettingsDialog::on_nosepieceType_Combox_currentIndexChanged(int index)
{
    if (index < 0)
        return;
    const int count = index + MinPositions;
    const int current = m_rotPanel->currentIndex();
    m_rotPanel->setButtonCount(count);
    showRows(count);
    for (int slot = 0; slot < count; ++slot)
        setObjectiveOnPanel(slot, m_nosepieceData.value(slot, 0.0));
    SettingIni::instance()->setNosepieceProperty(NosepieceProperty::NosepieceCount, count);
    m_rotPanel->rotateTo(current, 0.0f);
    Q_EMIT signalNosepieceCountChange(count, m_nosepieceData);
}

void objectiveTurretSettingsDialog::onObjectiveValueEdited(int slot)
{
    const double value = m_spinBoxes.at(slot)->value();
    if (value <= 0.0 || (m_nosepieceData.contains(slot) && m_nosepieceData.value(slot) == value))
        return;
    m_nosepieceData[slot] = value;
    setObjectiveOnPanel(slot, value);
    SettingIni::instance()->setNosepieceProperty(NosepieceProperty::NosepieceData,
                                                 QVariant::fromValue(m_nosepieceData));
    if (m_currentProtocol && m_serialPort->isOpen() && m_currentProtocol->isElectric()) {
        const QByteArray frame = m_currentProtocol->formatSetMagnificationCommand(value);
        if (!frame.isEmpty()) {
            m_presetPending = true;
            m_serialPort->write(frame);
        }
    }
    checkCalibration(slot, false);
    Q_EMIT signalNosepieceCountChange(m_nosepieceType->currentIndex() + MinPositions, m_nosepieceData);
}

void objectiveTurretSettingsDialog::rotateToSlot(int index)
{
    const int count = m_rotPanel->buttonCount();
    if (index < 0 || index >= count)
        return;
    const int distance = std::abs(m_rotPanel->currentIndex() - index);
    const int steps = std::min(distance, count - distance);
    m_rotPanel->rotateTo(index, steps < m_stepDurations.size() ? m_stepDurations.at(steps) : 0.0f);
}

int objectiveTurretSettingsDialog::currentSlot() const
{
    return m_rotPanel->currentIndex();
}

void objectiveTurretSettingsDialog::onNosepieceSlotChange(int index)
{
    rotateToSlot(index);
    Q_EMIT signalNosepieceSlotChange(index);
}

void objectiveTurretSettingsDialog::checkCalibration(int index, bool enable)
{
    if (index < 0 || index >= m_spinBoxes.size())
        return;
    QDoubleSpinBox *spin = m_spinBoxes.at(index);
    spin->setStyleSheet(enable ? QString() : QStringLiteral("QDoubleSpinBox { border: 2px solid red; }"));
    spin->setToolTip(enable ? QString() : translated("id_nosepiece_recalibration"));
}

void objectiveTurretSettingsDialog::onCurCalibra(int curNosepieceSlot, bool success)
{
    if (success)
        checkCalibration(curNosepieceSlot, true);
}

void objectiveTurretSettingsDialog::markRecalibration()
{
    bool present = false;
    const QMap<int, double> data = storedNosepieceData(&present);
    if (!present)
        return;
    const QList<CalibrateData> calibrations = SettingIni::instance()->getCalibrations(true);
    for (auto it = data.cbegin(); it != data.cend(); ++it) {
        bool matched = true;
        bool found = false;
        for (const CalibrateData &calibration : calibrations) {
            if (calibration.nosepieceSlot != it.key())
                continue;
            found = true;
            QString text = calibration.magnification;
            if (text.endsWith(QLatin1Char('X')))
                text.chop(1);
            bool ok = false;
            const double number = text.toDouble(&ok);
            if (!ok || std::fabs(number - it.value()) > 1e-9)
                matched = false;
        }
        if (!found || !matched)
            checkCalibration(it.key(), false);
    }
}

void objectiveTurretSettingsDialog::on_measure_Btn_clicked()
{
    Q_EMIT signalSetDrawMode(static_cast<DrawType>(CalibrationLineDrawType));
    hide();
}

void objectiveTurretSettingsDialog::on_clearAllmeasure_Btn_clicked()
{
    QMessageBox question(QMessageBox::Question, translated("id_confirm_clear_measurements"),
                         translated("id_clear_calibration_confirm"), QMessageBox::Yes | QMessageBox::No);
    if (question.exec() != QMessageBox::Yes)
        return;
    SettingIni::instance()->clearNosepieceCalibrations();
    QMessageBox done(QMessageBox::Information, translated("id_operation_successful"), translated("id_calibration_cleared"),
                     QMessageBox::Ok);
    done.exec();
    markRecalibration();

    const QMap<int, QVariant> draw = SettingIni::instance()->getDrawProperties();
    auto drawValue = [&draw](DrawProperty key) { return draw.value(static_cast<int>(key)); };
    CalibrateData data;
    setDefaultCalibration(data);
    data.scaleColor = drawValue(DrawProperty::MeasureScaleColor).value<QColor>();
    data.scaleLineWidth = drawValue(DrawProperty::MeasureScaleLineWidth).toInt();
    data.scaleTextSize = drawValue(DrawProperty::MeasureScaleTextSize).toInt();
    const QVariant precision = drawValue(DrawProperty::MeasureScaleDecimalPrecision);
    data.scaleDecimalPrecision = precision.isValid() ? precision.toInt() : 2;
    data.scaleFontFamily = QStringLiteral("Arial");
    data.scaleCurrentLength = UnitConverter::instance()->scaleLengthText(
        drawValue(DrawProperty::MeasureScaleLength).toString(), 300, QStringLiteral("300pix"));
    Q_EMIT signalCalibrateData(QString(), data);
}

void objectiveTurretSettingsDialog::on_scaleSettings_btn_clicked()
{
    const int count = nosepieceSetting(NosepieceProperty::NosepieceCount, 6).toInt();
    loadNosepieceData();
    NosepieceScaleSettingsDialog dialog(count, m_nosepieceData, nullptr);
    connect(&dialog, &NosepieceScaleSettingsDialog::signalScaleSettingsChanged, this,
            &objectiveTurretSettingsDialog::onScaleSettingsChanged);
    dialog.exec();
}

void objectiveTurretSettingsDialog::onScaleSettingsChanged()
{
    const int slot = currentSlot();
    for (const CalibrateData &calibration : SettingIni::instance()->getCalibrations(true)) {
        if (calibration.nosepieceSlot == slot) {
            Q_EMIT signalCalibrateData(QString(), calibration);
            return;
        }
    }
}

#include "moc_objectiveTurretSettingsDialog.cpp"
