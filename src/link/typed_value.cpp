/*
 * Checks a value byte by byte against the printable ASCII range and words the refusal when one
 * falls outside it.
 */
#include "link/typed_value.h"

#include <algorithm>

namespace kvr {

namespace {

constexpr unsigned char kFirstPrintable = 0x20;  // blank
constexpr unsigned char kLastPrintable = 0x7e;   // tilde; DEL after it is a control character

}  // namespace

bool sendableAsTyped(std::string_view value) {
    return std::ranges::all_of(value, [](char c) {
        // Where char is signed, 0xC3 would compare as negative; as unsigned it is 195, above
        // tilde.
        const auto byte = static_cast<unsigned char>(c);
        return byte >= kFirstPrintable && byte <= kLastPrintable;
    });
}

std::string asTypedRefusal(std::string_view where, std::string_view value) {
    if (sendableAsTyped(value)) {
        return {};
    }
    return std::string(where) + " holds a control character or a character outside ASCII";
}

}  // namespace kvr
