// Test helper: a camera in its USB loader mode (0x04B4:0x00F9) for the
// firmware upgrader, installed as the device search of UsbBulkDevice while
// a SimulatedUsbLoader lives. It keeps every write per endpoint, answers the
// reads of 0x84 with the done reply from a chosen poll on (or a scripted
// wrong reply), can take one data block short, and notes when the device
// object is released. Its alternate settings are scriptable.
#pragma once

#include <QByteArray>
#include <QList>
#include <QMutex>
#include <QMutexLocker>
#include <QPair>
#include <QVector>

#include <memory>

#include "dialogs/UsbBulkDevice.h"

class SimulatedUsbLoader
{
public:
    struct State
    {
        QMutex mutex;
        bool attached = true;
        // Per alternate setting: its endpoint addresses, control endpoint first.
        QVector<QVector<quint8>> settings{{0x00}, {0x00, 0x04, 0x84}};
        int selected = 0;
        // The read (counted from 1) from which on the done reply comes; 0 never.
        int doneAtRead = 1;
        // What the other reads answer (empty: nothing arrives).
        QByteArray otherReply;
        // The data write (counted from 1) that is taken short; 0 none.
        int shortWrite = 0;
        QList<QPair<quint8, QByteArray>> writes;
        int reads = 0;
        int devicesMade = 0;
        int devicesReleased = 0;
    };

    SimulatedUsbLoader()
        : m_state(std::make_shared<State>())
    {
        const std::shared_ptr<State> state = m_state;
        UsbBulkDevice::setFinder([state](quint16 vendor, quint16 product) -> std::unique_ptr<UsbBulkDevice> {
            QMutexLocker lock(&state->mutex);
            if (!state->attached || vendor != 0x04B4 || product != 0x00F9)
                return nullptr;
            ++state->devicesMade;
            state->selected = 0;
            return std::make_unique<Device>(state);
        });
    }
    ~SimulatedUsbLoader() { UsbBulkDevice::setFinder(nullptr); }

    // Change the script only while no upload runs.
    State &state() { return *m_state; }

    QList<QPair<quint8, QByteArray>> writes() const
    {
        QMutexLocker lock(&m_state->mutex);
        return m_state->writes;
    }
    int released() const
    {
        QMutexLocker lock(&m_state->mutex);
        return m_state->devicesReleased;
    }
    // The data blocks: the 1024-byte writes to 0x04.
    QByteArray dataBytes() const
    {
        QByteArray all;
        for (const auto &w : writes())
            if (w.first == 0x04 && w.second.size() == 1024)
                all += w.second;
        return all;
    }

private:
    class Device : public UsbBulkDevice
    {
    public:
        explicit Device(std::shared_ptr<State> state)
            : m_state(std::move(state))
        {
        }
        ~Device() override
        {
            QMutexLocker lock(&m_state->mutex);
            ++m_state->devicesReleased;
        }
        QString name() const override { return QStringLiteral("simulated loader"); }
        int alternateSettingCount() const override
        {
            QMutexLocker lock(&m_state->mutex);
            return m_state->settings.size() - 1;
        }
        bool selectAlternateSetting(int setting) override
        {
            QMutexLocker lock(&m_state->mutex);
            if (setting < 0 || setting >= m_state->settings.size())
                return false;
            m_state->selected = setting;
            return true;
        }
        QVector<quint8> endpointAddresses() const override
        {
            QMutexLocker lock(&m_state->mutex);
            return m_state->settings.value(m_state->selected);
        }
        int bulkWrite(quint8 endpoint, const char *data, int length) override
        {
            QMutexLocker lock(&m_state->mutex);
            int taken = length;
            if (length == 1024 && ++m_dataWrites == m_state->shortWrite)
                taken = length / 2;
            m_state->writes.append({endpoint, QByteArray(data, taken)});
            return taken;
        }
        int bulkRead(quint8, char *data, int length, int) override
        {
            QMutexLocker lock(&m_state->mutex);
            ++m_state->reads;
            const QByteArray done = QByteArray::fromHex("91010472ffffffffff");
            const QByteArray reply = m_state->doneAtRead > 0 && m_state->reads >= m_state->doneAtRead
                                         ? done
                                         : m_state->otherReply;
            const int n = qMin(length, reply.size());
            std::copy(reply.constBegin(), reply.constBegin() + n, data);
            return n;
        }

    private:
        std::shared_ptr<State> m_state;
        int m_dataWrites = 0;
    };

    std::shared_ptr<State> m_state;
};
