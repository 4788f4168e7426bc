// The emulated unit: answers each command line the way the desktop program relies on.
#pragma once

#include <string>

#include "line_assembler.h"
#include "measurement.h"
#include "options.h"

namespace emu {

class UnitModel {
public:
    UnitModel(const Options& options, std::uint64_t seed);

    // The complete reply to one received line, every line ended by CR LF.
    std::string answer(const ReceivedLine& line);

private:
    // The line after a colour command: the three joined codes, or one component's code.
    enum class ColourLine { None, Joined, Red, Green, Blue };

    std::string answerCommand(const std::string& command);
    void takeColourLine(ColourLine kind, const std::string& line);
    void takeOutputCommand(const std::string& command);
    // What leaves the generator: the colour at the output's depth, in 10-bit terms.
    Rgb10 outputColour() const;

    const Options& m_options;
    Analyzer m_analyzer;
    Rgb10 m_colour;  // black until the first colour command
    ColourLine m_expectColourLine = ColourLine::None;
    // The generator starts at 12-bit deep colour, so every 10-bit code reaches the cable.
    int m_deepColourBits = 12;
    // The 4:2:2 outputs carry their own depth, told before them; deep colour does not apply.
    int m_pending422Bits = 8;
    int m_422Bits = 0;  // 0: not a 4:2:2 output
};

}  // namespace emu
