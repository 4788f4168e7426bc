#include "unit_contract.h"

#include <algorithm>
#include <limits>

#include "panel/number_text.h"

namespace kvr {

namespace {

int clampedInt(std::int64_t value) {
    return static_cast<int>(std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(),
                                                     std::numeric_limits<int>::max()));
}

}  // namespace

bool isUnitVersionReply(std::string_view reply) {
    return reply.starts_with(kModelPrefix);
}

int firmwareNumber(std::string_view reply) {
    constexpr std::size_t firstDigit = 12;  // character 13, counting from 1
    if (reply.size() <= firstDigit) {
        return 0;
    }
    return clampedInt(leadingNumber(reply.substr(firstDigit, 2)));
}

std::string firmwareQuote(std::string_view reply) {
    return std::string(reply.substr(0, 14));
}

bool isSummitModel(std::string_view reply) {
    return reply.find("Summit") != std::string_view::npos;
}

bool isRgbInput(std::string_view reply) {
    return reply.find("RGB") != std::string_view::npos;
}

int analyzerDepth(std::string_view reply) {
    return clampedInt(leadingNumber(reply));
}

std::array<std::int64_t, 3> measuredTriple(std::string_view reply) {
    // p1: the first blank (0 when none); p2: the first blank after p1 (positions count from 1).
    const std::size_t blank1 = reply.find(' ');
    const std::size_t p1 = blank1 == std::string_view::npos ? 0 : blank1 + 1;
    const std::size_t blank2 = reply.find(' ', p1);
    const std::size_t p2 = blank2 == std::string_view::npos ? 0 : blank2 + 1;

    const auto first = leadingNumber(reply.substr(0, p1));
    const auto second = p2 > p1 ? leadingNumber(reply.substr(p1, p2 - p1)) : 0;
    const auto third = leadingNumber(reply.substr(p2));
    return {first, second, third};
}

}  // namespace kvr
