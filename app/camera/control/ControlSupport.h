// Which of the table's controls a camera offers, and within what bounds,
// read from its record: the record's ControlRange members and support
// flags stay the storage, this is the one question asked of them. Beside
// it, the facts each control carries outside the device: where its value
// lives in the record, its column of the camera table, its key in the
// settings file and where the network cameras report its bounds.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <map>
#include <vector>

#include <QVariant>

#include "camera/CameraInfo.h"
#include "camera/control/CameraControls.h"

struct ControlSupport
{
    bool supported = false;
    // Filled for the controls whose bounds are a ControlRange; the others
    // (modes, switches) carry the default-constructed range.
    bool hasRange = false;
    ControlRange range;
};

ControlSupport controlSupport(const CameraInfo &info, CameraControl id);
// Every supported control of the record, by id.
std::map<CameraControl, ControlSupport> supportedControls(const CameraInfo &info);

// A saturation value stored in the record: no saturation is the monochrome
// picture, and the last colour saturation is kept for switching back.
void recordSaturation(CameraInfo &info, int value);

// How a column of the camera table reads back into the record. Plain: -1
// means "not offered" and leaves the value as it was; Whole: -1 means "not
// offered" and is kept as the value too; Switch: 0/1 or true/false; Own:
// read by the control's own code (its mode decides), written like the rest.
enum class ColumnRead { Plain, Whole, Switch, Own };

// A control's column of the camera table. The table's fixed layout gives
// each of its columns a place (1 is "id"); a column a control adds after
// that layout has place 0 and a value for the rows that name none (a
// model's default row, the rows of an older file).
struct DbColumn
{
    const char *name = nullptr; // null: not kept in the camera table
    ColumnRead read = ColumnRead::Own;
    int place = 0;
    int defaultValue = -1;
};

// Where a network camera reports a control's bounds: the request (first
// generation) or ability group (second) and the member's key; rank orders
// the members within their request, since a missing member ends the read.
enum class AbilityGroup { None, Image, ImageOptional, Motor };

struct NetRangeKey
{
    const char *command = nullptr; // first generation: the "default_..." request
    const char *member = nullptr;
    int rank = 0;
    int offset = 0;
    int valueRank = 0; // its place when the image group's values are read back
};

struct NetAbilityKey
{
    AbilityGroup group = AbilityGroup::None;
    const char *member = nullptr;
    int rank = 0;
};

// The second generation's request groups that carry a whole set of
// values: the member's key (the same in the set request, the query and the
// reply), its place in the packed group, its rank in the read-back, and
// whether the reply may lack it (and whether the device's value is then
// taken as known).
enum class NetGroup { None, ImageValues, ImageSwitches };
// How many places each packed group has (the table's rows fill them all).
constexpr std::size_t kImageValuePlaces = 8;
constexpr std::size_t kImageSwitchPlaces = 7;
using ImageValues = std::array<int, kImageValuePlaces>;
using ImageSwitches = std::array<bool, kImageSwitchPlaces>;
enum class GroupRead { Always, IfPresent, IfPresentUnknown };

// The generic network camera's product-ability bit that offers the
// control (word -1: none, or set by the control's own rule).
struct AbilityBit
{
    int word = -1;
    int bit = 0;
};

struct NetGroupKey
{
    NetGroup group = NetGroup::None;
    const char *member = nullptr;
    int position = 0;
    int readRank = 0;
    GroupRead read = GroupRead::Always;
    bool sent = true; // false: read back, never sent
};

// The first generation's on/off request that carries a switch
// ("img_mirror_flip"): it is sent as "set_img_mirror_flip" with every
// switch the request carries, and read back by the query of that name,
// with the stream index or not.
struct NetSwitchKey
{
    const char *command = nullptr;
    const char *member = nullptr;
    bool withIndex = false;
};

struct ControlFacts
{
    CameraControl id;
    ControlRange *(*range)(CameraInfo &); // the bounds and value, for Range rows
    bool *(*status)(CameraInfo &);        // the on/off member, for Switch rows
    bool (*flag)(const CameraInfo &);     // support, where there is no range
    bool *(*supportFlag)(CameraInfo &);   // the support member of a Switch row
    // A control added after the camera table's layout, its bounds in the
    // record's map: the transport's fill alone says whether the camera has
    // it, and its column keeps a value only for a camera that has it.
    bool kept = false;
    DbColumn column;
    const char *jsonKey = nullptr; // null: no member of its own in the settings file
    NetRangeKey netRange;
    NetAbilityKey netAbility;
    NetGroupKey netGroup;
    AbilityBit abilityBit;
    NetSwitchKey netSwitch;
};

// In the control table's order, one row a control.
const ControlFacts *controlFactsRows();
std::size_t controlFactsCount();
const ControlFacts &controlFacts(CameraControl id);
// Adds a kept control's row after the table's, before any camera is made:
// the program adds none, a test follows the added-control path with its
// own row. Its id must be the next one (the count of rows); false when not.
bool addControlFacts(const ControlFacts &row);

// Marks each kept control supported where offered(row) holds and
// unsupported elsewhere: a transport's fill decides so for the controls
// added after the camera table's layout.
void decideKeptSupport(CameraInfo &info, const std::function<bool(const ControlFacts &)> &offered);
// Whether a network generation's command set names the control: the first
// by its range or on/off request, the second by its ability or group key.
bool namedByFirstGeneration(const ControlFacts &facts);
bool namedBySecondGeneration(const ControlFacts &facts);
// A kept control's saved value, taken into the record only when the fill
// found the camera has the control.
void restoreKeptValues(CameraInfo &info, const std::map<CameraControl, int> &saved);
// The record's value of a range or switch row (an int or a bool); an
// invalid value for the others.
QVariant recordedValue(const CameraInfo &info, const ControlFacts &facts);

// The range rows whose bounds one first-generation "default_..." request
// reports, or one second-generation ability group, in their rank.
std::vector<const ControlFacts *> netRangeRows(const char *command);
std::vector<const ControlFacts *> netAbilityRows(AbilityGroup group);
// The rows of one second-generation group, by position or by read rank.
std::vector<const ControlFacts *> netGroupRows(NetGroup group);
std::vector<const ControlFacts *> netGroupReadRows(NetGroup group);
// The switch rows one first-generation on/off request carries.
std::vector<const ControlFacts *> netSwitchRows(const char *command);
// "getSharpnessValue" for the row whose get slot is "onGetSharpnessValue":
// the name the read's log lines carry.
const char *controlGetterName(const ControlFacts &facts);
