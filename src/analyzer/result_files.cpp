/*
 * Connects the two save buttons to the results of the last run. The started and finished signals
 * of RunResults set m_filled, and updateEnabled derives both buttons' states from it and from
 * whether a chart picture function is set. Each action asks for a path, produces the contents and
 * hands them to write, which reports a failure in a message.
 */
#include "analyzer/result_files.h"

#include "analyzer/result_export.h"
#include "files/atomic_write.h"

namespace kvr {

ResultFiles::ResultFiles(AnalyzerPanel& panel, RunResults& results, Dialogs& dialogs, Today today)
    : m_panel(panel), m_results(results), m_dialogs(dialogs), m_today(std::move(today)) {
    m_panel.ExportResults_BB.setHandler([this] { ExportResults_Action(); });
    m_panel.SaveChart_BB.setHandler([this] { SaveChart_Action(); });
    // Disabled as soon as a run starts, so that the buttons do not offer results that are still
    // being filled in. The handlers capture this, which must stay at the same address while the
    // subscriptions live.
    m_started = m_results.started.connect([this] {
        m_filled = false;
        updateEnabled();
    });
    m_finished = m_results.finished.connect([this] {
        m_filled = true;
        updateEnabled();
    });
    updateEnabled();
}

void ResultFiles::setChartPicture(ChartPicture picture) {
    m_picture = std::move(picture);
    updateEnabled();
}

void ResultFiles::updateEnabled() {
    m_panel.ExportResults_BB.setEnabled(m_filled);
    // An unset std::function tests as false, so a finished run alone does not enable this button.
    m_panel.SaveChart_BB.setEnabled(m_filled && m_picture);
}

void ResultFiles::write(const std::string& path, const std::string& contents, const char* what) {
    // An empty string from the writer means success; other text is the reason and completes the
    // sentence shown to the user.
    if (const std::string problem = writeFileAtomically(path, contents); !problem.empty()) {
        m_dialogs.showMessage(std::string("The ") + what + " could not be saved to\n" + path +
                              "\nbecause " + problem + ".");
    }
}

void ResultFiles::ExportResults_Action() {
    const auto path = m_dialogs.chooseSaveFile(
        proposedExportName(m_results.kind(), m_today(), "csv"), Dialogs::FileType::Csv);
    if (path) {
        write(*path, resultsCsv(m_results), "results");
    }
}

void ResultFiles::SaveChart_Action() {
    if (!m_picture) {
        return;
    }
    const auto path = m_dialogs.chooseSaveFile(
        proposedExportName(m_results.kind(), m_today(), "png"), Dialogs::FileType::Png);
    if (!path) {
        return;
    }
    // Drawn only after a path is chosen, so a cancelled dialog costs no drawing. An empty result
    // stops before write, so no empty file is put at the chosen path.
    const std::string png = m_picture();
    if (png.empty()) {
        m_dialogs.showMessage("The chart could not be saved to\n" + *path +
                              "\nbecause it could not be drawn.");
        return;
    }
    write(*path, png, "chart");
}

}  // namespace kvr
