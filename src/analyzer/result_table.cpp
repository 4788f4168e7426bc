/*
 * Builds the fixed part of the result table: three heading rows, then one row per step holding
 * only its label. The two fill functions share headings and replace all rows at once, which also
 * clears an earlier run's values. They put the USB component names over all three blocks, so
 * writeComponentHeadings has to come after them when the measured components differ.
 */
#include "analyzer/result_table.h"

#include <string>
#include <vector>

namespace kvr {

namespace {

std::vector<ListBox::Row> headings(const RunLayout& layout) {
    std::vector<ListBox::Row> rows;
    ListBox::Row blocks(kResultTableColumns);
    blocks[0] = layout.corner;
    for (int b = 0; b < 3; ++b) {
        // Blocks 0, 1 and 2 land in columns 1, 4 and 7; the cells between stay blank.
        blocks[1 + 3 * b] = kBlockNames[b];
    }
    rows.push_back(std::move(blocks));
    ListBox::Row names{std::string(layout.labelHeading)};
    for (int block = 0; block < 3; ++block) {
        for (const std::string_view name : layout.usbComponents) {
            names.emplace_back(name);
        }
    }
    rows.push_back(std::move(names));
    // This third row completes the headings, so the first label lands at kFirstDataRow, 3.
    rows.emplace_back(kResultTableColumns, "---");
    return rows;
}

}  // namespace

const RunLayout& layoutOf(RunKind kind) {
    return kind == RunKind::Colors ? kColorsLayout : kGrayscaleLayout;
}

void fillGrayscaleLayout(ListBox& table) {
    std::vector<ListBox::Row> rows = headings(kGrayscaleLayout);
    for (int step = 0; step <= 10; ++step) {
        rows.push_back({std::to_string(step * 10)});
    }
    table.replaceAllRows(std::move(rows));
}

void fillColorsLayout(ListBox& table) {
    std::vector<ListBox::Row> rows = headings(kColorsLayout);
    for (const std::string_view colour : kColourNames) {
        rows.push_back({std::string(colour)});
    }
    table.replaceAllRows(std::move(rows));
}

void writeComponentHeadings(ListBox& table, const std::array<std::string_view, 3>& names) {
    for (int i = 0; i < 6; ++i) {
        // The names repeat every three columns: i = 4 writes names[1] in column 8. Cells that
        // already hold the right name are left alone.
        const std::string name(names[i % 3]);
        if (table.cell(kComponentHeadingRow, kFirstMeasuredColumn + i) != name) {
            table.setCell(kComponentHeadingRow, kFirstMeasuredColumn + i, name);
        }
    }
}

void TLB_Open(ListBox& table) {
    table.setColumnCount(kResultTableColumns);
    fillGrayscaleLayout(table);
}

}  // namespace kvr
