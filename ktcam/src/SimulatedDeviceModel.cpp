// The simulated camera's controls and extension unit.
#include "SimulatedDeviceModel.h"

#include <algorithm>
#include <cstring>

#include "SelectorControls.h"

namespace kt {

namespace {

// Value selectors of the camera and their widths.
#define KT_SELECTOR_WIDTH(selector, width, ...) {selector, width},
// Built from the shared selector list, so a selector added there is accepted here too. A plain
// transfer whose length differs from the width is refused by setLocked and getLocked.
const std::map<int, int> kValueWidths = {KT_SELECTOR_CONTROLS(KT_SELECTOR_WIDTH)};
#undef KT_SELECTOR_WIDTH

// Standard property state at power-on: value, flags, range (min, max, step,
// default, accepted flags).
struct PropertyDefault
{
    Property property;
    // These two and the range are filled by one SIMULATED(...) entry, so the order of the members
    // must match the order in that macro.
    int32_t value, flags;
    PropertyRange range;
};
// The shared lists wrap their simulated values in SIMULATED(...), which each user defines for
// itself. Here it spreads into three initialisers; the constructor defines it again with a single
// argument for the selector list.
#define SIMULATED(value, flags, min, max, step, def, caps) value, flags, {min, max, step, def, caps}
#define KT_PROPERTY_DEFAULT(property, group, exports, stem, v4l2, simulated) {Property::property, simulated},
const PropertyDefault kPropertyDefaults[kPropertyCount] = {KT_PROPERTY_CONTROLS(KT_PROPERTY_DEFAULT)};
#undef KT_PROPERTY_DEFAULT
#undef SIMULATED

// Little-endian bytes, lowest first: le(1000, 2) gives E8 03. The width must not exceed 4, the
// size of the value being shifted.
std::vector<uint8_t> le(uint32_t v, int width)
{
    std::vector<uint8_t> b(static_cast<size_t>(width));
    for (int i = 0; i < width; ++i)
        b[static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
    return b;
}

// The inverse of le() for four bytes; the caller has checked that so many are there. The top byte
// is widened before the shift because 0x80 << 24 does not fit a signed int.
uint32_t u32(const uint8_t *p)
{
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

// Looks at the high byte alone, so 0xE544 and 0xE5FF both match. The answer decides how selector
// 17 is laid out and how m_leds is keyed.
bool isE5xx(uint16_t pid)
{
    return (pid & 0xFF00) == 0xE500;
}

bool isV848Family(uint16_t pid)
{
    return pid == 0x0848 || pid == 0x0488 || pid == 0x0482;
}

// The V848 family's zoom lens: 150 optical steps (its two-segment scale
// needs more than 130), then 100 digital ones; ranges pack the optical
// part in the low byte and the digital one in the high byte. It stands at
// position 200: the optical end and digital 50.
const PropertyRange kV848ZoomRange = {0x0000, 0x6496, 0x0101, 0x0000, kFlagManual};
// A plain count and not packed like the range: 150 + 50 = 200, where the packed form of the same
// place would be 0x3296.
constexpr int32_t kV848ZoomPosition = 200;

constexpr int kWbModeSelector = 14; // 1 automatic
constexpr int kBalancedGain = 256;
// One selector-7 transfer: five header bytes (a constant 1, block type, read flag, read kind,
// payload length) and then kPayload bytes, 5 + 55 = 60.
constexpr int kBlockSize = 60;
constexpr int kPayload = 55;
// Block types the camera only answers.
const std::set<int> kReadOnlyBlocks = {0, 8, 9, 250};
// Custom types of the selector-16 word the camera only answers.
const std::set<int> kReadOnlyWords = {10, 14};

} // namespace

// Fills the power-on state in layers: the shared lists first, then what depends on the product id,
// then the blocks. The order matters where a later line replaces an entry from the lists, as with
// the zoom property and the range of selector 17.
SimulatedDeviceModel::SimulatedDeviceModel(uint16_t pid) : m_pid(pid)
{
    // Each entry is placed by its own property number, so the order of the list is free.
    for (const PropertyDefault &d : kPropertyDefaults)
        m_properties[static_cast<size_t>(d.property)] = {d.value, d.flags, d.range};
    if (isV848Family(pid))
        m_properties[static_cast<size_t>(Property::Zoom)] = {kV848ZoomPosition, kFlagManual, kV848ZoomRange};
#define SIMULATED(value) value
#define RANGE(min, max, step, def) XuRange{true, min, max, step, true, def}
#define NO_RANGE XuRange{}
#define KT_SELECTOR_STATE(selector, width, exports, stem, label, value, range)                                         \
    m_plain[selector] = value;                                                                                         \
    if (const XuRange r = range; r.hasRange)                                                                           \
        m_ranges[selector] = r;
    KT_SELECTOR_CONTROLS(KT_SELECTOR_STATE)
#undef KT_SELECTOR_STATE
#undef NO_RANGE
#undef RANGE
#undef SIMULATED
    // Two LEDs of four parts each, levels 0..100.
    m_ranges[17] = isE5xx(pid) ? XuRange{true, 0, 255, 1, true, 128} : XuRange{true, 0, 0x24000064, 1, true, 50};
    // Words are keyed by custom type * 2 + sub-function, the same number as the top five bits of a
    // selector-16 transfer: type 14, sub-function 0 is key 28.
    m_words[14 * 2] = 'C';
    m_words[10 * 2] = 1;
    m_blocks[0] = {0x4B, 0x54, 0x00, 0x12, 0x76, 0xA5, 0x5A, 0x01};
    m_blocks[1] = {0};
    m_blocks[2] = {0, 0, 128, 128, 255, 255};
    m_blocks[3] = {0};
    m_blocks[4] = {0};
    // Block type 5 lives here and not in m_blocks, because it is written one entry at a time but
    // read as a whole.
    m_gpio = {0, 1, 0, 1};
    m_blocks[6] = {0, 25};
    m_blocks[7] = le(1000, 2);
    m_blocks[8] = {1, 3};
    m_blocks[9] = le(12345, 4);
    m_blocks[10] = {1, 0, 0, 0, 0, 0x80, 0x07, 0x38, 0x04};
    m_blocks[11] = {1, 0, 0, 0, 0, 0x80, 0x07, 0x38, 0x04};
    m_blocks[12] = {0};
    m_blocks[13] = {0};
    m_blocks[14] = le(0, 4);
    m_blocks[15] = {5};
    m_blocks[16] = le(2, 4);
    m_blocks[250] = {0xFF, 0x0F, 0x03};
    // The four payloads answer read kinds 1 to 4 in this order. The third equals the block's
    // initial content above, so change both together.
    m_blockRanges[6] = {std::vector<uint8_t>{1, 20}, {0, 60}, {0, 25}, {0, 1}};
    m_blockRanges[7] = {le(100, 2), le(60000, 2), le(1000, 2), le(100, 2)};
    m_blockRanges[14] = {le(0, 4), le(100, 4), le(0, 4), le(1, 4)};
    m_blockRanges[15] = {std::vector<uint8_t>{1}, {10}, {5}, {1}};
    m_blockRanges[16] = {le(0, 4), le(7, 4), le(2, 4), le(1, 4)};
    // Selectors 18 and 19 must hold exactly nine bytes, since getLocked copies the whole vector
    // into a nine-byte answer.
    m_raw[18] = std::vector<uint8_t>(9, 0);
    m_raw[19] = {0x0F, 10, 20, 30, 40, 50, 60, 70, 80};
}

bool SimulatedDeviceModel::hasCameraControl() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_cameraControl;
}

bool SimulatedDeviceModel::hasVideoProcAmp() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_videoProcAmp;
}

// The same flag gates xuGet, xuSet and xuRange, which fail while it is off.
bool SimulatedDeviceModel::hasExtensionUnit() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_extensionUnit;
}

