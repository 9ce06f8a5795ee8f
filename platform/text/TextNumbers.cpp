#include "platform/text/TextNumbers.h"

#include "platform/text/TextHelpers.h"

#include <limits>

namespace vantrel::text {
namespace {

std::string_view trimBlanks(std::string_view s) { return trim(s, kBlanks); }

bool isDigit(char c) { return c >= '0' && c <= '9'; }

} // namespace

std::optional<std::int64_t> numericValue(std::string_view text)
{
    text = trimBlanks(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    const std::size_t point = text.find('.');
    const std::string_view whole = text.substr(0, point);
    const std::string_view fraction = point == std::string_view::npos ? std::string_view{} : text.substr(point + 1);
    if (whole.empty() && fraction.empty())
        return std::nullopt;
    for (char c : whole)
        if (!isDigit(c))
            return std::nullopt;
    for (char c : fraction)
        if (!isDigit(c))
            return std::nullopt;

    constexpr std::uint64_t limit = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    std::uint64_t magnitude = 0;
    bool huge = false;
    for (char c : whole) {
        const auto d = static_cast<std::uint64_t>(c - '0');
        if (magnitude > (limit - d) / 10) {
            huge = true;
            break;
        }
        magnitude = magnitude * 10 + d;
    }
    if (!huge && !fraction.empty()) {
        // Round to nearest; exactly one half goes to the even neighbour.
        const char first = fraction.front();
        const bool restNonZero = fraction.substr(1).find_first_not_of('0') != std::string_view::npos;
        const bool up = first > '5' || (first == '5' && (restNonZero || magnitude % 2 == 1));
        if (up) {
            if (magnitude == limit)
                huge = true;
            else
                ++magnitude;
        }
    }
    if (huge)
        return negative ? std::numeric_limits<std::int64_t>::min() : std::numeric_limits<std::int64_t>::max();
    const auto value = static_cast<std::int64_t>(magnitude);
    return negative ? -value : value;
}

std::optional<std::int64_t> numericInRange(std::string_view text, std::int64_t lo, std::int64_t hi)
{
    const auto v = numericValue(text);
    if (!v || *v < lo || *v > hi)
        return std::nullopt;
    return v;
}

std::optional<std::uint32_t> hexadecimalValue(std::string_view text)
{
    text = trimBlanks(text);
    if (text.empty() || text.size() > 8)
        return std::nullopt;
    std::uint32_t v = 0;
    for (char c : text) {
        std::uint32_t d = 0;
        if (isDigit(c))
            d = static_cast<std::uint32_t>(c - '0');
        else if (c >= 'A' && c <= 'F')
            d = static_cast<std::uint32_t>(c - 'A' + 10);
        else if (c >= 'a' && c <= 'f')
            d = static_cast<std::uint32_t>(c - 'a' + 10);
        else
            return std::nullopt;
        v = (v << 4U) | d;
    }
    return v;
}

} // namespace vantrel::text
