// The serial firmware upload: size text, enciphered chunks, the watchdog
// that turns silence into a failure after 120 ticks, and the reply reader
// that turns the camera's verdict word into a status.
#include "camera/SerialPortUpgrader.h"

#include <QDebug>
#include <QSerialPort>
#include <QSettings>
#include <QThread>
#include <QTimer>

#include <openssl/evp.h>

#include <algorithm>
#include <cstring>

#include "foundation/SettingIni.h"

namespace {

constexpr int kChunkPauseMs = 10;
constexpr int kWriteTimeoutMs = 5000;

struct Verdict
{
    const char *word;
    UpgradeStatus status;
};
// Searched in this order; the first found anywhere in a reply wins.
constexpr Verdict kVerdicts[] = {
    {"success", UpgradeFinished},        {"model_error", UpgradeModelMismatch}, {"version_error", UpgradeVersionMismatch},
    {"crc_error", UpgradeCrcError},      {"file_error", UpgradeInvalidFile},
};

QByteArray keyFromSettings()
{
    QSettings settings(SettingIni::instance()->configFilePath(), QSettings::IniFormat);
    return settings.value(QStringLiteral("access/SerialUpgradeCipherKey")).toString().toLatin1();
}

} // namespace

SerialPortUpgrader::SerialPortUpgrader(QObject *parent)
    : QObject(parent)
    , m_port(new QSerialPort(this))
{
    m_port->setBaudRate(QSerialPort::Baud115200);
    m_port->setDataBits(QSerialPort::Data8);
    m_port->setParity(QSerialPort::NoParity);
    m_port->setStopBits(QSerialPort::OneStop);
    setCipherKey(keyFromSettings());
    // Replies are examined also outside an upload.
    connect(m_port, &QSerialPort::readyRead, this, &SerialPortUpgrader::onReadSerialPortData);
}

SerialPortUpgrader::~SerialPortUpgrader()
{
    if (m_file.isOpen())
        m_file.close();
    delete m_watchdog;
}

void SerialPortUpgrader::setCipherKey(const QByteArray &key)
{
    m_key = key.size() == kCipherBlock ? key : QByteArray();
}

bool SerialPortUpgrader::openPort(const QString &portName)
{
    m_port->setPortName(portName);
    if (m_port->isOpen())
        m_port->close();
    if (!m_port->open(QIODevice::ReadWrite)) {
        qDebug() << "Can not open the port! Port may be occupied!";
        return false;
    }
    return true;
}

void SerialPortUpgrader::closePort()
{
    m_port->close();
}

bool SerialPortUpgrader::encipherChunkHead(QByteArray &chunk) const
{
    if (!hasCipherKey() || chunk.isEmpty())
        return false;
    const int head = std::min<int>(chunk.size(), kCipherBlock);
    unsigned char in[kCipherBlock] = {};
    unsigned char out[kCipherBlock * 2] = {};
    std::memcpy(in, chunk.constData(), static_cast<size_t>(head));
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    int written = 0;
    const bool ok = ctx &&
                    EVP_EncryptInit_ex(ctx.get(), EVP_aes_128_ecb(), nullptr,
                                       reinterpret_cast<const unsigned char *>(m_key.constData()), nullptr) == 1 &&
                    EVP_CIPHER_CTX_set_padding(ctx.get(), 0) == 1 &&
                    EVP_EncryptUpdate(ctx.get(), out, &written, in, kCipherBlock) == 1 && written == kCipherBlock;
    if (!ok)
        return false;
    std::memcpy(chunk.data(), out, static_cast<size_t>(head));
    return true;
}

void SerialPortUpgrader::failUpload(const char *reason)
{
    qWarning() << "Serial port upgrade failed:" << reason;
    if (m_file.isOpen())
        m_file.close();
    m_bytesSent = 0;
    emit sendUpgradeStatus(UpgradeFailed, -1);
}

void SerialPortUpgrader::startUpgrade(const QString &path)
{
    if (!m_port)
        return;
    if (m_file.isOpen())
        m_file.close();
    m_file.setFileName(path);
    if (!m_file.open(QIODevice::ReadOnly)) {
        failUpload("the firmware file cannot be opened");
        return;
    }
    if (!hasCipherKey()) {
        failUpload("no cipher key is set (access/SerialUpgradeCipherKey)");
        return;
    }

    if (m_watchdog) {
        m_watchdog->stop();
        delete m_watchdog;
        m_watchdog = nullptr;
    }
    m_finished = false;
    m_watchdog = new QTimer;
    m_watchdog->setInterval(m_watchdogIntervalMs);
    connect(m_watchdog, &QTimer::timeout, this, &SerialPortUpgrader::onWatchdogTick);

    const qint64 fileSize = m_file.size();
    const QString sizeText = QString::number(fileSize).rightJustified(8, QLatin1Char('0'));
    qDebug().noquote() << "startUpgrade, fileSize=" + sizeText;
    const auto send = [this](const QByteArray &bytes) {
        if (m_port->write(bytes) != bytes.size())
            return false;
        m_port->flush();
        // Nothing is left in the port's buffer when a chunk counts as sent.
        while (m_port->bytesToWrite() > 0)
            if (!m_port->waitForBytesWritten(kWriteTimeoutMs))
                return false;
        return true;
    };
    if (!send(sizeText.toLatin1())) {
        failUpload("the size could not be written to the port");
        return;
    }

    QByteArray chunk = m_file.read(kChunkSize);
    while (!chunk.isEmpty()) {
        if (!encipherChunkHead(chunk)) {
            failUpload("a chunk could not be enciphered");
            return;
        }
        if (!send(chunk)) {
            failUpload("a chunk could not be written to the port");
            return;
        }
        m_bytesSent += chunk.size();
        emit sendUpgradeStatus(UpgradeInProgress,
                               static_cast<int>(static_cast<float>(m_bytesSent) / static_cast<float>(fileSize) * 75.0f));
        QThread::msleep(kChunkPauseMs);
        chunk = m_file.read(kChunkSize);
    }

    if (m_bytesSent == fileSize) {
        qDebug() << "File sent successfully";
        m_ticks = 0;
        m_watchdog->start();
        m_bytesSent = 0;
        m_file.close();
    } else {
        failUpload("the file could not be read whole");
    }
}

void SerialPortUpgrader::onWatchdogTick()
{
    if (!m_watchdog)
        return;
    if (m_finished) {
        m_watchdog->stop();
        return;
    }
    ++m_ticks;
    if (m_ticks < kWatchdogTicks) {
        emit sendUpgradeStatus(UpgradeInProgress,
                               static_cast<int>(static_cast<float>(m_ticks) / kWatchdogTicks * 25.0f + 75.0f));
        return;
    }
    qDebug() << "Serial port upgrade failed!";
    m_watchdog->stop();
    emit sendUpgradeStatus(UpgradeFailed, -1);
}

void SerialPortUpgrader::onReadSerialPortData()
{
    const QByteArray reply = m_port->readAll();
    for (const Verdict &v : kVerdicts) {
        if (reply.contains(v.word)) {
            m_finished = true;
            m_ticks = 0;
            emit sendUpgradeStatus(v.status, v.status == UpgradeFinished ? 100 : -1);
            return;
        }
    }
}

#include "moc_SerialPortUpgrader.cpp"
