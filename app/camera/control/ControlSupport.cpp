#include "camera/control/ControlSupport.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "foundation/SettingDB.h"

namespace {

// The control table's rows (control/CameraControls.h), read for their
// record store and facts.
#define RANGE(member)                                                                                                 \
    [](CameraInfo &c) -> ControlRange * { return &c.member; }, nullptr, nullptr, nullptr, false
#define SWITCH(member, support)                                                                                       \
    nullptr, [](CameraInfo &c) -> bool * { return &c.member; }, [](const CameraInfo &c) -> bool { return c.support; }, \
        [](CameraInfo &c) -> bool * { return &c.support; }, false
#define FLAG(member, expression)                                                                                      \
    nullptr, nullptr, [](const CameraInfo &c) -> bool { return expression; }, nullptr, false
#define KEPT(id)                                                                                                      \
    [](CameraInfo &c) -> ControlRange * { return &c.controlRanges[CameraControl::id]; }, nullptr, nullptr, nullptr, true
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

// The table's rows, then any added before the first camera (addControlFacts).
std::vector<ControlFacts> &factsTable()
{
    static std::vector<ControlFacts> rows(std::begin(kFacts), std::end(kFacts));
    return rows;
}

// The camera table's columns of the controls, for the settings database.
std::vector<SettingDB::ControlColumn> controlColumns()
{
    std::vector<SettingDB::ControlColumn> columns;
    for (const ControlFacts &f : factsTable())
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
    return factsTable().data();
}

std::size_t controlFactsCount()
{
    return factsTable().size();
}

const ControlFacts &controlFacts(CameraControl id)
{
    const auto index = static_cast<std::size_t>(id);
    return index < factsTable().size() ? factsTable()[index] : kNoFacts;
}

bool addControlFacts(const ControlFacts &row)
{
    if (static_cast<std::size_t>(row.id) != factsTable().size() || !row.kept || !row.range)
        return false;
    factsTable().push_back(row);
    return true;
}

std::map<CameraControl, ControlRange> keptControlRanges()
{
    std::map<CameraControl, ControlRange> ranges;
    for (const ControlFacts &f : factsTable())
        if (f.kept)
            ranges.emplace(f.id, ControlRange());
    return ranges;
}

void decideKeptSupport(CameraInfo &info, const std::function<bool(const ControlFacts &)> &offered)
{
    for (const ControlFacts &f : factsTable())
        if (f.kept)
            f.range(info)->supported = offered(f);
}

bool namedByFirstGeneration(const ControlFacts &facts)
{
    return facts.netRange.command || facts.netSwitch.command;
}

bool namedBySecondGeneration(const ControlFacts &facts)
{
    return facts.netAbility.group != AbilityGroup::None || facts.netGroup.group != NetGroup::None;
}

void restoreKeptValues(CameraInfo &info, const std::map<CameraControl, int> &saved)
{
    for (const auto &[id, value] : saved) {
        const ControlFacts &f = controlFacts(id);
        if (f.id == id && f.kept && f.range(info)->supported)
            f.range(info)->value = value;
    }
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
    for (const ControlFacts &f : factsTable()) {
        const CameraControl id = f.id;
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
    for (const ControlFacts &f : factsTable())
        if (f.range && matches(f))
            rows.push_back(&f);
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
    for (const ControlFacts &f : factsTable())
        if (f.status && f.netSwitch.command && !std::strcmp(f.netSwitch.command, command))
            rows.push_back(&f);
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
    for (const ControlFacts &f : factsTable())
        if (f.netGroup.group == group)
            rows.push_back(&f);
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
