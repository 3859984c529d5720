// Device text parsing. The CUDA device number follows the usual string-to-int
// rules (leading white space, a sign, digits up to the first non-digit); the
// two error texts are fixed here because callers compare them, whatever the
// standard library would say.
#include "DeviceChoice.h"

#include <climits>
#include <cstdint>
#include <stdexcept>

namespace segmora {

namespace {

int parseDecimal(const std::string& text)
{
    size_t i = 0;
    while (i < text.size()
           && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] == '\v'
               || text[i] == '\f' || text[i] == '\r'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    const size_t firstDigit = i;
    int64_t magnitude = 0;
    bool overflow = false;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        if (!overflow) {
            magnitude = magnitude * 10 + (text[i] - '0');
            overflow = magnitude > int64_t(INT_MAX) + 1;
        }
    }
    if (i == firstDigit)
        throw std::invalid_argument("invalid stoi argument");
    const int64_t value = negative ? -magnitude : magnitude;
    if (overflow || value > INT_MAX || value < INT_MIN)
        throw std::out_of_range("stoi argument out of range");
    return int(value);
}

} // namespace

DeviceChoice DeviceChoice::parse(const std::string& text)
{
    static const std::string cudaPrefix = "cuda:";
    if (text == "cpu")
        return DeviceChoice(Kind::CpuWithoutArena, 0);
    if (text.compare(0, cudaPrefix.size(), cudaPrefix) == 0)
        return DeviceChoice(Kind::Cuda, parseDecimal(text.substr(cudaPrefix.size())));
    return DeviceChoice(Kind::RuntimeDefault, 0);
}

} // namespace segmora
