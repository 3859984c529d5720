// objectiveTurretSettingsDialog: device type and model, the port list, the
// protocol object, opening and closing the connection (by hand or
// automatically) and what the nosepiece reports.
#include "calibration/objectiveTurretSettingsDialog.h"

#include <QDebug>
#include <QDoubleSpinBox>
#include <QMessageBox>
#include <QPushButton>
#include <QVariant>

#include "calibration/MyComboBox.h"
#include "calibration/NosepiecePortLister.h"
#include "calibration/TurntableProtocol.h"
#include "calibration/TurntableProtocolFactory.h"
#include "foundation/SettingIni.h"
#include "foundation/TranslationManager.h"


bool objectiveTurretSettingsDialog::isConnected() const
{
    return m_serialPort && m_serialPort->isOpen();
}

void objectiveTurretSettingsDialog::loadDeviceSettings()
{
    QVariant value;
    int type = Manual;
    if (SettingIni::instance()->getNosepieceProperty(NosepieceProperty::DeviceType, value))
        type = value.toInt() == Electric ? Electric : Manual;
    m_deviceTypeValue = static_cast<DeviceType>(type);
    {
        const QSignalBlocker blockType(m_deviceType);
        m_deviceType->setCurrentIndex(type);
    }
    {
        const QSignalBlocker blockVendor(m_vendor);
        fillVendorList(type);
        m_brand = m_vendor->currentText();
        if (SettingIni::instance()->getNosepieceProperty(NosepieceProperty::ProtocolBrand, value)) {
            const int index = m_vendor->findText(value.toString(), Qt::MatchExactly | Qt::MatchCaseSensitive);
            if (index >= 0) {
                m_vendor->setCurrentIndex(index);
                m_brand = m_vendor->currentText();
            }
        }
    }
    createCurrentProtocol();
    applyMagnificationRange();
}

void objectiveTurretSettingsDialog::saveDeviceSettings()
{
    SettingIni::instance()->setNosepieceProperty(NosepieceProperty::DeviceType, m_deviceType->currentIndex());
    SettingIni::instance()->setNosepieceProperty(NosepieceProperty::ProtocolBrand, m_vendor->currentText());
    m_deviceTypeValue = m_deviceType->currentIndex() == Electric ? Electric : Manual;
    m_brand = m_vendor->currentText();
}

void objectiveTurretSettingsDialog::fillVendorList(int type)
{
    m_vendor->clear();
    if (type == Manual)
        m_vendor->addItems(TurntableProtocolFactory::instance()->manualBrands());
    else if (type == Electric)
        m_vendor->addItems(TurntableProtocolFactory::instance()->electricBrands());
}

void objectiveTurretSettingsDialog::createCurrentProtocol()
{
    if (m_currentProtocol) {
        disconnect(m_currentProtocol, nullptr, this, nullptr);
        m_currentProtocol->stopCommunication();
        delete m_currentProtocol;
    }
    m_currentProtocol = TurntableProtocolFactory::instance()->createProtocol(m_brand, nullptr);
    if (!m_currentProtocol) {
        qDebug() << "m_currentProtocol is null";
        return;
    }
    connect(m_currentProtocol, &TurntableProtocol::sendSerialData, this,
            &objectiveTurretSettingsDialog::onRecvSerialDate);
    connect(m_currentProtocol, &TurntableProtocol::sendSetPresetMagnification, this,
            &objectiveTurretSettingsDialog::onSetPresetMagnification);
    connect(m_currentProtocol, &TurntableProtocol::sendNosepieceSlotChange, this,
            &objectiveTurretSettingsDialog::onNosepieceSlotChange);
    connect(m_currentProtocol, &TurntableProtocol::connectionError, this,
            &objectiveTurretSettingsDialog::onConnectionError);
    applyMagnificationRange();
}

void objectiveTurretSettingsDialog::applyMagnificationRange()
{
    if (!m_currentProtocol)
        return;
    for (QDoubleSpinBox *spin : qAsConst(m_spinBoxes))
        spin->setRange(m_currentProtocol->minMagnification(), m_currentProtocol->maxMagnification());
}

void objectiveTurretSettingsDialog::updataPortNum()
{
    m_serialPortBox->clear();
    const QString brand = m_vendor->currentText();
    const quint32 usbId = TurntableProtocolFactory::instance()->usbIdForBrand(brand);
    if (brand.isEmpty() || usbId == 0)
        return;
    const quint16 vendorId = usbId & 0xFFFF;
    const quint16 productId = (usbId >> 16) & 0xFFFF;
    for (const NosepiecePort &port : NosepiecePortLister::availablePorts()) {
        if (port.hasIds && port.vendorId == vendorId && port.productId == productId)
            m_serialPortBox->addItem(port.name);
    }
}

void objectiveTurretSettingsDialog::on_deviceType_Combox_currentIndexChanged(int index)
{
    fillVendorList(index);
    saveDeviceSettings();
    m_deviceTypeValue = index == Electric ? Electric : Manual;
    applyMagnificationRange();
    Q_EMIT signalNosepieceDeviceType(m_deviceTypeValue);
    loadNosepieceData();
}

