// DeviceNumbers: range-checked JSON numbers and version folding.
#include "camera/DeviceNumbers.h"

#include <QDebug>

#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

namespace DeviceNumbers {

namespace {
constexpr qint64 IntMax = std::numeric_limits<int>::max();
constexpr qint64 IntMin = std::numeric_limits<int>::min();
} // namespace

bool fromJson(const nlohmann::json &value, int *out)
{
    // Booleans come first because JSON keeps them apart from numbers, so the number tests below
    // would not match them.
    if (value.is_boolean()) {
        *out = value.get<bool>() ? 1 : 0;
        return true;
    }
    // Tested before the signed case, since nlohmann's is_number_integer is true for unsigned
    // values too, and one above the int64 range would change its value in get<std::int64_t>.
    if (value.is_number_unsigned()) {
        const auto n = value.get<std::uint64_t>();
        if (n > std::uint64_t(IntMax))
            return false;
        *out = int(n);
        return true;
    }
    if (value.is_number_integer()) {
        const auto n = value.get<std::int64_t>();
        if (n < IntMin || n > IntMax)
            return false;
        *out = int(n);
        return true;
    }
    if (value.is_number_float()) {
        // Cutting comes before the range test, so 2147483647.9 becomes 2147483647 and still
        // passes.
        const double cut = std::trunc(value.get<double>());
        if (!(cut >= double(IntMin) && cut <= double(IntMax))) // NaN fails too
            return false;
        *out = int(cut);
        return true;
    }
    return false;
}

int offset(int value, int delta)
{
    // The sum is formed in 64 bits, where two ints cannot overflow, and only then clamped.
    return int(qBound(IntMin, qint64(value) + delta, IntMax));
}

int foldVersionText(const QString &text)
{
    const qint64 Limit = IntMax;
    qint64 version = 0;
    // A run of -1 means no digits are pending, so repeated separators or leading letters add
    // nothing.
    qint64 run = -1;
    auto append = [&version, &run]() {
        version = version * 10 + run;
        run = -1;
        return version <= Limit;
    };
    for (const QChar c : text) {
        const bool digit = c >= QLatin1Char('0') && c <= QLatin1Char('9');
        if (digit) {
            run = (run < 0 ? 0 : run * 10) + (c.unicode() - '0');
            if (run > Limit)
                break;
        } else if (run >= 0 && !append()) {
            break;
        }
    }
    // The last run has no separator after it to trigger append.
    if (run >= 0 && run <= Limit)
        append();
    if (run > Limit || version > Limit) {
        qWarning().noquote() << "Firmware version text out of range, using 0:" << text.left(64);
        return 0;
    }
    return int(version);
}

} // namespace DeviceNumbers
