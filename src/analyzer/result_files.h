// "Export Results..." and "Save Chart...": the last run's table as a CSV file and its chart as a
// PNG picture, each written to a file the user chooses, offered once a run has filled the table.
#pragma once

#include <chrono>
#include <functional>
#include <string>

#include "analyzer/analyzer_panel.h"
#include "analyzer/run_results.h"
#include "panel/dialogs.h"

namespace kvr {

class ResultFiles {
public:
    using Today = std::function<std::chrono::year_month_day()>;
    // The chart as the bytes of a PNG file; empty when it cannot be drawn.
    using ChartPicture = std::function<std::string()>;

    // Installs the handlers on ExportResults_BB and SaveChart_BB and disables both until a run
    // has finished.
    ResultFiles(AnalyzerPanel& panel, RunResults& results, Dialogs& dialogs, Today today);
    ResultFiles(const ResultFiles&) = delete;
    ResultFiles& operator=(const ResultFiles&) = delete;
    ~ResultFiles() = default;

    // Whoever draws the chart; until one is set, "Save Chart..." stays disabled.
    void setChartPicture(ChartPicture picture);

    void ExportResults_Action();
    void SaveChart_Action();

private:
    void updateEnabled();
    void write(const std::string& path, const std::string& contents, const char* what);

    AnalyzerPanel& m_panel;
    RunResults& m_results;
    Dialogs& m_dialogs;
    Today m_today;
    ChartPicture m_picture;
    bool m_filled = false;
    Subscription m_started;
    Subscription m_finished;
};

}  // namespace kvr
