// The second-generation command table of the simulated camera: "get_"
// queries answered from its state, "set_" commands written into it after
// the checks a camera makes (known member of the right JSON type, value
// inside the declared ability, mode known), the LED list, relative focus
// and zoom steps. A camera lacking an ability or value answers code -1.
#include "SimNetCamera.h"

#include <algorithm>

using nlohmann::json;

namespace netsim {

namespace {

// One row gives a query handler and, when set is not null, a set handler; both work on the same
// object in m_state.
struct GroupCommand
{
    const char *get;
    const char *set; // nullptr: query only
    // Names the object in m_state that the query copies out and the set command writes into.
    const char *stateKey;
    const char *abilityKey; // ranges that set values must keep; nullptr: none
    // Tested in the query handler: without m_config.wifi the camera answers -1 even if the state
    // object exists.
    bool wirelessOnly;
};

// LED, zoom and relative focus commands need more than this copy-and-check scheme, so they are
// registered by hand further down. That is why get_zoom has no set command here although set_zoom
// exists.
const GroupCommand kGroupCommands[] = {
    {"get_stream_ability", nullptr, "stream_ability", nullptr, false},
    {"get_pic_ability", nullptr, "pic_ability", nullptr, false},
    {"get_image_ability", nullptr, "image_ability", nullptr, false},
    {"get_motor_ability", nullptr, "motor_ability", nullptr, false},
    {"get_led_ability", nullptr, "led_ability", nullptr, false},
    {"get_image_value", "set_image_value", "image_value", "image_ability", false},
    {"get_image_bool", "set_image_bool", "image_bool", nullptr, false},
    {"get_exposure", "set_exposure", "exposure", "image_ability", false},
    {"get_exposure_region", "set_exposure_region", "exposure_region", nullptr, false},
    {"get_white_balance", "set_white_balance", "white_balance", "image_ability", false},
    {"get_white_balance_region", "set_white_balance_region", "white_balance_region", nullptr, false},
    {"get_gamma", "set_gamma", "gamma", nullptr, false},
    {"get_scene_mode", "set_scene_mode", "scene_mode", nullptr, false},
    {"get_roi", "set_roi", "roi", "motor_ability", false},
    {"get_focus", "set_focus", "focus", "motor_ability", false},
    {"get_focus_state", nullptr, "focus_state", nullptr, false},
    {"get_zoom", nullptr, "zoom", "motor_ability", false},
    {"get_motor_demist", "set_motor_demist", "demist", nullptr, false},
    {"get_tof_distance", nullptr, "tof", nullptr, false},
    {"get_stream", nullptr, "stream", nullptr, false},
    {"get_ipv4", nullptr, "ipv4", nullptr, false},
    {"get_wireless_ipv4", nullptr, "wireless_ipv4", nullptr, true},
    {"get_wireless", nullptr, "wireless", nullptr, true},
};

// Members a set command carries that are not stored values.
bool isControlMember(const std::string &key)
{
    // These members are skipped by both loops of a set handler: they are neither looked up in the
    // state, which would refuse them as unknown, nor stored.
    return key == "chnn" || key == "idx" || key == "use_temperature";
}

// The JSON library keeps signed, unsigned and floating numbers as different types, so comparing
// type() alone would refuse 50.0 or an unsigned 50 where a signed 50 is stored.
bool sameKind(const json &a, const json &b)
{
    if (a.is_number() && b.is_number())
        return true;
    return a.type() == b.type();
}

// Refuses a number outside a declared range, bounds included: with min 0 and max 100, 100 passes
// and 101 does not. A missing ability, key or bound counts as no limit, and a value that is not a
// number passes too, because its type is judged by sameKind.
bool inRange(const json &ability, const std::string &key, const json &value)
{
    if (!ability.is_object() || !ability.contains(key) || !value.is_number())
        return true;
    const json &r = ability[key];
    if (!r.is_object() || !r.contains("min") || !r.contains("max"))
        return true;
    const double v = value.get<double>();
    return v >= r["min"].get<double>() && v <= r["max"].get<double>();
}

// Unlike inRange this pulls the value to the nearest bound instead of refusing it, which suits
// relative steps. Without a declared range the value comes back unchanged.
int clampTo(const json &ability, const std::string &key, int value)
{
    if (ability.is_object() && ability.contains(key) && ability[key].is_object())
        value = std::clamp(value, ability[key].value("min", value), ability[key].value("max", value));
    return value;
}

// An absent key passes, so a command may set some members and leave the others alone. A present
// one must be a JSON integer: 1.0 is refused although it equals 1.
bool oneOf(const json &args, const char *key, std::initializer_list<int> allowed)
{
    if (!args.contains(key))
        return true;
    if (!args[key].is_number_integer())
        return false;
    const int v = args[key].get<int>();
    return std::find(allowed.begin(), allowed.end(), v) != allowed.end();
}

} // namespace

// Fills m_commands with handlers that return the answer code, 0 or -1, and put any data in reply.
// They capture this, so they must not outlive the camera. They take no lock themselves, while
// streamTo reads the same m_state under m_mutex.
void SimNetCamera::buildSecondGenerationTable()
{
    for (const GroupCommand &row : kGroupCommands) {
        const std::string key = row.stateKey;
        const bool wirelessOnly = row.wirelessOnly;
        m_commands[row.get] = [this, key, wirelessOnly](const json &, json &reply) {
            if (wirelessOnly && !m_config.wifi)
                return -1;
            // find is used because operator[] would add a null member for a value this camera
            // lacks.
            auto it = m_state.find(key);
            if (it == m_state.end() || !it->is_object())
                return -1;
            // The members go straight into the reply, not under the state key, and replace members
            // of the same name already there.
            for (auto m = it->begin(); m != it->end(); ++m)
                reply[m.key()] = m.value();
            return 0;
        };
        if (!row.set)
            continue;
        // The null test comes first because a std::string must not be built from a null pointer.
        const std::string abilityKey = row.abilityKey ? row.abilityKey : "";
        m_commands[row.set] = [this, key, abilityKey](const json &args, json &) {
            auto it = m_state.find(key);
            if (!args.is_object() || it == m_state.end() || !it->is_object())
                return -1;
            // A row without an ability, or a camera that lacks it, gives a null JSON value here,
            // which inRange treats as no limit.
            const json ability = abilityKey.empty() ? json() : m_state.value(abilityKey, json());
            // Modes are checked by member name whatever the command is, since the abilities' min
            // and max do not cover them here. Commands without these members pass.
            if (!oneOf(args, "expo_type", {0, 1}) || !oneOf(args, "awb", {0, 1})
                || !oneOf(args, "focus_mode", {0, 1, 2}))
                return -1;
            // This loop checks and writes nothing. If the second of two members is out of range,
            // the first is not stored either, so a refused command leaves the state as it was.
            for (auto m = args.begin(); m != args.end(); ++m) {
                if (isControlMember(m.key()))
                    continue;
                // A member the camera does not know, or of another type, is refused.
                if (!it->contains(m.key()) || !sameKind((*it)[m.key()], m.value()) || !inRange(ability, m.key(), m.value()))
                    return -1;
            }
            // Stored members that the command does not mention keep their values.
            for (auto m = args.begin(); m != args.end(); ++m) {
                if (!isControlMember(m.key()))
                    (*it)[m.key()] = m.value();
            }
            return 0;
        };
    }

    m_commands["get_led"] = [this](const json &, json &reply) {
        if (!m_state.contains("led") || !m_state["led"].contains("led_info"))
            return -1;
        reply["led_info"] = m_state["led"]["led_info"];
        return 0;
    };
    // Shared by set_led and set_leds. The callers must have checked that "led" exists, because
    // operator[] would otherwise create it. The index is tested against the list before it is
    // used, and the level against led_ability.
    auto setLevel = [this](int index, const json &level) {
        json &leds = m_state["led"]["led_info"];
        if (!level.is_number_integer() || index < 0 || index >= static_cast<int>(leds.size())
            || !inRange(m_state.value("led_ability", json()), "level", level))
            return false;
        leds[static_cast<std::size_t>(index)]["level"] = level;
        return true;
    };
    m_commands["set_led"] = [this, setLevel](const json &args, json &) {
        if (!m_state.contains("led") || !args.is_object() || !args.contains("index") || !args["index"].is_number_integer()
            || !args.contains("level"))
            return -1;
        return setLevel(args["index"].get<int>(), args["level"]) ? 0 : -1;
    };
    m_commands["set_leds"] = [this, setLevel](const json &args, json &) {
        if (!m_state.contains("led") || !args.is_object())
            return -1;
        // Kept for undoing: if led0 is accepted and led1 then refused, led0 has already been
        // written and must get its old level back.
        const json before = m_state["led"];
        const int count = static_cast<int>(m_state["led"]["led_info"].size());
        // Handles at most the first four LEDs, and each of those present must have a level in the
        // command. With two LEDs, led0 and led1 are required and led2 is ignored.
        for (int i = 0; i < 4 && i < count; ++i) {
            const std::string key = "led" + std::to_string(i);
            if (!args.contains(key) || !setLevel(i, args[key])) {
                m_state["led"] = before;
                return -1;
            }
        }
        return 0;
    };
    // Steps are accepted in focus_mode 1 alone; a state without a mode counts as 0 and is refused.
    m_commands["set_focus_relative"] = [this](const json &args, json &) {
        if (!m_state.contains("focus") || !args.is_object() || !args.contains("relative")
            || !args["relative"].is_number_integer() || m_state["focus"].value("focus_mode", 0) != 1)
            return -1;
        json &focus = m_state["focus"];
        // A step past the end stops at the limit: with a range of 0 to 1000, 990 plus 50 gives
        // 1000 and still answers 0.
        focus["focus_value"] = clampTo(m_state.value("motor_ability", json()), "focus_value",
                                       focus.value("focus_value", 0) + args["relative"].get<int>());
        return 0;
    };
    m_commands["set_zoom"] = [this](const json &args, json &) {
        if (!m_state.contains("zoom") || !args.is_object())
            return -1;
        // All four members are required in both modes, even though mode 2 uses just ezoom_value.
        for (const char *k : {"ezoom_value", "dzoom_value", "ezoom_speed", "ezoom_mode"}) {
            if (!args.contains(k) || !args[k].is_number_integer())
                return -1;
        }
        const json ability = m_state.value("motor_ability", json());
        json &zoom = m_state["zoom"];
        const int mode = args["ezoom_mode"].get<int>();
        // In mode 2 ezoom_value is a signed step from the current position, clamped to the range;
        // dzoom_value and ezoom_speed are ignored.
        if (mode == 2) {
            zoom["ezoom_value"] = clampTo(ability, "ezoom_value",
                                          zoom.value("ezoom_value", 0) + args["ezoom_value"].get<int>());
            return 0;
        }
        if (mode != 1)
            return -1;
        // Mode 1 takes absolute values and refuses those out of range. All three are checked
        // before the first is stored, so a refusal changes nothing. The mode itself is not stored.
        for (const char *k : {"ezoom_value", "dzoom_value", "ezoom_speed"}) {
            if (!inRange(ability, k, args[k]))
                return -1;
        }
        for (const char *k : {"ezoom_value", "dzoom_value", "ezoom_speed"})
            zoom[k] = args[k];
        return 0;
    };
}

} // namespace netsim
