#include "measurement.h"

#include <algorithm>
#include <cmath>

namespace emu {
namespace {

// BT.709 luma weights and the chroma divisors that follow from them.
constexpr double kKr = 0.2126;
constexpr double kKb = 0.0722;
constexpr double kKg = 1.0 - kKr - kKb;
constexpr double kCbDivisor = 2.0 * (1.0 - kKb);
constexpr double kCrDivisor = 2.0 * (1.0 - kKr);
// Video range: luma spans 219 steps, chroma 224 steps (8-bit terms); the RGB
// codes the generator sends for video levels already carry the 64 black offset.
constexpr double kChromaScale = 224.0 / 219.0;
constexpr double kChromaMid10 = 512.0;

}  // namespace

Analyzer::Analyzer(InputType input, int depth, DeviceUnderTest dut, std::uint64_t seed)
    : m_input(input), m_depth(depth), m_dut(dut), m_random(seed) {}

double Analyzer::throughDut(int code) {
    double value = code * m_dut.gain + m_dut.offset;
    if (m_dut.noise > 0.0) {
        std::uniform_real_distribution<double> spread(-m_dut.noise, m_dut.noise);
        value += spread(m_random);
    }
    return value;
}

long Analyzer::toDepth(double code10) const {
    const double scaled = std::ldexp(code10, m_depth - 10);
    const long maxCode = (1L << m_depth) - 1;
    return std::clamp(std::lround(scaled), 0L, maxCode);
}

std::array<long, 3> Analyzer::measure(const Rgb10& colour) {
    const double red = throughDut(colour.red);
    const double green = throughDut(colour.green);
    const double blue = throughDut(colour.blue);
    if (m_input == InputType::Rgb)
        return {toDepth(green), toDepth(blue), toDepth(red)};

    const double luma = kKr * red + kKg * green + kKb * blue;
    const double cb = kChromaMid10 + kChromaScale * (blue - luma) / kCbDivisor;
    const double cr = kChromaMid10 + kChromaScale * (red - luma) / kCrDivisor;
    return {toDepth(luma), toDepth(cb), toDepth(cr)};
}

}  // namespace emu
