// The in-memory camera behind a simulated camera's controls: its standard
// properties, and an extension unit that answers every selector as the
// cameras do (plain values, the selector-16 word, the selector-7 block with
// ranges, LEDs, the device-name write and the firmware-upgrade exchange).
// It logs every transfer it receives and can be told to misbehave, so
// tests can compare wire bytes and drive every failure path.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "DeviceControls.h"

namespace kt {

class SimulatedDeviceModel
{
public:
    enum class Op { Get, Set, Range };

    struct Transfer
    {
        Op op;
        int selector;
        std::vector<uint8_t> bytes; // written, or answered
        bool ok;
    };

    struct PropertyWrite
    {
        Property property;
        int32_t value;
        int32_t flags;
    };

    // Makes matching transfers fail: after skip of them went through, count
    // of them fail (-1: all). size 0 matches any length.
    struct Fault
    {
        Op op;
        int selector;
        int size = 0;
        int skip = 0;
        int count = -1;
    };

    // How the camera goes through a firmware upgrade.
    struct UpgradeScript
    {
        int readyState = 1;   // state answered after the length message
        int writingPolls = 2; // polls answered "still writing"; -1: never done
        int finalState = 2;   // 2 success, 3 failure
        int errorCode = 0;    // reported with state 3
    };

    explicit SimulatedDeviceModel(uint16_t pid);

    // How the controls change the generated picture: exposure time and
    // gain scale its brightness, the white-balance gains tint it while the
    // white balance is manual (automatic white balance keeps it neutral),
    // flip and mirror turn it.
    struct PictureTone
    {
        double brightness = 1.0; // 1 at the power-on exposure and gain
        int redShift = 0;        // added to the red and blue colour
        int blueShift = 0;       // difference signals
        bool flip = false;       // upside down
        bool mirror = false;     // left and right swapped
    };
    PictureTone pictureTone() const;

    // Standard properties and extension unit, as the backend uses them.
    bool hasCameraControl() const;
    bool hasVideoProcAmp() const;
    bool hasExtensionUnit() const;
    bool getProperty(Property p, int32_t *value, int32_t *flags);
    bool setProperty(Property p, int32_t value, int32_t flags);
    bool propertyRange(Property p, PropertyRange *range);
    bool xuGet(int selector, uint8_t *data, int length);
    bool xuSet(int selector, const uint8_t *data, int length);
    bool xuRange(int selector, XuRange *range);

    // Test side.
    void setInterfaces(bool cameraControl, bool videoProcAmp, bool extensionUnit);
    void putProperty(Property p, int32_t value, int32_t flags);
    void putPropertyRange(Property p, const PropertyRange &range);
    // Makes reads (get and range) and/or writes of a property fail.
    void failProperty(Property p, bool reads, bool writes);
    std::vector<PropertyWrite> propertyWrites() const;
    std::vector<Transfer> transfers() const;
    // Bytes written to one selector, in order, failed writes left out.
    std::vector<std::vector<uint8_t>> writesTo(int selector) const;
    void clearLogs();
    void addFault(const Fault &fault);
    void clearFaults();
    // Answers the next block read with a wrong block type in its echo.
    void corruptNextEcho();

    void putPlain(int selector, int32_t value);
    int32_t plain(int selector) const;
    void putWord(int customType, int subFunction, uint32_t value);
    uint32_t word(int customType, int subFunction) const;
    void putBlock(int blockType, const std::vector<uint8_t> &payload);
    std::vector<uint8_t> block(int blockType) const;
    void putBlockRange(int blockType, int readKind, const std::vector<uint8_t> &payload);
    void putRaw(int selector, const std::vector<uint8_t> &bytes); // selectors 18 and 19
    std::vector<uint8_t> raw(int selector) const;
    void putRange(int selector, const XuRange &range);
    void putLed(int ledIndex, int partIndex, uint32_t level);
    uint32_t led(int ledIndex, int partIndex) const;

    void setUpgradeScript(const UpgradeScript &script);
    std::vector<uint8_t> receivedFirmware() const;
    uint32_t announcedCrc() const;
    uint32_t announcedLength() const;
    std::string deviceName() const;

private:
    enum class Mode { Normal, Upgrade, Naming, Receiving, Writing, Done };

    bool faulted(Op op, int selector, int size);
    void log(Op op, int selector, const uint8_t *data, int length, bool ok);
    bool setLocked(int selector, const uint8_t *data, int length);
    bool getLocked(int selector, uint8_t *data, int length);
    bool blockWrite(const uint8_t *data);
    bool blockAnswer(uint8_t *data);
    bool upgradeWrite(const uint8_t *data, int length);
    void upgradeStatus(uint8_t *data);

    mutable std::mutex m_mutex;
    uint16_t m_pid;
    bool m_cameraControl = true, m_videoProcAmp = true, m_extensionUnit = true;

    struct PropertyState
    {
        int32_t value;
        int32_t flags;
        PropertyRange range;
    };
    std::array<PropertyState, kPropertyCount> m_properties;
    std::set<Property> m_failingReads, m_failingWrites;
    std::vector<PropertyWrite> m_propertyWrites;

    std::map<int, int32_t> m_plain;
    std::map<int, uint32_t> m_words; // customType * 2 + subFunction
    uint32_t m_wordRequest = 0;
    bool m_wordPending = false;
    std::map<int, std::vector<uint8_t>> m_blocks;
    std::map<int, std::array<std::vector<uint8_t>, 4>> m_blockRanges;
    std::vector<uint8_t> m_gpio;
    int m_blockType = -1, m_blockKind = 0;
    bool m_corruptEcho = false;
    std::map<int, std::vector<uint8_t>> m_raw;
    std::map<int, XuRange> m_ranges;
    std::map<int, uint32_t> m_leds; // ledIndex * 16 + partIndex
    int m_ledRequest = 0;

    Mode m_mode = Mode::Normal;
    UpgradeScript m_script;
    uint32_t m_crc = 0, m_length = 0, m_nextSequence = 1;
    bool m_sequenceBroken = false;
    int m_pollsLeft = 0, m_polls = 0;
    std::vector<uint8_t> m_firmware;
    std::string m_deviceName;

    std::vector<Fault> m_faults;
    std::vector<Transfer> m_transfers;
};

} // namespace kt
