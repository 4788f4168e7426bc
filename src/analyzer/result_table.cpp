#include "analyzer/result_table.h"

#include <string>

namespace kvr {

void fillGrayscaleLayout(ListBox& table) {
    table.removeAllRows();
    std::vector<ListBox::Row> rows;
    rows.push_back({"%", "USB", "", "", "Analyzer", "", "", "Delta", "", ""});
    rows.push_back(
        {"Gray", "Green", "Blue", "Red", "Green", "Blue", "Red", "Green", "Blue", "Red"});
    rows.push_back(ListBox::Row(kResultTableColumns, "---"));
    for (int step = 0; step <= 10; ++step) {
        rows.push_back({std::to_string(step * 10)});
    }
    table.appendRows(std::move(rows));
}

void TLB_Open(ListBox& table) {
    table.setColumnCount(kResultTableColumns);
    fillGrayscaleLayout(table);
}

}  // namespace kvr