// On an injected failure neither output is touched, so the caller must look at the result before
// using them.
bool SimulatedDeviceModel::getProperty(Property p, int32_t *value, int32_t *flags)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_failingReads.count(p))
        return false;
    const PropertyState &s = m_properties[static_cast<size_t>(p)];
    *value = s.value;
    *flags = s.flags;
    return true;
}

// Accepts a write if the flags are allowed and does not compare the value with the range. Refused
// writes change nothing and do not appear in propertyWrites().
bool SimulatedDeviceModel::setProperty(Property p, int32_t value, int32_t flags)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_failingWrites.count(p))
        return false;
    PropertyState &s = m_properties[static_cast<size_t>(p)];
    // Each flag bit set must also be in caps; one bit too many refuses the write.
    if ((flags & s.range.caps) != flags)
        return false;
    m_propertyWrites.push_back({p, value, flags});
    s.flags = flags;
    // In automatic mode the value sent is ignored and the last manual one stays readable, although
    // the log above keeps what was sent.
    if (!(flags & kFlagAuto))
        s.value = value;
    return true;
}

bool SimulatedDeviceModel::propertyRange(Property p, PropertyRange *range)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_failingReads.count(p))
        return false;
    *range = m_properties[static_cast<size_t>(p)].range;
    return true;
}

