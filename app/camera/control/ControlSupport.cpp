#include "camera/control/ControlSupport.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "foundation/SettingDB.h"

namespace {

// The control table's rows (control/CameraControls.h), read for their
// record store and facts.
#define RANGE(member)                                                                                                 \
    [](CameraInfo &c) -> ControlRange * { return &c.member; }, nullptr, nullptr, nullptr
#define SWITCH(member, support)                                                                                       \
    nullptr, [](CameraInfo &c) -> bool * { return &c.member; }, [](const CameraInfo &c) -> bool { return c.support; }, \
        [](CameraInfo &c) -> bool * { return &c.support; }
#define FLAG(member, expression) nullptr, nullptr, [](const CameraInfo &c) -> bool { return expression; }, nullptr
#define KEPT(id)                                                                                                      \
    [](CameraInfo &c) -> ControlRange * { return &c.controlRanges[CameraControl::id]; }, nullptr, nullptr, nullptr
#define COLUMN(place, name, read) DbColumn{name, ColumnRead::read, place}
#define ADDED_COLUMN(name, read, defaultValue) DbColumn{name, ColumnRead::read, 0, defaultValue}
#define NO_COLUMN DbColumn{}
#define NO_FACTS DbColumn{}
#define CONTROL_FACTS(id, set, get, send, type, range, text, scheme, lacked, store, ...)                              \
    {CameraControl::id, store, __VA_ARGS__},

// Made from the same rows as the control table's, so an id is its row's index here too.
const ControlFacts kFacts[] = {CAMERA_CONTROLS(CONTROL_FACTS)};

#undef CONTROL_FACTS
#undef NO_FACTS
#undef NO_COLUMN
#undef ADDED_COLUMN
#undef COLUMN
#undef KEPT
#undef FLAG
#undef SWITCH
#undef RANGE

constexpr std::size_t kFactsCount = sizeof(kFacts) / sizeof(kFacts[0]);

// The camera table's columns of the controls, for the settings database.
std::vector<SettingDB::ControlColumn> controlColumns()
{
    std::vector<SettingDB::ControlColumn> columns;
    for (const ControlFacts &f : kFacts)
        if (f.column.name)
            columns.push_back({QString::fromLatin1(f.column.name), f.column.place, f.column.defaultValue});
    return columns;
}

// The database lies below the cameras, so it is handed the table; only the
// function is stored at start-up, the table is read when a statement needs it.
[[maybe_unused]] const bool kControlColumnsGiven = (SettingDB::setControlColumnSource(&controlColumns), true);

const ControlFacts kNoFacts{CameraControl::FocusMode, nullptr, nullptr, [](const CameraInfo &) { return false; },
                            nullptr};

} // namespace

const ControlFacts *controlFactsRows()
{
    return kFacts;
}

std::size_t controlFactsCount()
{
    return kFactsCount;
}

const ControlFacts &controlFacts(CameraControl id)
{
    const auto index = static_cast<std::size_t>(id);
    return index < kFactsCount ? kFacts[index] : kNoFacts;
}

std::map<CameraControl, ControlRange> keptControlRanges()
{
    std::map<CameraControl, ControlRange> ranges;
#define RANGE(member) false
#define SWITCH(member, support) false
#define FLAG(member, expression) false
#define KEPT(id) true
#define KEPT_RANGE(id, set, get, send, type, range, text, scheme, lacked, store, ...)                                  \
    if (store)                                                                                                        \
        ranges.emplace(CameraControl::id, ControlRange());
    CAMERA_CONTROLS(KEPT_RANGE)
#undef KEPT_RANGE
#undef KEPT
#undef FLAG
#undef SWITCH
#undef RANGE
    return ranges;
}

ControlSupport controlSupport(const CameraInfo &info, CameraControl id)
{
    ControlSupport support;
    const ControlFacts &row = controlFacts(id);
    if (row.id != id)
        return support;
    if (row.range) {
        support.hasRange = true;
        support.range = *row.range(const_cast<CameraInfo &>(info));
        support.supported = support.range.supported;
    } else {
        support.supported = row.flag(info);
    }
    return support;
}

