#include "history/history_file.h"

#include "files/atomic_write.h"
#include "files/bounded_read.h"
#include "history/history_line_format.h"

// Why the limits: a history line is a pattern name and up to four short numbers, 5 to 40 bytes, so
// even a million rows (far more than anyone steps through by hand) stay well under 64 MiB. A larger
// file, or one with more lines, is not a history this program wrote (a misplaced file, a disk
// image); turning it into rows would hold the window for minutes and take gigabytes of memory,
// about 200 bytes per row however short its line.

namespace kvr {

namespace {

// The rows parseHistoryText would make, counted without making them.
std::size_t rowsIn(std::string_view text) {
    std::size_t rows = 0;
    forEachHistoryLine(text, [&rows](std::string_view) {
        ++rows;
        return true;
    });
    return rows;
}

}  // namespace

HistoryFileRead readHistoryFile(const std::string& path) {
    BoundedRead read = readBoundedFile(path, kMaxHistoryFileBytes);
    if (read.tooLarge) {
        return {{}, read.problem + ", far more than a history list can be"};
    }
    if (!read.problem.empty()) {
        return {{}, read.problem};
    }
    const std::string_view text = read.bytes;
    if (rowsIn(text) > kMaxHistoryRows) {
        return {{},
                "it has more than " + std::to_string(kMaxHistoryRows) +
                    " lines, far more than a history list can have"};
    }
    if (const std::size_t line = firstOverlongLine(text); line != 0) {
        return {{},
                "its line " + std::to_string(line) + " is longer than " +
                    std::to_string(kMaxHistoryLineBytes) +
                    " bytes, far longer than a history line can be"};
    }
    return {parseHistoryText(text), {}};
}

std::string writeHistoryFile(const std::string& path, const ListBox& list) {
    return writeFileAtomically(path, formatHistoryText(list));
}

}  // namespace kvr
