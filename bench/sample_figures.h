// What the benchmarks print of their samples: medians, percentiles and a figure held against the
// floor measured in the same run.
#pragma once

#include <vector>

namespace bench {

// The sample at `fraction` of the sorted samples (0.5 the median, 0.9 the 90th percentile).
double percentile(std::vector<double> samples, double fraction);
// The upper middle sample: the median the start-up benchmarks have always printed.
double median(std::vector<double> samples);

// Prints a figure and its floor, each as median (90th percentile), and the ratio of the medians
// against its target; returns that ratio.
double printAgainstFloor(const char* figureLabel, const std::vector<double>& figureUs,
                         const char* floorLabel, const std::vector<double>& floorUs, double target);

}  // namespace bench
