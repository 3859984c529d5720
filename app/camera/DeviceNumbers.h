// DeviceNumbers: the one checked way numbers from a camera become ints. A
// reply member or a version text is outside input: a float such as 1e300
// turned into int, or a fold past int, is undefined behaviour. A number
// outside int is absent; the protocol's small offsets are added with
// saturation (a camera may report bit masks up to the int limits).
#pragma once

#include <QString>

#include <nlohmann/json_fwd.hpp>

namespace DeviceNumbers {

// A JSON number (integer, or a float cut toward zero) or a boolean (1/0)
// within int into *out; false, leaving *out alone, for anything else.
bool fromJson(const nlohmann::json &value, int *out);

// value + offset, held at the int limits instead of overflowing.
int offset(int value, int delta);

// A version text folded into one number: each run of digits is added onto
// ten times the fold so far ("1.7.2" is 172). A text whose fold leaves int
// gives 0 with a log line.
int foldVersionText(const QString &text);

} // namespace DeviceNumbers
