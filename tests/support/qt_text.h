// The core's texts as Qt values, so that QCOMPARE shows what differed (a byte array shows CR and
// LF).
#pragma once

#include <string_view>
#include <vector>

#include <QByteArray>
#include <QByteArrayList>
#include <QString>
#include <QStringList>

namespace kvr::test {

inline QString qs(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

inline QStringList qsList(const std::vector<std::string>& texts) {
    QStringList list;
    for (const auto& text : texts) {
        list << qs(text);
    }
    return list;
}

inline QByteArray bytesOf(std::string_view text) {
    return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

inline QByteArrayList bytesList(const std::vector<std::string>& texts) {
    QByteArrayList list;
    for (const auto& text : texts) {
        list << bytesOf(text);
    }
    return list;
}

}  // namespace kvr::test
