/*
 * Holds the checked patches in a bounded queue and renders them as CSV text on request. Row times
 * count from the start given to the constructor, which `clear` leaves as it is. The CSV code
 * derives several columns from one stored field: the codes sent, the codes expected and the deltas
 * all come from the clamped levels.
 */
#include "calibration/patch_report.h"

#include <chrono>

#include "analyzer/expected_levels.h"
#include "analyzer/result_export.h"
#include "panel/number_text.h"
#include "userlevels/level_reading.h"

namespace kvr {

namespace {

constexpr std::string_view kLineEnd = "\r\n";
constexpr std::string_view kHeader =
    "Patch,Received (s),Shown (s),Requested Red,Requested Green,Requested Blue,Requested Bits,"
    "Sent Red,Sent Green,Sent Blue,Expected Red,Expected Green,Expected Blue,Analyzer Input,"
    "Analyzer Bits,Measured Red/Y,Measured Green/Cb,Measured Blue/Cr,Delta Red/Y,Delta Green/Cb,"
    "Delta Blue/Cr,Status";

// Pads the fraction to three digits, so 5007 ms reads "5.007" and not "5.7". The time must not be
// negative, as the padding length assumes a remainder of one to three digits.
std::string secondsText(std::int64_t ms) {
    const std::int64_t whole = ms / 1000;
    std::string fraction = std::to_string(ms % 1000);
    fraction.insert(0, 3 - fraction.size(), '0');
    return std::to_string(whole) + '.' + fraction;
}

}  // namespace

void PatchReport::clear() {
    m_rows.clear();
    m_dropped = 0;
}

void PatchReport::add(PatchReportRow row) {
    if (m_rows.size() == kCapacity) {
        m_rows.pop_front();
        ++m_dropped;
    }
    m_rows.push_back(row);
}

std::int64_t PatchReport::sinceStartMs(Clock::Duration at) const {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(at - m_start).count();
    // A time before the start counts as 0, which keeps negative values out of `secondsText`.
    return ms < 0 ? 0 : static_cast<std::int64_t>(ms);
}

std::string patchReportCsv(const PatchReport& report) {
    std::string csv(kHeader);
    csv += kLineEnd;
    for (const PatchReportRow& row : report.rows()) {
        const UserValueMode mode = row.bits == 8 ? UserValueMode::EightBit : UserValueMode::TenBit;
        // Without a reply the stored reading is no measurement, so its cells stay blank instead of
        // showing zeros.
        const bool measured = row.status == CheckStatus::Verified ||
                              row.status == CheckStatus::Mismatch ||
                              row.status == CheckStatus::NotCompared;
        std::string line = std::to_string(row.number) + ',' + secondsText(row.receivedMs) + ',' +
                           secondsText(row.shownMs);
        for (const auto value : row.requested) {
            line += ',' + plainNumber(value);
        }
        line += ',' + std::to_string(row.bits);
        for (const auto level : row.levels) {
            line += ',' + plainNumber(tenBitCode(level, mode));
        }
        for (const auto level : row.levels) {
            line += ',' + plainNumber(shownUsbValue(level, row.bits, DisplayDepth::UsbBits));
        }
        line += ',';
        line += measured ? (row.rgbInput ? "RGB" : "YCbCr") : "";
        line += ',';
        line += measured ? std::to_string(row.analyzerDepth) : std::string();
        for (const auto value : row.measured) {
            line += ',' + (measured ? plainNumber(value) : std::string());
        }
        for (int c = 0; c < 3; ++c) {
            const auto i = static_cast<std::size_t>(c);
            // The comma is written even when the delta is left out, so the status stays in its own
            // column.
            line += ',';
            if (measured && row.compared(c)) {
                line += plainNumber(delta(row.measured[i], row.levels[i]));
            }
        }
        line += ',' + csvField(checkStatusWord(row.status));
        csv += line;
        csv += kLineEnd;
    }
    return csv;
}

}  // namespace kvr