// Decides whether this transfer fails and uses up the matching fault. Size 0 matches any length,
// and a negative count never runs out. With skip 2 and count 1, two matching transfers pass, the
// third fails and later ones pass again. Like the other private helpers it expects m_mutex to be
// held; calling a public method from one would lock the mutex twice.
bool SimulatedDeviceModel::faulted(Op op, int selector, int size)
{
    for (Fault &f : m_faults) {
        if (f.op != op || f.selector != selector || (f.size != 0 && f.size != size) || f.count == 0)
            continue;
        // The search goes on after a skip, so one transfer can count down several waiting faults
        // and still be failed by a later one.
        if (f.skip > 0) {
            --f.skip;
            continue;
        }
        if (f.count > 0)
            --f.count;
        return true;
    }
    return false;
}

// Copies the bytes, as the caller's buffer may be gone when the log is read. A range request
// passes null with length 0, which gives an empty vector.
void SimulatedDeviceModel::log(Op op, int selector, const uint8_t *data, int length, bool ok)
{
    m_transfers.push_back({op, selector, std::vector<uint8_t>(data, data + length), ok});
}

bool SimulatedDeviceModel::xuSet(int selector, const uint8_t *data, int length)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // The order of the tests matters: without an extension unit no fault is used up, and an
    // injected fault stops the write before it reaches the state. The transfer is logged in either
    // case.
    const bool ok = m_extensionUnit && !faulted(Op::Set, selector, length) && setLocked(selector, data, length);
    log(Op::Set, selector, data, length, ok);
    return ok;
}

bool SimulatedDeviceModel::xuGet(int selector, uint8_t *data, int length)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // The answer is built in a zeroed copy, so a failed read leaves the caller's buffer as it was.
    // An injected fault also leaves a pending word or block request in place, and a retry can
    // still fetch it.
    std::vector<uint8_t> answer(static_cast<size_t>(length), 0);
    const bool ok = m_extensionUnit && !faulted(Op::Get, selector, length) && getLocked(selector, answer.data(), length);
    if (ok)
        std::memcpy(data, answer.data(), static_cast<size_t>(length));
    log(Op::Get, selector, answer.data(), length, ok);
    return ok;
}

bool SimulatedDeviceModel::xuRange(int selector, XuRange *range)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const bool ok = m_extensionUnit && !faulted(Op::Range, selector, 0);
    if (ok) {
        // A selector without a range is not a failure: the call succeeds with an empty XuRange.
        const auto it = m_ranges.find(selector);
        *range = it == m_ranges.end() ? XuRange{} : it->second;
    }
    log(Op::Range, selector, nullptr, 0, ok);
    return ok;
}

