// The readers of the unit's answers on arbitrary replies, the analyzer's "@Cval?" above all: they
// never read past the reply, and three numbers written as the analyzer writes them read back.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "link/unit_contract.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view reply(reinterpret_cast<const char*>(data), size);

    const std::array<std::int64_t, 3> values = kvr::measuredTriple(reply);
    if (reply.starts_with("ER")) {
        FUZZ_CHECK((values == std::array<std::int64_t, 3>{0, 0, 0}));
    }
    if (reply.find(' ') == std::string_view::npos) {
        FUZZ_CHECK(values[0] == 0 && values[1] == 0);
    }
    const int firmware = kvr::firmwareNumber(reply);
    FUZZ_CHECK(firmware >= -9 && firmware <= 99);
    FUZZ_CHECK(kvr::firmwareQuote(reply).size() == std::min<std::size_t>(size, 14));
    FUZZ_CHECK(kvr::isUnitVersionReply(reply) == reply.starts_with("KVR"));
    (void)kvr::isSummitModel(reply);
    (void)kvr::isRgbInput(reply);
    (void)kvr::analyzerDepth(reply);

    // Three 32-bit values from the input, in the analyzer's own form, read back exactly.
    std::array<std::int32_t, 3> sent{};
    std::memcpy(sent.data(), data, std::min(size, sizeof sent));
    const std::string written = std::to_string(sent[0]) + ' ' + std::to_string(sent[1]) + ' ' +
                                std::to_string(sent[2]) + "\r\nOK\r\n";
    const std::array<std::int64_t, 3> read = kvr::measuredTriple(written);
    for (std::size_t k = 0; k < 3; ++k) {
        FUZZ_CHECK(read[k] == sent[k]);
    }
    return 0;
}
