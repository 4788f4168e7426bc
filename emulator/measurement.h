// What the analyzer measures of the generator's colour, through cable or device under test.
#pragma once

#include <array>
#include <cstdint>
#include <random>

#include "options.h"

namespace emu {

struct Rgb10 {
    int red = 0;
    int green = 0;
    int blue = 0;
};

struct DeviceUnderTest {
    double gain = 1.0;
    double offset = 0.0;  // 10-bit codes
    double noise = 0.0;   // uniform +-noise, 10-bit codes
};

class Analyzer {
public:
    Analyzer(InputType input, int depth, DeviceUnderTest dut, std::uint64_t seed);

    // Green, blue, red for RGB input; Y, Cb, Cr for YCbCr input; whole codes at the analyzer depth.
    std::array<long, 3> measure(const Rgb10& colour);

private:
    double throughDut(int code);
    long toDepth(double code10) const;

    InputType m_input;
    int m_depth;
    DeviceUnderTest m_dut;
    std::mt19937_64 m_random;
};

}  // namespace emu
