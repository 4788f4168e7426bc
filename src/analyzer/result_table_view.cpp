/*
 * Keeps the table in step with RunResults through two subscriptions. The started signal lays out
 * headings and labels for the run's kind, and each stepAdded signal fills the row of that step.
 * The rows must exist before values are written, so a run has to announce its start before its
 * first step.
 */
#include "analyzer/result_table_view.h"

#include <string>

#include "analyzer/result_table.h"
#include "panel/number_text.h"

namespace kvr {

ResultTableView::ResultTableView(ListBox& table, RunResults& results)
    : m_table(table), m_results(results) {
    m_started = results.started.connect([this] { layOut(); });
    m_stepAdded = results.stepAdded.connect([this](int index) { writeStep(index); });
}

void ResultTableView::layOut() {
    if (m_results.kind() == RunKind::Colors) {
        fillColorsLayout(m_table);
    } else {
        fillGrayscaleLayout(m_table);
    }
    // Read after the layout is filled, since filling would overwrite these names. The results must
    // hold the new run's kind and components by the time started fires.
    const auto& names = m_results.components();
    writeComponentHeadings(m_table, {names[0], names[1], names[2]});
}

void ResultTableView::writeStep(int index) {
    const RunStep& step = m_results.steps().at(static_cast<std::size_t>(index));
    // Step 2 goes to row 5, below the three heading rows.
    const int row = kFirstDataRow + index;
    // A step that was not measured says why in every cell that would hold a value of it.
    const std::string failure = step.measuredOk() ? std::string() : step.failureText();
    for (int c = 0; c < 3; ++c) {
        m_table.setCell(row, 1 + c, plainNumber(step.usb[c]));
        m_table.setCell(row, kFirstMeasuredColumn + c,
                        step.measuredOk() ? plainNumber(step.measured[c]) : failure);
        // Starts as "n/a" and keeps it for a component the run does not compare, even when the
        // step failed. A compared component shows the failure text or its delta.
        std::string delta(kNotComputedText);
        if (m_results.comparesComponent(c) && !step.measuredOk()) {
            delta = failure;
        } else if (step.delta[c]) {
            delta = plainNumber(*step.delta[c]);
        }
        m_table.setCell(row, kFirstDeltaColumn + c, std::move(delta));
    }
}

}  // namespace kvr
