/*
 * Runs a script's lines in order through the given runner, joining their text and JSON into one
 * result and stopping at the first line that does not end in kOk.
 */
#include "cli/ctl_script.h"

#include <QJsonArray>

#include "cli/ctl_outcome.h"
#include "cli/ctl_words.h"

namespace kvr {

CtlResult runScriptText(std::string_view text, std::string_view source,
                        const CtlCommandRunner& run) {
    CtlResult all;
    QJsonArray lines;
    std::size_t number = 0;
    while (!text.empty()) {
        ++number;
        const std::size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        // A final newline leaves the text empty and ends the loop, so "a\nb\n" is two lines, not
        // three.
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        const SplitWords split = splitWords(line);
        CtlResult result;
        if (!split.problem.empty()) {
            result = ctlRefused(split.problem);
        } else if (split.words.empty()) {
            // Lines without words leave no entry but were already counted, so reported numbers
            // match the source's own lines.
            continue;
        } else {
            result = run(split.words);
        }
        all.text += result.text;
        QJsonObject entry = result.json;
        entry["line"] = static_cast<qint64>(number);
        entry["status"] = result.status;
        lines.append(entry);
        if (result.status != CtlResult::kOk) {
            all.status = result.status;
            all.problem =
                std::string(source) + " line " + std::to_string(number) + ": " + result.problem;
            break;
        }
    }
    all.json["lines"] = lines;
    return all;
}

}  // namespace kvr
