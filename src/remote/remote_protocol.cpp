/*
 * Converts requests and results to single lines of JSON and back. A request is built by
 * remoteRequestLine and read by parseRemoteRequest; its answer returns through remoteReplyLine and
 * parseRemoteReply. The functions share no state, and input that cannot be parsed comes back as a
 * filled problem.
 */
#include "remote/remote_protocol.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QString>

#include "app/qt_text.h"

namespace kvr {

RemoteRequest parseRemoteRequest(const QByteArray& line) {
    RemoteRequest request;
    // Exactly 4096 bytes still pass; 4097 are refused before any parsing.
    // WindowSocketServer::serve takes its refusal text from here when a line has no end within the
    // limit.
    if (line.size() > kMaxRequestBytes) {
        request.problem = "the request is longer than " + std::to_string(kMaxRequestBytes) +
                          " bytes; nothing was done";
        return request;
    }
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(line, &error);
    if (error.error != QJsonParseError::NoError || !document.isArray()) {
        request.problem = "the request is not a JSON array of words on one line; nothing was done";
        return request;
    }
    const QJsonArray words = document.array();
    for (const auto& word : words) {
        if (!word.isString()) {
            // Words gathered before the bad one are dropped, so ["format", 5] yields a problem and
            // no half command.
            request.words.clear();
            request.problem = "every word of a request must be a string; nothing was done";
            return request;
        }
        request.words.push_back(word.toString().toStdString());
    }
    return request;
}

QByteArray remoteRequestLine(const std::vector<std::string>& words) {
    QJsonArray array;
    for (const std::string& word : words) {
        array.append(toQt(word));
    }
    // Compact output has no line breaks and JSON escapes those inside strings, so the appended
    // newline is the only one.
    return QJsonDocument(array).toJson(QJsonDocument::Compact) + '\n';
}

QByteArray remoteReplyLine(const CtlResult& result, const WindowIdentity& window) {
    const QJsonObject reply{
        {"status", result.status},
        {"text", toQt(result.text)},
        {"problem", toQt(result.problem)},
        {"result", result.json},
        {"window", QJsonObject{{"pid", window.processId}, {"port", toQt(window.port)}}},
    };
    return QJsonDocument(reply).toJson(QJsonDocument::Compact) + '\n';
}

CtlResult parseRemoteReply(const QByteArray& line, WindowIdentity* window) {
    CtlResult result;
    QJsonParseError error{};
    const QJsonObject reply = QJsonDocument::fromJson(line.trimmed(), &error).object();
    // A numeric status is what marks a reply; other missing fields read as empty or zero. On
    // failure the caller's window stays untouched.
    if (error.error != QJsonParseError::NoError || !reply["status"].isDouble()) {
        result.status = CtlResult::kFailed;
        result.problem = "the window's answer could not be read";
        return result;
    }
    result.status = reply["status"].toInt();
    result.text = reply["text"].toString().toStdString();
    result.problem = reply["problem"].toString().toStdString();
    result.json = reply["result"].toObject();
    if (window != nullptr) {
        const QJsonObject identity = reply["window"].toObject();
        window->processId = identity["pid"].toInteger();
        window->port = identity["port"].toString().toStdString();
    }
    return result;
}

}  // namespace kvr