// Dispatches on selector and length together. The special transfers come first and plain values
// last, since selector 1 carries upgrade packets, the device name or the version depending on the
// length.
bool SimulatedDeviceModel::setLocked(int selector, const uint8_t *data, int length)
{
    if (selector == 1 && (length == 5 || length == 512))
        return upgradeWrite(data, length);
    // A name is taken once after the naming command below: byte 1 is its length, at most 62
    // because two of the 64 bytes are header. A refused name leaves the naming mode on, so it can
    // be sent again.
    if (selector == 1 && length == 64) {
        if (m_mode != Mode::Naming || data[0] != 1 || data[1] > 62)
            return false;
        m_deviceName.assign(reinterpret_cast<const char *>(data + 2), data[1]);
        m_mode = Mode::Normal;
        return true;
    }
    // Both commands are accepted in any mode, so an upgrade can be started again after an earlier
    // one has ended or stopped halfway.
    if (selector == 5 && length == 2) {
        if (data[0] == 0x01 && data[1] == 0x06) {
            m_mode = Mode::Upgrade;
            return true;
        }
        if (data[0] == 0x01 && data[1] == 0x12) {
            m_mode = Mode::Naming;
            return true;
        }
        return false;
    }
    if (selector == 7)
        return length == kBlockSize && blockWrite(data);
    if (selector == 16 && length == 4) {
        // The word packs custom type (bits 31..28), sub-function (27), read flag (26) and a 26-bit
        // value. 0xE4000000 thus asks for type 14, sub-function 0, which is key 28; nothing is
        // stored, and the next four-byte get answers it.
        const uint32_t w = u32(data);
        const int key = static_cast<int>(w >> 27);
        if (w & 0x04000000) {
            m_wordRequest = w;
            m_wordPending = true;
            return true;
        }
        // Dropping the sub-function bit makes both sub-functions of such a type read-only.
        if (kReadOnlyWords.count(key >> 1))
            return false;
        m_words[key] = w & 0x3FFFFFF;
        return true;
    }
    if (selector == 17 && length == 4) {
        const uint32_t w = u32(data);
        // These models send four levels at once, one byte per part, and 0xFF means leave this part
        // alone: FF 50 FF FF sets part 1 to 0x50 and nothing else.
        if (isE5xx(m_pid)) {
            for (int i = 0; i < 4; ++i)
                if (data[i] != 0xFF)
                    m_leds[i] = data[i];
        } else if (w & 0x80000000u) {
            // Bit 31 turns the word into a query that picks the LED for later gets. Bits 30..28
            // are the LED and 27..24 the part: 0xA4000000 asks for LED 2, part 4, key 2 * 16 + 4 =
            // 36. The same word without bit 31 sets the level in its low 24 bits.
            m_ledRequest = static_cast<int>(((w >> 28) & 7) * 16 + ((w >> 24) & 0xF));
        } else {
            m_leds[static_cast<int>(((w >> 28) & 7) * 16 + ((w >> 24) & 0xF))] = w & 0xFFFFFF;
        }
        return true;
    }
    if ((selector == 18 || selector == 19) && length == 9) {
        m_raw[selector].assign(data, data + 9);
        return true;
    }
    const auto width = kValueWidths.find(selector);
    // Selector 1 has a width and can be read as a plain value, but a plain write to it is refused.
    if (width == kValueWidths.end() || width->second != length || selector == 1)
        return false;
    int32_t v = 0;
    DeviceControls::decodeValue(data, length, &v);
    // Stored as sent: m_ranges is reported by xuRange and not applied here.
    m_plain[selector] = v;
    // Automatic white balance settles on balanced gains, which a switch to
    // manual (or a one-shot balance) then reads back.
    if (selector == kWbModeSelector && v == 1)
        for (int gain : {10, 11, 12})
            m_plain[gain] = kBalancedGain;
    return true;
}

