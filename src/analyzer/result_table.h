// The layout of the analyzer's result table TLB: heading rows and the label column of each run.
#pragma once

#include <array>
#include <string_view>

#include "analyzer/run_results.h"
#include "panel/list_box.h"

namespace kvr {

// The table's width, fixed when the table is built and kept by every run.
inline constexpr int kResultTableColumns = 10;
// Rows 0 to 2 are headings; the data rows follow.
inline constexpr int kFirstDataRow = 3;
// Row 1, columns 4 to 9, names the measured components twice.
inline constexpr int kComponentHeadingRow = 1;
inline constexpr int kFirstMeasuredColumn = 4;
inline constexpr int kFirstDeltaColumn = 7;
inline constexpr std::string_view kNotComputedText = "n/a";

// The analyzer's own order of the three values of "@Cval?", and the Colors run's order.
inline constexpr std::array<std::string_view, 3> kRgbAnalyzerOrder = {"Green", "Blue", "Red"};
inline constexpr std::array<std::string_view, 3> kYCbCrOrder = {"Y", "Cb", "Cr"};
inline constexpr std::array<std::string_view, 3> kRgbColourOrder = {"Red", "Green", "Blue"};

inline constexpr std::array<std::string_view, 6> kColourNames = {"Red",    "Green", "Blue",
                                                                 "Yellow", "Cyan",  "Magenta"};

// Row 0 names each block of three columns over its first one: columns 1, 4 and 7.
inline constexpr std::array<std::string_view, 3> kBlockNames = {"USB", "Analyzer", "Delta"};

// What a run's heading rows hold besides the block and component names.
struct RunLayout {
    std::string_view corner;                        // row 0, column 0: the labels' unit
    std::string_view labelHeading;                  // row 1, column 0
    std::array<std::string_view, 3> usbComponents;  // row 1, columns 1 to 3
};
inline constexpr RunLayout kGrayscaleLayout{"%", "Gray", kRgbAnalyzerOrder};
inline constexpr RunLayout kColorsLayout{"75%", "Color", kRgbColourOrder};
const RunLayout& layoutOf(RunKind kind);

// Empties the table and writes the Grayscale run's headings and its 11 percentage rows, no values.
void fillGrayscaleLayout(ListBox& table);
// Empties the table and writes the Colors run's headings and its six colour rows, no values.
void fillColorsLayout(ListBox& table);
// Row 1, columns 4 to 9: the three component names, twice.
void writeComponentHeadings(ListBox& table, const std::array<std::string_view, 3>& names);
// The table's open event: kResultTableColumns columns and the Grayscale layout.
void TLB_Open(ListBox& table);

}  // namespace kvr
