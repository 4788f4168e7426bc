// The layout of the analyzer's result table TLB: heading rows and the label column of each run.
#pragma once

#include "panel/list_box.h"

namespace kvr {

// The table's width, fixed when the table is built and kept by every run.
inline constexpr int kResultTableColumns = 10;

// Empties the table and writes the Grayscale run's headings and its 11 percentage rows, no values.
void fillGrayscaleLayout(ListBox& table);
// The table's open event: kResultTableColumns columns and the Grayscale layout.
void TLB_Open(ListBox& table);

}  // namespace kvr