bool SimulatedDeviceModel::getLocked(int selector, uint8_t *data, int length)
{
    // Upgrade status exists once the upgrade command was accepted; before that, and while naming,
    // the read fails.
    if (selector == 1 && length == 512) {
        if (m_mode == Mode::Normal || m_mode == Mode::Naming)
            return false;
        upgradeStatus(data);
        return true;
    }
    if (selector == 7)
        return length == kBlockSize && blockAnswer(data);
    if (selector == 16 && length == 4) {
        if (!m_wordPending)
            return false;
        // One request gives one answer, so a second get without a new request fails.
        m_wordPending = false;
        const uint32_t value = m_words[static_cast<int>(m_wordRequest >> 27)];
        // Echoes the key and read flag of the request beside the value, so the caller can tell
        // which word it got. A request of 0xE4000000 with 'C' stored is answered by 0xE4000043.
        const std::vector<uint8_t> b = le((m_wordRequest & 0xFC000000u) | (value & 0x3FFFFFF), 4);
        std::copy(b.begin(), b.end(), data);
        return true;
    }
    if (selector == 17 && length == 4) {
        uint32_t w = 0;
        if (isE5xx(m_pid)) {
            // Parts that were never set read as 0. Levels 1, 2, 3 and 4 come back as 0x04030201.
            for (int i = 0; i < 4; ++i)
                w |= (m_leds.count(i) ? m_leds[i] & 0xFF : 0) << (8 * i);
        } else {
            // The LED query is not used up, unlike a word request: repeated gets return the same
            // LED until another is picked. The answer carries the level without the address.
            w = m_leds[m_ledRequest] & 0xFFFFFF;
        }
        const std::vector<uint8_t> b = le(w, 4);
        std::copy(b.begin(), b.end(), data);
        return true;
    }
    if ((selector == 18 || selector == 19) && length == 9) {
        std::copy(m_raw[selector].begin(), m_raw[selector].end(), data);
        return true;
    }
    const auto width = kValueWidths.find(selector);
    if (width == kValueWidths.end() || width->second != length)
        return false;
    const std::vector<uint8_t> b = le(static_cast<uint32_t>(m_plain[selector]), length);
    std::copy(b.begin(), b.end(), data);
    return true;
}

// Handles both directions of the block protocol: with read flag 1 it notes what the next get shall
// return, with 0 it stores a payload.
bool SimulatedDeviceModel::blockWrite(const uint8_t *data)
{
    if (data[0] != 1 || data[4] > kPayload)
        return false;
    const int type = data[1];
    if (data[2] == 1) {
        m_blockType = type;
        // Kind 0 is the current content, kinds 1 to 4 are the entries of m_blockRanges.
        m_blockKind = data[3];
        return data[3] <= 4;
    }
    if (data[2] != 0 || kReadOnlyBlocks.count(type))
        return false;
    const int n = data[4];
    if (type == 5) {
        if (n != 2)
            return false;
        // The payload is an index and its new value. Index 6 on the initial four entries grows the
        // list to seven, with 0 in the two between.
        if (data[5] >= m_gpio.size())
            m_gpio.resize(data[5] + 1u, 0);
        m_gpio[data[5]] = data[6];
        return true;
    }
    // Replaces the whole block, so a shorter payload also shortens it and a length of 0 empties
    // it.
    m_blocks[type].assign(data + 5, data + 5 + n);
    return true;
}

bool SimulatedDeviceModel::blockAnswer(uint8_t *data)
{
    if (m_blockType < 0)
        return false;
    const int type = m_blockType;
    // The request is used up before anything can fail, so a missing range also needs a new
    // request. -1 stands for no request pending.
    m_blockType = -1;
    std::vector<uint8_t> payload;
    if (m_blockKind == 0) {
        // A type that was never filled answers successfully with length 0, whereas a missing range
        // below fails.
        payload = type == 5 ? m_gpio : m_blocks[type];
    } else {
        const auto it = m_blockRanges.find(type);
        if (it == m_blockRanges.end())
            return false;
        payload = it->second[static_cast<size_t>(m_blockKind - 1)];
    }
    std::memset(data, 0, kBlockSize);
    data[0] = 1;
    // The echoed type lets the caller match answer and request. The injected fault makes it one
    // too low, and 255 for type 0, for this one answer.
    data[1] = static_cast<uint8_t>(m_corruptEcho ? type - 1 : type);
    data[2] = 1;
    data[3] = static_cast<uint8_t>(m_blockKind);
    m_corruptEcho = false;
    // A length byte beyond the block is passed on as the camera claims it.
    data[4] = static_cast<uint8_t>(payload.size());
    std::copy(payload.begin(), payload.begin() + std::min<size_t>(payload.size(), kPayload), data + 5);
    return true;
}

