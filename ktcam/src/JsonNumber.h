// Checked reading of JSON numbers into integers. nlohmann's get<int>() turns
// a number outside int (1e300, 2^40) into an int through a float-to-int
// conversion, which is undefined behaviour; every integer read of the
// library's JSON files goes through this helper instead.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <type_traits>

#include <nlohmann/json.hpp>

namespace kt {

// Stores value in *out when it fits T: integers as they are, other numbers
// cut toward zero, booleans as 1 and 0. Returns false, leaving *out alone,
// for a number outside T (and NaN or infinity). Any other JSON type throws
// nlohmann's type_error, as get<T>() does.
template <typename T>
bool readJsonInteger(const nlohmann::json &value, T *out)
{
    static_assert(std::is_integral_v<T> && !std::is_same_v<T, bool>, "integer targets only");
    using Limits = std::numeric_limits<T>;
    if (value.is_boolean()) {
        *out = static_cast<T>(value.get<bool>() ? 1 : 0);
        return true;
    }
    if (value.is_number_unsigned()) {
        const std::uint64_t n = value.get<std::uint64_t>();
        if (n > static_cast<std::uint64_t>(Limits::max()))
            return false;
        *out = static_cast<T>(n);
        return true;
    }
    if (value.is_number_integer()) {
        const std::int64_t n = value.get<std::int64_t>();
        if constexpr (std::is_signed_v<T>) {
            if (n < static_cast<std::int64_t>(Limits::min()) || n > static_cast<std::int64_t>(Limits::max()))
                return false;
        } else {
            if (n < 0 || static_cast<std::uint64_t>(n) > static_cast<std::uint64_t>(Limits::max()))
                return false;
        }
        *out = static_cast<T>(n);
        return true;
    }
    if (value.is_number_float()) {
        const double cut = std::trunc(value.get<double>());
        // T holds [-2^digits, 2^digits) when signed and [0, 2^digits) when
        // not; both bounds are exact doubles. NaN fails both comparisons.
        const double upper = std::ldexp(1.0, Limits::digits);
        const double lower = std::is_signed_v<T> ? -upper : 0.0;
        if (!(cut >= lower && cut < upper))
            return false;
        *out = static_cast<T>(cut);
        return true;
    }
    *out = value.get<T>(); // throws for texts, arrays, objects and null
    return true;
}

} // namespace kt
