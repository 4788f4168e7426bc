/*
 * Saves the history list to a chosen file and loads one back, changing the list only after every
 * step that can fail or be cancelled. A load reads and checks the whole file first, then asks
 * whether its rows join or replace the current ones. The list and the dialogs are held by
 * reference, so both must outlive this object.
 */
#include "history/history_files.h"

#include <string_view>

#include "history/history_file.h"

namespace kvr {

namespace {
constexpr std::string_view kProposedName = "History.txt";
constexpr std::string_view kAppendOrReplaceQuestion =
    "Do you want to append the saved history to your current history list, or replace the current "
    "history list";
constexpr std::string_view kAppend = "Append";
constexpr std::string_view kReplace = "Replace";
}  // namespace

HistoryFiles::HistoryFiles(ListBox& list, Dialogs& dialogs) : m_list(list), m_dialogs(dialogs) {}

void HistoryFiles::Save_History() {
    const auto path = m_dialogs.chooseSaveFile(kProposedName);
    if (!path) {
        return;
    }
    const std::string problem = writeHistoryFile(*path, m_list);
    // The problem is a clause without a full stop, which completes the sentence after "because".
    if (!problem.empty()) {
        m_dialogs.showMessage("The history list could not be saved to\n" + *path + "\nbecause " +
                              problem + ".");
    }
}

void HistoryFiles::Load_History() {
    const auto path = m_dialogs.chooseOpenFile();
    if (!path) {
        return;
    }
    // Read before asking, so a file that cannot be read leaves the list as it is.
    HistoryFileRead read = readHistoryFile(*path);
    if (!read.problem.empty()) {
        m_dialogs.showMessage("The history could not be read from\n" + *path + "\nbecause " +
                              read.problem + ".");
        return;
    }
    const auto answer =
        m_dialogs.ask(Dialogs::Icon::Caution, kAppendOrReplaceQuestion, kAppend, kReplace);
    // Only Replace discards the current rows; any other answer takes the appending branch.
    if (answer == Dialogs::Answer::OtherButton) {
        m_list.replaceAllRows(std::move(read.rows));
    } else {
        m_list.appendRows(std::move(read.rows));
    }
}

}  // namespace kvr