// Takes the upgrade in a fixed order: checksum, length, then data packets. The checksum must come
// first, since the length ends the mode in which it is accepted.
bool SimulatedDeviceModel::upgradeWrite(const uint8_t *data, int length)
{
    if (length == 5 && m_mode == Mode::Upgrade && data[0] == 0x03) {
        m_crc = u32(data + 1);
        return true;
    }
    if (length == 5 && m_mode == Mode::Upgrade && data[0] == 0x01) {
        m_length = u32(data + 1);
        m_mode = Mode::Receiving;
        // Announcing a length discards the image of the previous upgrade and expects packet
        // numbers from 1 again.
        m_firmware.clear();
        m_nextSequence = 1;
        m_sequenceBroken = false;
        return true;
    }
    if (length == 512 && m_mode == Mode::Receiving && data[0] == 0x02) {
        // A wrong number does not fail the transfer: the data is stored and the error shows in the
        // final status. The expected number advances regardless, and the flag stays set until the
        // next announced length.
        if (u32(data + 1) != m_nextSequence)
            m_sequenceBroken = true;
        ++m_nextSequence;
        // The last packet is padded, so no more is taken than was announced. For 1000 bytes the
        // first packet gives 507 and the second 493; a further one adds nothing.
        const size_t room = m_length - m_firmware.size();
        m_firmware.insert(m_firmware.end(), data + 5, data + 5 + std::min<size_t>(room, 507));
        return true;
    }
    return false;
}

// Polling is what moves the upgrade on: the state advances when status is read, not with time.
// Byte 0 of the answer is the state, byte 1 the percentage and byte 2 an error code.
void SimulatedDeviceModel::upgradeStatus(uint8_t *data)
{
    std::memset(data, 0, 512);
    switch (m_mode) {
    case Mode::Upgrade: data[0] = 0; break;
    case Mode::Receiving:
        data[0] = static_cast<uint8_t>(m_script.readyState);
        data[1] = static_cast<uint8_t>(m_length ? m_firmware.size() * 100 / m_length : 100);
        // Everything arrived: the camera starts writing its flash.
        if (m_firmware.size() == m_length) {
            m_mode = Mode::Writing;
            m_pollsLeft = m_script.writingPolls;
            m_polls = 0;
        }
        break;
    case Mode::Writing:
        // With writingPolls 3, three polls report 10, 20 and 30 percent and the fourth gives the
        // result. A negative number is not counted down, so the writing never ends.
        if (m_pollsLeft != 0) {
            if (m_pollsLeft > 0)
                --m_pollsLeft;
            ++m_polls;
            data[0] = 4;
            // Held at 99 so that 100 appears with the final success alone.
            data[1] = static_cast<uint8_t>(std::min(99, m_polls * 10));
            break;
        }
        m_mode = Mode::Done;
        [[fallthrough]];
    case Mode::Done: {
        // Uses the reflected CRC-32 polynomial but starts from 0 and does not invert the end, so a
        // usual CRC-32 routine gives another number for the same bytes. The sender must compute it
        // this way.
        uint32_t crc = 0;
        for (uint8_t byte : m_firmware) {
            crc ^= byte;
            for (int k = 0; k < 8; ++k)
                crc = (crc & 1) ? 0xEDB88320u ^ (crc >> 1) : crc >> 1;
        }
        const bool intact = crc == m_crc && !m_sequenceBroken;
        // The script can turn a good image into a failure, but it can't make a damaged one
        // succeed. Error 0x10 marks a wrong checksum or packet order; otherwise the script's own
        // code is reported.
        if (m_script.finalState == 2 && intact) {
            data[0] = 2;
            data[1] = 100;
        } else {
            data[0] = 3;
            data[1] = static_cast<uint8_t>(std::min(99, m_polls * 10));
            data[2] = static_cast<uint8_t>(intact ? m_script.errorCode : 0x10);
        }
        break;
    }
    default: break;
    }
}

