// A history list of 100,000 rows in the real window: reading it from text into the list, the first
// paint of the "User Values" tab, scrolling to the end and back, and writing it out again; each
// measured against a plain split and join of the same text in the same run, with the peak memory.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <QApplication>
#include <QFile>
#include <QTableView>
#include <QTemporaryDir>

#include <sys/resource.h>

#include "app/console_dialogs.h"
#include "app/controller.h"
#include "history/history_line_format.h"
#include "link/clock.h"
#include "link/null_serial_port.h"
#include "ui/main_window.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kRows = 100'000;
// Each step is sampled this many times and only the smallest sample is reported. It must stay
// above zero, because best() dereferences the minimum of its samples.
constexpr int kRepeats = 5;

// Cycles through five lines, 20,000 copies of each. Every line has four commas and so five cells,
// and the last line also ends in a newline: plainJoin() puts one after every row, and the
// comparisons with this text are exact.
std::string historyText() {
    const char* lines[] = {"GSWindow50,,,,", "ColorWindow8b,,235,16,16", "GrayField%,50,,,",
                           "SplitColorBars75,,,,", "Checkerboard10b,512,,,"};
    std::string text;
    for (int i = 0; i < kRows; ++i) {
        text += lines[i % 5];
        text += '\n';
    }
    return text;
}

// The floor: the same text split into cells and joined again with nothing else going on.
std::vector<std::vector<std::string>> plainSplit(std::string_view text) {
    std::vector<std::vector<std::string>> rows;
    std::size_t start = 0;
    while (start < text.size()) {
        // A last line without a newline runs to the end of the text; start then becomes size + 1
        // and the loop ends.
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        std::vector<std::string> cells;
        std::size_t cell = start;
        for (;;) {
            // The search runs over the whole text, not just this line, so a comma past end belongs
            // to a later row and closes the current one. For "GSWindow50,,,," the commas are at 10
            // to 13 and end is 14: the fourth comma sets cell to 14, the next comma lies beyond
            // end, and an empty fifth cell is stored.
            const std::size_t comma = text.find(',', cell);
            if (comma == std::string_view::npos || comma > end) {
                cells.emplace_back(text.substr(cell, end - cell));
                break;
            }
            cells.emplace_back(text.substr(cell, comma - cell));
            cell = comma + 1;
        }
        rows.push_back(std::move(cells));
        start = end + 1;
    }
    return rows;
}

// Undoes plainSplit() exactly only for text that ends in a newline; other text would come back
// with one added.
std::string plainJoin(const std::vector<std::vector<std::string>>& rows) {
    std::string text;
    for (const auto& row : rows) {
        for (std::size_t c = 0; c < row.size(); ++c) {
            if (c > 0) {
                text.push_back(',');
            }
            text += row[c];
        }
        text.push_back('\n');
    }
    return text;
}

template <typename F>
double millis(F&& work) {
    const auto start = Clock::now();
    work();
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The minimum is used because other load on the machine can only lengthen a sample.
double best(std::vector<double> samples) {
    return *std::min_element(samples.begin(), samples.end());
}

// A high-water mark for the whole process, in KiB on Linux. It never falls, so the floor's split
// rows count towards it as well as the window and its list.
long peakRssKiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

}  // namespace

int main(int argc, char* argv[]) {
    // Set before QApplication is constructed, which is when Qt chooses its platform plugin.
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    const std::string text = historyText();

    std::vector<double> floorSplit, floorJoin;
    for (int r = 0; r < kRepeats; ++r) {
        // Declared inside the loop so that each repetition fills an empty vector, and freeing the
        // 100,000 rows falls outside both samples.
        std::vector<std::vector<std::string>> rows;
        floorSplit.push_back(millis([&] { rows = plainSplit(text); }));
        std::string joined;
        floorJoin.push_back(millis([&] { joined = plainJoin(rows); }));
        if (joined != text) {
            std::fprintf(stderr, "floor join differs from its input\n");
            return 1;
        }
    }

    QTemporaryDir folder;
    kvr::SteadyClock clock;
    kvr::NullSerialPort port(clock);
    kvr::ConsoleDialogs dialogs;
    kvr::Controller controller(port, clock, dialogs, folder.path().toStdString());
    kvr::MainWindow window(controller);
    window.show();
    // Lets the window finish showing before the first sample, which would otherwise carry that
    // cost.
    QCoreApplication::processEvents();
    auto* view = window.findChild<QTableView*>(QStringLiteral("User_LB"));
    kvr::ListBox& list = controller.history.User_LB;

    std::vector<double> load, firstPaint, scrollEnd, scrollBack, save;
    std::string saved;
    for (int r = 0; r < kRepeats; ++r) {
        // Each repetition starts from an empty list, and the view catches up with the removal
        // untimed.
        list.removeAllRows();
        QCoreApplication::processEvents();
        load.push_back(millis([&] { list.appendRows(kvr::parseHistoryText(text)); }));
        // The events left by the append are handled first. repaint() then draws before it returns,
        // where update() would only schedule the drawing and leave it out of the sample.
        firstPaint.push_back(millis([&] {
            QCoreApplication::processEvents();
            view->viewport()->repaint();
        }));
        scrollEnd.push_back(millis([&] {
            view->scrollToBottom();
            view->viewport()->repaint();
        }));
        scrollBack.push_back(millis([&] {
            view->scrollToTop();
            view->viewport()->repaint();
        }));
        // The file closes as the lambda ends, so flushing its buffer is part of the sample.
        save.push_back(millis([&] {
            saved = kvr::formatHistoryText(list);
            QFile file(folder.filePath(QStringLiteral("History.txt")));
            if (file.open(QIODevice::WriteOnly)) {
                file.write(saved.data(), static_cast<qint64>(saved.size()));
            }
        }));
    }
    view->scrollToBottom();
    QCoreApplication::processEvents();
    // rowAt() takes a height within the viewport and gives -1 where no row lies. The lowest pixel
    // line should therefore show row 99,999.
    const int bottomRow = view->rowAt(view->viewport()->height() - 1);

    const double split = best(floorSplit);
    const double join = best(floorJoin);
    std::printf("history rows: %d, best of %d runs\n", kRows, kRepeats);
    std::printf("  floor: plain split %.1f ms, plain join %.1f ms\n", split, join);
    std::printf("  open:  parse + append %.1f ms (%.1fx the split floor)\n", best(load),
                best(load) / split);
    std::printf("  first paint of the list %.2f ms\n", best(firstPaint));
    std::printf("  scroll to the last row and paint %.2f ms, back to the first %.2f ms\n",
                best(scrollEnd), best(scrollBack));
    std::printf("  save:  format + write %.1f ms (%.1fx the join floor)\n", best(save),
                best(save) / join);
    // The two minima may come from different repetitions, so their sum can be lower than any
    // single run achieved.
    std::printf("  open to first paint %.1f ms (%.1fx the split floor)\n",
                best(load) + best(firstPaint), (best(load) + best(firstPaint)) / split);
    std::printf("  peak RSS %ld KiB\n", peakRssKiB());
    std::printf("  check: rows in view %d, last row shown at bottom %d, saved text %s\n",
                view->model()->rowCount(), bottomRow, saved == text ? "identical" : "DIFFERS");
    // The exit status depends on the saved text and the bottom row, not on the times.
    return saved == text && bottomRow == kRows - 1 ? 0 : 1;
}
