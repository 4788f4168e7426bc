// The command log's rows of one kind as Qt strings, so that QCOMPARE shows what differed.
#pragma once

#include <QStringList>

#include "link/command_log.h"
#include "support/qt_text.h"

namespace kvr::test {

inline QStringList logTexts(const CommandLog& log, LogEntry::Kind kind) {
    QStringList texts;
    for (std::size_t i = 0; i < log.size(); ++i) {
        if (log.entry(i).kind == kind) {
            texts << qs(log.entry(i).text);
        }
    }
    return texts;
}

}  // namespace kvr::test
