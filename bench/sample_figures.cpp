/*
 * Sorts copies of the samples and picks one element by index, so the caller's order is kept and
 * nothing is interpolated. Callers must pass at least one sample.
 */
#include "sample_figures.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>

namespace bench {

double percentile(std::vector<double> samples, double fraction) {
    std::sort(samples.begin(), samples.end());
    // The index is truncated: of 10 samples, 0.5 gives 4.5 and picks index 4, 0.9 gives 8.1 and
    // picks 8.
    const auto index = static_cast<std::size_t>(fraction * static_cast<double>(samples.size() - 1));
    return samples[index];
}

double median(std::vector<double> samples) {
    std::sort(samples.begin(), samples.end());
    // Of 10 samples this picks index 5, where percentile() at 0.5 picks 4; for odd counts the two
    // agree.
    return samples[samples.size() / 2];
}

double printAgainstFloor(const char* figureLabel, const std::vector<double>& figureUs,
                         const char* floorLabel, const std::vector<double>& floorUs,
                         double target) {
    const double figureMedian = percentile(figureUs, 0.5);
    const double floorMedian = percentile(floorUs, 0.5);
    const double ratio = figureMedian / floorMedian;
    std::printf("  %-34s %8.1f us  (%8.1f us)\n", figureLabel, figureMedian,
                percentile(figureUs, 0.9));
    std::printf("  %-34s %8.1f us  (%8.1f us)\n", floorLabel, floorMedian,
                percentile(floorUs, 0.9));
    std::printf("  ratio %.2f, target <= %.2f: %s\n", ratio, target,
                ratio <= target ? "PASS" : "FAIL");
    return ratio;
}

}  // namespace bench
