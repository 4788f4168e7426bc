/*
 * Plays the unit's side of the conversation: answer takes one received line and returns the
 * complete reply. Setting a colour takes two lines, so m_expectColourLine remembers between calls
 * that the next line is data and not a command. The colour is stored with all 10 bits and cut to
 * the output depth only when @Cval? has the analyzer measure it. A command that matches nothing is
 * answered OK and changes nothing.
 */
#include "unit_model.h"

#include <algorithm>
#include <cstdio>
#include <utility>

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

// --firmware is limited to 0 to 99, so the result is always two digits: 7 gives "07".
std::string twoDigits(int number) {
    char text[8];
    std::snprintf(text, sizeof text, "%02d", number);
    return text;
}

// Four decimal digits as a 10-bit code; -1 when they are not one.
int code10(const std::string& digits) {
    // Callers pass at most four characters, so value stays at or below 9999 and cannot overflow.
    // "0512" gives 512 and "1024" gives -1. Empty text would give 0, which is why takeColourLine
    // turns it away first.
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
        // The over-long line may have been the awaited colour data, so the wait ends and the next
        // line is read as a command.
        m_expectColourLine = ColourLine::None;
        return kTooLong;
    }
    const auto& errorOn = m_options.errorOn;
    const bool refused = std::find(errorOn.begin(), errorOn.end(), line.text) != errorOn.end();
    if (m_expectColourLine != ColourLine::None) {
        // Cleared before the refusal check, so a refused data line still uses up the wait and
        // leaves the colour as it was.
        const ColourLine kind = std::exchange(m_expectColourLine, ColourLine::None);
        if (refused)
            return kRefused;
        // Malformed data is answered OK as well; it just leaves the colour unchanged.
        takeColourLine(kind, line.text);
        return kOk;
    }
    // A refused command has no effect: after a refused UColorRGB10 the digits that follow are
    // taken as an unknown command and answered OK.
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
        const auto values = m_analyzer.measure(outputColour());
        return dataReply(std::to_string(values[0]) + ' ' + std::to_string(values[1]) + ' ' +
                         std::to_string(values[2]));
    }
    if (command == kColourCommand)
        m_expectColourLine = ColourLine::Joined;
    else if (command == "UColorR10")
        m_expectColourLine = ColourLine::Red;
    else if (command == "UColorG10")
        m_expectColourLine = ColourLine::Green;
    else if (command == "UColorB10")
        m_expectColourLine = ColourLine::Blue;
    else
        takeOutputCommand(command);
    return kOk;
}

// The YCC422 commands only note a depth, which YCbCr422 then puts into effect. While m_422Bits is
// not 0 it overrides the deep colour depth, which can still be changed and applies again after
// YCbCr444, RGBVideo or RGBPC.
void UnitModel::takeOutputCommand(const std::string& command) {
    if (command == "DeepColor8")
        m_deepColourBits = 8;
    else if (command == "DeepColor10")
        m_deepColourBits = 10;
    else if (command == "DeepColor12")
        m_deepColourBits = 12;
    else if (command == "YCC422B8")
        m_pending422Bits = 8;
    else if (command == "YCC422B10")
        m_pending422Bits = 10;
    else if (command == "YCbCr422")
        m_422Bits = m_pending422Bits;
    else if (command == "YCbCr444" || command == "RGBVideo" || command == "RGBPC")
        m_422Bits = 0;
}

// At 8 bits a stored 1023 goes out as 1020. m_colour itself keeps 1023, so a later switch to 10 or
// 12 bits brings it back.
Rgb10 UnitModel::outputColour() const {
    const int bits = m_422Bits != 0 ? m_422Bits : m_deepColourBits;
    if (bits >= 10)
        return m_colour;
    // An 8-bit output drops the two low bits of each 10-bit code.
    return {m_colour.red & ~3, m_colour.green & ~3, m_colour.blue & ~3};
}

void UnitModel::takeColourLine(ColourLine kind, const std::string& line) {
    if (kind != ColourLine::Joined) {
        // One component: its code in plain digits, 0 to 1023.
        if (line.empty() || line.size() > 4)
            return;
        const int code = code10(line);
        if (code < 0)
            return;
        (kind == ColourLine::Red     ? m_colour.red
         : kind == ColourLine::Green ? m_colour.green
                                     : m_colour.blue) = code;
        return;
    }
    if (line.size() != 12)
        return;
    // All three parts are checked before any is stored, so "102310240000" changes nothing, not
    // even red.
    const int red = code10(line.substr(0, 4));
    const int green = code10(line.substr(4, 4));
    const int blue = code10(line.substr(8, 4));
    if (red < 0 || green < 0 || blue < 0)
        return;
    m_colour = {red, green, blue};
}

}  // namespace emu
