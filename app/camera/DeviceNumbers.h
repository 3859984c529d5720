// DeviceNumbers: the one checked way numbers from a camera become ints. A
// reply member or a version text is outside input: a float such as 1e300
// turned into int, or a fold past int, is undefined behaviour. Values are
// kept within ±Limit, wide enough for every value a camera reports and far
// enough inside int that the protocol's small offsets cannot overflow.
#pragma once

#include <QString>

#include <nlohmann/json_fwd.hpp>

namespace DeviceNumbers {

constexpr int Limit = 1000000000;

// A JSON number (integer, or a float cut toward zero) or a boolean (1/0)
// within ±Limit into *out; false, leaving *out alone, for anything else.
bool fromJson(const nlohmann::json &value, int *out);

// A version text folded into one number: each run of digits is appended in
// decimal onto ten times the fold so far ("1.7.2" is 172). A text whose fold leaves ±Limit
// gives 0 with a log line.
int foldVersionText(const QString &text);

} // namespace DeviceNumbers
