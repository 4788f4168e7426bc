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
    std::string answerCommand(const std::string& command);
    void takeColourLine(const std::string& line);

    const Options& m_options;
    Analyzer m_analyzer;
    Rgb10 m_colour;  // black until the first UColorRGB10
    bool m_expectColourLine = false;
};

}  // namespace emu
