// The result table TLB as a view of RunResults: laid out when a run starts, one row written as
// each step is added. Nothing else writes the table's cells.
#pragma once

#include "analyzer/run_results.h"
#include "panel/list_box.h"
#include "panel/notifier.h"

namespace kvr {

class ResultTableView {
public:
    ResultTableView(ListBox& table, RunResults& results);
    ResultTableView(const ResultTableView&) = delete;
    ResultTableView& operator=(const ResultTableView&) = delete;
    ~ResultTableView() = default;

private:
    void layOut();
    void writeStep(int index);

    ListBox& m_table;
    const RunResults& m_results;
    Subscription m_started;
    Subscription m_stepAdded;
};

}  // namespace kvr
