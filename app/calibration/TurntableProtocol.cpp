// TurntableProtocol: frame text helpers, the warnings of operations a model
// does not offer, the slot lookup by magnification and the timer scale.
#include "calibration/TurntableProtocol.h"

#include <QDebug>
#include <QTimer>
#include <QVariant>

#include <cmath>

#include "foundation/SettingIni.h"

namespace {

// Gives a nosepiece model its default behaviour: operations it does not override warn where they
// do not suit its kind and return a neutral value such as an empty frame, 0.0 or false. The
// defaults ask the model's own brand(), isElectric() and magnification limits, so one base serves
// manual and electric models alike. Slot lookups read the stored nosepiece table and keep the last
// non-empty one in the object. The timer scale below is shared by all protocol objects, and
// armTimer() applies it when a timer is started.
double g_timerScale = 1.0;

} // namespace

quint8 pelcoChecksum(const QByteArray &frame)
{
    unsigned sum = 0;
    // Byte 0 is left out: FF 01 00 07 00 05 gives 01+00+07+00+05 = 0D. A frame of one byte or none
    // gives 0.
    for (int i = 1; i <= 5 && i < frame.size(); ++i)
        sum += static_cast<quint8>(frame.at(i));
    return static_cast<quint8>(sum & 0xFF);
}

QString frameToHexText(const QByteArray &data)
{
    return QString::fromLatin1(data.toHex(' ')).toUpper();
}

QByteArray hexTextToFrame(const QString &text)
{
    // fromHex skips characters that are not hex digits, so the blanks written by frameToHexText()
    // do no harm.
    return QByteArray::fromHex(text.toLatin1());
}

TurntableProtocol::TurntableProtocol(QObject *parent)
    : QObject(parent)
{
}

TurntableInfo TurntableProtocol::protocolInfo() const
{
    TurntableInfo info;
    info.brand = brand();
    info.electric = isElectric();
    info.vendorId = vendorId();
    info.productId = productId();
    info.minMagnification = minMagnification();
    info.maxMagnification = maxMagnification();
    info.responses = responseTable();
    info.commands = commandTable();
    return info;
}

void TurntableProtocol::copyModelConstants()
{
    // These getters are pure virtual here, so this may run from the model's constructor or later,
    // but not from this class's own constructor. The response and command tables are not copied.
    m_brand = brand();
    m_electric = isElectric();
    m_vendorId = vendorId();
    m_productId = productId();
    m_minMagnification = minMagnification();
    m_maxMagnification = maxMagnification();
}

void TurntableProtocol::warnNotFor(const char *operation, bool electricOperation) const
{
    // The flag tells which kind of model the operation belongs to. A model of that same kind gets
    // no warning, only the caller's neutral return value.
    if (electricOperation && !isElectric())
        qWarning() << (QByteArray(operation) + " called on manual turntable:").constData() << brand();
    else if (!electricOperation && isElectric())
        qWarning() << (QByteArray(operation) + " called on electric turntable:").constData() << brand();
}

QByteArray TurntableProtocol::formatSetMagnificationCommand(double)
{
    warnNotFor("formatSetMagnificationCommand", true);
    return {};
}

QByteArray TurntableProtocol::formatQueryCommand()
{
    warnNotFor("formatQueryCommand", true);
    return {};
}

double TurntableProtocol::parseResponse(const QByteArray &)
{
    warnNotFor("parseResponse", true);
    return 0.0;
}

QByteArray TurntableProtocol::formatSetPresetCommand(int, double)
{
    warnNotFor("formatSetPresetCommand", true);
    return {};
}

QByteArray TurntableProtocol::formatRecallPresetCommand(int)
{
    warnNotFor("formatRecallPresetCommand", true);
    return {};
}

QByteArray TurntableProtocol::formatReservedCommand()
{
    return {};
}

bool TurntableProtocol::requiresSlotMagnification() const
{
    return false;
}

double TurntableProtocol::getCurrentMagnification() const
{
    warnNotFor("getCurrentMagnification", true);
    return 0.0;
}

void TurntableProtocol::setCurrentMagnification(double)
{
    warnNotFor("setCurrentMagnification", true);
}

QString TurntableProtocol::getPositionData(int) const
{
    warnNotFor("getPositionData", false);
    return {};
}

void TurntableProtocol::setMagnification(double)
{
    warnNotFor("setMagnification", false);
}

double TurntableProtocol::getMagnification() const
{
    warnNotFor("getMagnification", false);
    return 0.0;
}

bool TurntableProtocol::isValidMagnification(double magnification) const
{
    // Both limits are included; not-a-number fails the comparisons and is invalid.
    return magnification >= minMagnification() && magnification <= maxMagnification();
}

void TurntableProtocol::startCommunication() {}

void TurntableProtocol::stopCommunication() {}

int TurntableProtocol::slotForMagnification(double magnification)
{
    // The store answers an empty map when nothing is stored; that counts as
    // absent, so the table loaded by an earlier call stays in use.
    QVariant stored;
    if (SettingIni::instance()->getNosepieceProperty(NosepieceProperty::NosepieceData, stored)) {
        const QMap<int, double> data = stored.value<QMap<int, double>>();
        if (!data.isEmpty())
            m_nosepieceData = data;
    }
    // QMap runs in key order, so with 40 stored in slots 1 and 2 the answer is 1.
    for (auto it = m_nosepieceData.cbegin(); it != m_nosepieceData.cend(); ++it) {
        if (it.value() == magnification)
            return it.key();
    }
    return -1;
}

void TurntableProtocol::setTimerScale(double factor)
{
    // Zero, negative and not-a-number factors fall back to 1. Timers already running keep their
    // interval.
    g_timerScale = factor > 0.0 ? factor : 1.0;
}

int TurntableProtocol::scaledInterval(int milliseconds)
{
    // At least 1 ms: 20 ms scaled by 0.01 rounds to 0, and a zero interval would fire on every
    // pass of the event loop.
    return qMax(1, static_cast<int>(std::lround(milliseconds * g_timerScale)));
}

void TurntableProtocol::armTimer(QTimer *timer, int milliseconds)
{
    timer->start(scaledInterval(milliseconds));
}

#include "moc_TurntableProtocol.cpp"