void SimulatedDeviceModel::setInterfaces(bool cameraControl, bool videoProcAmp, bool extensionUnit)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_cameraControl = cameraControl;
    m_videoProcAmp = videoProcAmp;
    m_extensionUnit = extensionUnit;
}

// Sets the state directly, without the caps test, the injected failures or an entry in
// propertyWrites().
void SimulatedDeviceModel::putProperty(Property p, int32_t value, int32_t flags)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_properties[static_cast<size_t>(p)].value = value;
    m_properties[static_cast<size_t>(p)].flags = flags;
}

// The new caps apply from the next setProperty; the current value and flags are not adjusted to
// them.
void SimulatedDeviceModel::putPropertyRange(Property p, const PropertyRange &range)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_properties[static_cast<size_t>(p)].range = range;
}

// Replaces the earlier choice for this property, so two false arguments clear it. Failing reads
// cover propertyRange as well as getProperty.
void SimulatedDeviceModel::failProperty(Property p, bool reads, bool writes)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_failingReads.erase(p);
    m_failingWrites.erase(p);
    if (reads)
        m_failingReads.insert(p);
    if (writes)
        m_failingWrites.insert(p);
}

std::vector<SimulatedDeviceModel::PropertyWrite> SimulatedDeviceModel::propertyWrites() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_propertyWrites;
}

std::vector<SimulatedDeviceModel::Transfer> SimulatedDeviceModel::transfers() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_transfers;
}

// Lists accepted writes in the order sent; refused and faulted ones appear in transfers() alone.
std::vector<std::vector<uint8_t>> SimulatedDeviceModel::writesTo(int selector) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<std::vector<uint8_t>> out;
    for (const Transfer &t : m_transfers)
        if (t.op == Op::Set && t.selector == selector && t.ok)
            out.push_back(t.bytes);
    return out;
}

// Empties the records only; the camera's state and the waiting faults remain.
void SimulatedDeviceModel::clearLogs()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_transfers.clear();
    m_propertyWrites.clear();
}

// Faults are tried in the order they were added.
void SimulatedDeviceModel::addFault(const Fault &fault)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_faults.push_back(fault);
}

void SimulatedDeviceModel::clearFaults()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_faults.clear();
}

void SimulatedDeviceModel::corruptNextEcho()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_corruptEcho = true;
}

// Stores without the width test, so it also reaches selector 1. Setting automatic white balance
// this way does not reset the gains, as setLocked would.
void SimulatedDeviceModel::putPlain(int selector, int32_t value)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_plain[selector] = value;
}

SimulatedDeviceModel::PictureTone SimulatedDeviceModel::pictureTone() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Looks up with find because this method is const and operator[] would insert a missing entry.
    const auto plainOr = [this](int selector, int32_t fallback) {
        const auto it = m_plain.find(selector);
        return it == m_plain.end() ? fallback : it->second;
    };
    PictureTone tone;
    // Exposure below 1 counts as 1, which keeps the product from being zero or negative on that
    // account.
    const double time = std::max(1, plainOr(8, 300));
    const double gain = m_properties[static_cast<size_t>(Property::Gain)].value;
    // Time 300 and gain 0 give 1.0, time 300 and gain 25 give 1.5. Time 600 with gain 50 reaches
    // 4.0, the upper bound.
    tone.brightness = std::min(4.0, std::max(0.05, time / 300.0 * (1.0 + gain / 50.0)));
    // Red and blue gains away from green's move the colour, by a level per
    // four gain steps, bounded.
    if (plainOr(kWbModeSelector, 1) != 1) {
        const int green = plainOr(11, kBalancedGain);
        // A red gain of 296 against green 256 shifts by 40 / 4 = 10 levels; raising all three
        // gains equally shifts nothing.
        tone.redShift = std::max(-100, std::min(100, (plainOr(10, kBalancedGain) - green) / 4));
        tone.blueShift = std::max(-100, std::min(100, (plainOr(12, kBalancedGain) - green) / 4));
    }
    tone.flip = plainOr(2, 0) != 0;
    tone.mirror = plainOr(3, 0) != 0;
    return tone;
}

