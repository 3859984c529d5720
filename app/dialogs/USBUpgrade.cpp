// USBUpgrade: worker thread, start of an upload and the end of its record.
#include "dialogs/USBUpgrade.h"

#include <QDebug>
#include <QThread>

#include "dialogs/UsbEndPoint.h"
#include "dialogs/UsbTransfer.h"

USBUpgrade::USBUpgrade()
    : m_thread(new QThread)
    , m_transfer(new UsbTransfer)
{
    qRegisterMetaType<UsbEndPoint *>("UsbEndPoint*");
    connect(m_transfer, &UsbTransfer::signalProgressBarMaxSignal, this, &USBUpgrade::signalProgressBarMaxSignal);
    connect(m_transfer, &UsbTransfer::signalProgressBarValueSignal, this, &USBUpgrade::signalProgressBarValueSignal);
    connect(m_transfer, &UsbTransfer::signalTextSignal, this, &USBUpgrade::signalTextSignal);
    connect(this, &USBUpgrade::signalStartTransfer, m_transfer, &UsbTransfer::transferFile);
    connect(m_transfer, &UsbTransfer::signalUsbTransferStatus, this, &USBUpgrade::onTransferStatus);
    m_thread->setObjectName(QStringLiteral("USBUpgrade"));
    m_transfer->moveToThread(m_thread);
    m_thread->start(QThread::InheritPriority);
}

USBUpgrade::~USBUpgrade()
{
    // The record is the worker's until its upload ends: wait first.
    m_thread->quit();
    m_thread->wait();
    delete m_record;
    delete m_transfer;
    delete m_thread;
}

bool USBUpgrade::startUpgrade(const QString &filePath)
{
    if (m_record) {
        qWarning() << "USB upgrade: an upload is still running";
        return false;
    }
    auto *record = new UsbEndPoint(UsbEndPoint::kOutEndpoint);
    if (!record->hasEndpoint()) {
        qWarning() << "CCyUSBEndPoint * pUsbEndPoint is nullptr";
        delete record;
        return false;
    }
    m_record = record;
    Q_EMIT signalStartTransfer(filePath, m_record);
    return true;
}

void USBUpgrade::onTransferStatus(bool status)
{
    // Dropping the record closes and releases the device.
    delete m_record;
    m_record = nullptr;
    Q_EMIT signalUsbTransferStatus(status);
}

#include "moc_USBUpgrade.cpp"
