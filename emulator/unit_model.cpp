#include "unit_model.h"

#include <algorithm>
#include <cstdio>

namespace emu {
namespace {

constexpr const char* kEnd = "\r\n";
constexpr const char* kOk = "OK\r\n";
constexpr const char* kRefused = "ER 01\r\n";
constexpr const char* kTooLong = "ER 02\r\n";
constexpr const char* kColourCommand = "UColorRGB10";

std::string dataReply(const std::string& data) {
    return data + kEnd + kOk;
}

std::string twoDigits(int number) {
    char text[8];
    std::snprintf(text, sizeof text, "%02d", number);
    return text;
}

// Four decimal digits as a 10-bit code; -1 when they are not one.
int code10(const std::string& digits) {
    int value = 0;
    for (char c : digits) {
        if (c < '0' || c > '9')
            return -1;
        value = value * 10 + (c - '0');
    }
    return value <= 1023 ? value : -1;
}

}  // namespace

UnitModel::UnitModel(const Options& options, std::uint64_t seed)
    : m_options(options),
      m_analyzer(options.input, options.depth,
                 DeviceUnderTest{options.dutGain, options.dutOffset, options.dutNoise}, seed) {}

std::string UnitModel::answer(const ReceivedLine& line) {
    if (line.overLong) {
        m_expectColourLine = false;
        return kTooLong;
    }
    const auto& errorOn = m_options.errorOn;
    const bool refused = std::find(errorOn.begin(), errorOn.end(), line.text) != errorOn.end();
    if (m_expectColourLine) {
        m_expectColourLine = false;
        if (refused)
            return kRefused;
        takeColourLine(line.text);
        return kOk;
    }
    if (refused)
        return kRefused;
    return answerCommand(line.text);
}

std::string UnitModel::answerCommand(const std::string& command) {
    if (command == "ver?")
        return dataReply("KVR-4100 v1." + twoDigits(m_options.firmware));
    if (command == "Model?")
        return dataReply(m_options.edition == Edition::Summit ? "KVR-4100 Kestrel Summit"
                                                              : "KVR-4100 Kestrel");
    if (command == "id?")
        return dataReply("ID 4100-000123");
    if (command == "@ver?")
        return dataReply("ANZ v1.05");
    if (command == "@InType?")
        return dataReply(m_options.input == InputType::Rgb ? "RGB" : "YCbCr");
    if (command == "@BitDepth?")
        return dataReply(std::to_string(m_options.depth));
    if (command == "@Cval?") {
        const auto values = m_analyzer.measure(m_colour);
        return dataReply(std::to_string(values[0]) + ' ' + std::to_string(values[1]) + ' ' +
                         std::to_string(values[2]));
    }
    if (command == kColourCommand)
        m_expectColourLine = true;
    return kOk;
}

void UnitModel::takeColourLine(const std::string& line) {
    if (line.size() != 12)
        return;
    const int red = code10(line.substr(0, 4));
    const int green = code10(line.substr(4, 4));
    const int blue = code10(line.substr(8, 4));
    if (red < 0 || green < 0 || blue < 0)
        return;
    m_colour = {red, green, blue};
}

}  // namespace emu