int32_t SimulatedDeviceModel::plain(int selector) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto it = m_plain.find(selector);
    return it == m_plain.end() ? 0 : it->second;
}

// Skips the read-only test, so types 10 and 14 can be set here. Bits above the 26 value bits are
// masked off in the answer.
void SimulatedDeviceModel::putWord(int customType, int subFunction, uint32_t value)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_words[customType * 2 + subFunction] = value;
}

uint32_t SimulatedDeviceModel::word(int customType, int subFunction) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto it = m_words.find(customType * 2 + subFunction);
    return it == m_words.end() ? 0 : it->second;
}

// Also reaches the read-only types and has no length limit: a 60-byte payload is answered with
// length 60 and its first 55 bytes.
void SimulatedDeviceModel::putBlock(int blockType, const std::vector<uint8_t> &payload)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (blockType == 5)
        m_gpio = payload;
    else
        m_blocks[blockType] = payload;
}

std::vector<uint8_t> SimulatedDeviceModel::block(int blockType) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (blockType == 5)
        return m_gpio;
    const auto it = m_blocks.find(blockType);
    return it == m_blocks.end() ? std::vector<uint8_t>() : it->second;
}

// readKind is numbered as in a read request, 1 to 4. Kind 0 has no place here, as it is the
// content that putBlock sets.
void SimulatedDeviceModel::putBlockRange(int blockType, int readKind, const std::vector<uint8_t> &payload)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_blockRanges[blockType][static_cast<size_t>(readKind - 1)] = payload;
}

void SimulatedDeviceModel::putRaw(int selector, const std::vector<uint8_t> &bytes)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_raw[selector] = bytes;
    // Pads with zeros or cuts to the nine bytes that getLocked copies.
    m_raw[selector].resize(9, 0);
}

std::vector<uint8_t> SimulatedDeviceModel::raw(int selector) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto it = m_raw.find(selector);
    return it == m_raw.end() ? std::vector<uint8_t>() : it->second;
}

void SimulatedDeviceModel::putRange(int selector, const XuRange &range)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_ranges[selector] = range;
}

void SimulatedDeviceModel::putLed(int ledIndex, int partIndex, uint32_t level)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Must form the same key as selector 17: LED 2, part 4 is 36, while on the E5xx models the
    // part alone counts and ledIndex is ignored.
    m_leds[isE5xx(m_pid) ? partIndex : ledIndex * 16 + partIndex] = level;
}

uint32_t SimulatedDeviceModel::led(int ledIndex, int partIndex) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto it = m_leds.find(isE5xx(m_pid) ? partIndex : ledIndex * 16 + partIndex);
    return it == m_leds.end() ? 0 : it->second;
}

// writingPolls is read once, when the last byte has been reported; the other settings are read at
// each status, so changing them affects an upgrade already under way.
void SimulatedDeviceModel::setUpgradeScript(const UpgradeScript &script)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_script = script;
}

// Holds what has arrived so far, without padding, and keeps it after the upgrade until a new
// length is announced.
std::vector<uint8_t> SimulatedDeviceModel::receivedFirmware() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_firmware;
}

uint32_t SimulatedDeviceModel::announcedCrc() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_crc;
}

uint32_t SimulatedDeviceModel::announcedLength() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_length;
}

std::string SimulatedDeviceModel::deviceName() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_deviceName;
}

} // namespace kt