void objectiveTurretSettingsDialog::on_vendor_Combox_currentIndexChanged(int)
{
    saveDeviceSettings();
    updataPortNum();
    createCurrentProtocol();
    applyMagnificationRange();
}

void objectiveTurretSettingsDialog::setConnectedControls(bool connected)
{
    m_vendor->setEnabled(!connected);
    m_deviceType->setEnabled(!connected);
    m_serialPortBox->setEnabled(!connected);
    m_measure->setEnabled(connected);
}

void objectiveTurretSettingsDialog::configurePort(const QString &name)
{
    m_serialPort->configure(name, 115200, QSerialPort::OneStop, QSerialPort::Data8, QSerialPort::NoParity,
                            QSerialPort::NoFlowControl);
}

void objectiveTurretSettingsDialog::dropConnection()
{
    if (m_currentProtocol)
        m_currentProtocol->stopCommunication();
    m_openButton->setText(translated("id_open1"));
    m_serialPort->close();
    setConnectedControls(false);
}

void objectiveTurretSettingsDialog::on_open_btn_clicked()
{
    if (m_serialPort->isOpen()) {
        m_closedByUser = true;
        dropConnection();
        Q_EMIT signalCurIsNosepiece(false);
        Q_EMIT signalNosepieceDeviceType(Manual);
        return;
    }
    m_closedByUser = false;
    const QString name = m_serialPortBox->currentText();
    if (NosepiecePortLister::isBusy(name)) {
        qDebug() << "The serial port is occupied" << name;
        return;
    }
    m_openButton->setText(translated("id_close1"));
    configurePort(name);
    if (m_serialPort->open()) {
        if (m_currentProtocol) {
            setConnectedControls(true);
            Q_EMIT signalCurIsNosepiece(true);
            Q_EMIT signalNosepieceDeviceType(m_deviceTypeValue);
            m_currentProtocol->startCommunication();
            return;
        }
        qWarning() << "Turntable protocol is null when opening serial port";
    }
    m_openButton->setText(translated("id_open1"));
    m_serialPort->close();
    Q_EMIT signalCurIsNosepiece(false);
    setConnectedControls(false);
}

bool objectiveTurretSettingsDialog::autoConnect()
{
    if (!m_serialPort || m_serialPort->isOpen() || m_closedByUser)
        return true;
    updataPortNum();
    if (m_serialPortBox->count() == 0)
        return false;
    const QString name = m_serialPortBox->itemText(0);
    if (NosepiecePortLister::isBusy(name))
        return false;
    configurePort(name);
    if (!m_serialPort->open() || !m_currentProtocol) {
        m_serialPort->close();
        Q_EMIT signalCurIsNosepiece(false);
        setConnectedControls(false);
        return false;
    }
    m_openButton->setText(translated("id_close1"));
    setConnectedControls(true);
    Q_EMIT signalCurIsNosepiece(true);
    Q_EMIT signalNosepieceDeviceType(m_deviceTypeValue);
    m_currentProtocol->startCommunication();
    SettingIni::instance()->setNosepieceProperty(NosepieceProperty::HasEverConnected, true);
    return true;
}

void objectiveTurretSettingsDialog::onSerialDataReceived(const QByteArray &data)
{
    if (m_currentProtocol)
        m_currentProtocol->processReceivedData(data);
}

void objectiveTurretSettingsDialog::onRecvSerialDate(QByteArray data)
{
    if (m_serialPort->isOpen() && !data.isEmpty())
        m_serialPort->write(data);
}

void objectiveTurretSettingsDialog::onRotPanelButtonClicked(int buttonIndex)
{
    if (!m_currentProtocol || !m_currentProtocol->isElectric())
        return;
    if (m_currentProtocol->requiresSlotMagnification() && !m_nosepieceData.contains(buttonIndex))
        return;
    const QByteArray frame = m_currentProtocol->formatRecallPresetCommand(buttonIndex + 1);
    if (!frame.isEmpty() && m_serialPort->isOpen())
        m_serialPort->write(frame);
}

void objectiveTurretSettingsDialog::onSetPresetMagnification(int slot, double magnification)
{
    if (!m_presetPending)
        return;
    if (m_currentProtocol && m_currentProtocol->isElectric()) {
        const QByteArray frame = m_currentProtocol->formatSetPresetCommand(slot + 1, magnification);
        if (!frame.isEmpty() && m_serialPort->isOpen())
            m_serialPort->write(frame);
    }
    m_presetPending = false;
}

void objectiveTurretSettingsDialog::onConnectionError()
{
    if (!m_serialPort->isOpen())
        return;
    dropConnection();
    Q_EMIT signalCurIsNosepiece(false);
    Q_EMIT signalNosepieceDeviceType(Manual);
    QMessageBox box(QMessageBox::Warning, translated("id_connection_error"), translated("id_failed_to_connect_turntable"),
                    QMessageBox::Ok);
    box.exec();
}

void objectiveTurretSettingsDialog::onHandleError(SerialPortManager::SerialPortErrorType errorType)
{
    if (errorType != SerialPortManager::ResourceError || !m_serialPort->isOpen())
        return;
    dropConnection();
    Q_EMIT signalCurIsNosepiece(false);
}