std::map<CameraControl, ControlSupport> supportedControls(const CameraInfo &info)
{
    std::map<CameraControl, ControlSupport> map;
    for (std::size_t i = 0; i < cameraControlCount(); ++i) {
        const CameraControl id = cameraControlRows()[i].id;
        const ControlSupport support = controlSupport(info, id);
        if (support.supported)
            map.emplace(id, support);
    }
    return map;
}

void recordSaturation(CameraInfo &info, int value)
{
    info.monochrome = value == 0;
    if (value != 0)
        info.oldSaturation = value;
}

QVariant recordedValue(const CameraInfo &info, const ControlFacts &facts)
{
    CameraInfo &record = const_cast<CameraInfo &>(info); // the accessors only point into it
    if (facts.range)
        return facts.range(record)->value;
    if (facts.status)
        return *facts.status(record);
    return QVariant();
}

namespace {

template <typename Matches, typename Rank>
std::vector<const ControlFacts *> rankedRows(Matches matches, Rank rank)
{
    std::vector<const ControlFacts *> rows;
    for (std::size_t i = 0; i < controlFactsCount(); ++i)
        if (kFacts[i].range && matches(kFacts[i]))
            rows.push_back(&kFacts[i]);
    std::stable_sort(rows.begin(), rows.end(),
                     [&](const ControlFacts *a, const ControlFacts *b) { return rank(*a) < rank(*b); });
    return rows;
}

} // namespace

std::vector<const ControlFacts *> netRangeRows(const char *command)
{
    return rankedRows(
        [command](const ControlFacts &f) { return f.netRange.command && !std::strcmp(f.netRange.command, command); },
        [](const ControlFacts &f) { return f.netRange.rank; });
}

std::vector<const ControlFacts *> netSwitchRows(const char *command)
{
    std::vector<const ControlFacts *> rows;
    for (std::size_t i = 0; i < controlFactsCount(); ++i)
        if (kFacts[i].status && kFacts[i].netSwitch.command && !std::strcmp(kFacts[i].netSwitch.command, command))
            rows.push_back(&kFacts[i]);
    return rows;
}

std::vector<const ControlFacts *> netAbilityRows(AbilityGroup group)
{
    return rankedRows([group](const ControlFacts &f) { return f.netAbility.group == group; },
                      [](const ControlFacts &f) { return f.netAbility.rank; });
}

std::vector<const ControlFacts *> netGroupRows(NetGroup group)
{
    std::vector<const ControlFacts *> rows;
    for (std::size_t i = 0; i < controlFactsCount(); ++i)
        if (kFacts[i].netGroup.group == group)
            rows.push_back(&kFacts[i]);
    std::stable_sort(rows.begin(), rows.end(), [](const ControlFacts *a, const ControlFacts *b) {
        return a->netGroup.position < b->netGroup.position;
    });
    return rows;
}

std::vector<const ControlFacts *> netGroupReadRows(NetGroup group)
{
    std::vector<const ControlFacts *> rows = netGroupRows(group);
    std::stable_sort(rows.begin(), rows.end(), [](const ControlFacts *a, const ControlFacts *b) {
        return a->netGroup.readRank < b->netGroup.readRank;
    });
    return rows;
}

const char *controlGetterName(const ControlFacts &facts)
{
    // Made once, the first time any is asked for.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> all;
        for (std::size_t i = 0; i < cameraControlCount(); ++i) {
            std::string slot = cameraControlRows()[i].getSlot; // "onGet..."
            all.push_back(slot.size() > 2 ? "g" + slot.substr(3) : slot);
        }
        return all;
    }();
    const auto index = static_cast<std::size_t>(facts.id);
    return index < names.size() ? names[index].c_str() : "";
}
