// The one conversion from the core's texts (UTF-8, mostly ASCII from the unit and the tables) to
// Qt's.
#pragma once

#include <string_view>

#include <QString>

namespace kvr {

inline QString toQt(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace kvr
