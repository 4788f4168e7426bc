// The number reader on arbitrary text: the number at the start agrees with the standard library's
// reading wherever that fits in 64 bits and saturates where it does not; the writers read back.
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string_view>

#include "fuzz_check.h"
#include "panel/number_text.h"

using kvr::leadingNumber;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::int64_t value = leadingNumber(text);

    constexpr std::int64_t max = std::numeric_limits<std::int64_t>::max();
    std::size_t pos = 0;
    bool negative = false;
    if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
        negative = text[0] == '-';
        pos = 1;
    }
    std::size_t end = pos;
    while (end < text.size() && text[end] >= '0' && text[end] <= '9') {
        ++end;
    }
    if (end == pos) {
        FUZZ_CHECK(value == 0);
    } else {
        std::uint64_t magnitude = 0;
        const auto [ptr, error] = std::from_chars(text.data() + pos, text.data() + end, magnitude);
        FUZZ_CHECK(ptr == text.data() + end || error == std::errc::result_out_of_range);
        if (error == std::errc() && magnitude <= static_cast<std::uint64_t>(max)) {
            const auto exact = static_cast<std::int64_t>(magnitude);
            FUZZ_CHECK(value == (negative ? -exact : exact));
        } else {
            FUZZ_CHECK(value == (negative ? -max : max));
        }
    }

    // The writers, on a value taken from the input's first bytes.
    std::int64_t any = 0;
    std::memcpy(&any, data, std::min(size, sizeof any));
    FUZZ_CHECK(leadingNumber(kvr::plainNumber(any)) == any ||
               any == std::numeric_limits<std::int64_t>::min());
    const std::string padded = kvr::fourDigitNumber(any);
    FUZZ_CHECK(padded.size() >= 4);
    const std::string unsignedText = kvr::unsignedNumber(any);
    FUZZ_CHECK(!unsignedText.empty() && unsignedText.find('-') == std::string::npos);
    if (any != std::numeric_limits<std::int64_t>::min()) {
        FUZZ_CHECK(leadingNumber(padded) == any);
        FUZZ_CHECK(leadingNumber(unsignedText) == (any < 0 ? -any : any));
    }
    return 0;
}
