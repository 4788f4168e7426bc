// A panel control's text as a Qt string, so that QCOMPARE shows what differed.
#pragma once

#include <QString>

#include "panel/text_control.h"
#include "support/qt_text.h"

namespace kvr::test {

inline QString textOf(const TextControl& control) {
    return qs(control.text());
}

}  // namespace kvr::test
