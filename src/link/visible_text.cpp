#include "link/visible_text.h"

namespace kvr {

std::string visibleText(std::string_view raw) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string shown;
    shown.reserve(raw.size() + raw.size() / 4);
    for (const char c : raw) {
        const auto byte = static_cast<unsigned char>(c);
        switch (c) {
            case '\r':
                shown += "\\r";
                break;
            case '\n':
                shown += "\\n";
                break;
            case '\t':
                shown += "\\t";
                break;
            case '\\':
                // Doubled so that a typed "\r" can never be read as a carriage return.
                shown += "\\\\";
                break;
            default:
                // The unit speaks ASCII; anything else is shown as its byte, which also keeps the
                // log valid UTF-8 whatever a device sends.
                if (byte < 0x20 || byte >= 0x7F) {
                    shown += "\\x";
                    shown += kHex[byte >> 4];
                    shown += kHex[byte & 0x0F];
                } else {
                    shown += c;
                }
        }
    }
    return shown;
}

}  // namespace kvr
