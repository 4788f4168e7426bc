// What travels over a window's control socket: one request is one line, a JSON array of the
// command's words ("format", "1080p59.94"); the reply is one line, the command's result as a JSON
// object. An empty array runs nothing and is answered with the window's identity alone.
#pragma once

#include <string>
#include <vector>

#include <QByteArray>
#include <QJsonObject>

#include "cli/ctl_session.h"

namespace kvr {

// Far more than any command's words; a longer line is refused unread.
inline constexpr qsizetype kMaxRequestBytes = 4096;

struct RemoteRequest {
    std::vector<std::string> words;
    std::string problem;  // why the line is not a request; empty for a good one
};

// line: without its newline.
RemoteRequest parseRemoteRequest(const QByteArray& line);
// words as one request line, newline included.
QByteArray remoteRequestLine(const std::vector<std::string>& words);

// Who answers on a socket: its process and the serial port it holds (empty while it holds none).
struct WindowIdentity {
    qint64 processId = 0;
    std::string port;
};

// The reply line to a request, newline included.
QByteArray remoteReplyLine(const CtlResult& result, const WindowIdentity& window);
// A reply line read back; a line that is not a reply reads as a failed result saying so.
CtlResult parseRemoteReply(const QByteArray& line, WindowIdentity* window = nullptr);

}  // namespace kvr
