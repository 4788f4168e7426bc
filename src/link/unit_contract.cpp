/*
 * Reads the unit's replies by prefix, fixed position or search, without keeping any state. Numbers
 * go through leadingNumber, and those returned as int are clamped on the way.
 */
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
    // A reply of 12 characters or fewer has no character 13, and substr throws when it starts past
    // the end. With exactly 13, the number is read from that one character.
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

bool isErrorReply(std::string_view reply) {
    return reply.starts_with("ER");
}

std::string firstReplyLine(std::string_view reply) {
    // Without a line end the search gives npos, and substr then takes the whole reply.
    return std::string(reply.substr(0, reply.find_first_of("\r\n")));
}

bool isRgbInput(std::string_view reply) {
    return reply.find("RGB") != std::string_view::npos;
}

int analyzerDepth(std::string_view reply) {
    return clampedInt(leadingNumber(reply));
}

std::array<std::int64_t, 3> measuredTriple(std::string_view reply) {
    // Checked before splitting, since "ER 01" has a blank and its code would land in the second
    // value.
    if (isErrorReply(reply)) {
        return {0, 0, 0};
    }
    const std::size_t blank1 = reply.find(' ');
    if (blank1 == std::string_view::npos) {
        return {0, 0, leadingNumber(reply)};
    }
    const std::int64_t first = leadingNumber(reply.substr(0, blank1));
    const std::size_t blank2 = reply.find(' ', blank1 + 1);
    if (blank2 == std::string_view::npos) {
        // One blank: the number after it is the second value, and there is no third.
        return {first, leadingNumber(reply.substr(blank1 + 1)), 0};
    }
    // For "12 34 56" the blanks are at 2 and 5, so the middle piece is 5 - 2 - 1 = 2 characters
    // long. Two blanks in a row leave that piece empty and push the next number into the third
    // value.
    return {first, leadingNumber(reply.substr(blank1 + 1, blank2 - blank1 - 1)),
            leadingNumber(reply.substr(blank2 + 1))};
}

}  // namespace kvr
