// The running window's control socket: kvr4100-ctl's commands, sent by a client on the same
// machine, run in the window's own session, through the same CtlSession over the window's
// Controller, so they show in its labels, checkmarks, history and command log as if chosen in the
// menus, and the two programs never fight over the serial port. One request runs at a time.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include "cli/ctl_session.h"
#include "remote/remote_protocol.h"

QT_BEGIN_NAMESPACE
class QSocketNotifier;
QT_END_NAMESPACE

namespace kvr {

class Controller;
class CtlPlay;
class WindowSocketConnection;
class WindowSocketFolder;

class WindowSocketServer final : public QObject {
    Q_OBJECT

public:
    static constexpr std::string_view kBusy =
        "the window is running another command; nothing was done";
    static constexpr std::string_view kWindowWaiting =
        "the window is waiting for an answer in a dialog; nothing was done";

    // While a dialog holds the window, a play's next row waits this long before it looks again.
    static constexpr std::chrono::milliseconds kDialogRecheck{100};

    explicit WindowSocketServer(Controller& controller, QObject* parent = nullptr);
    ~WindowSocketServer() override;
    WindowSocketServer(const WindowSocketServer&) = delete;
    WindowSocketServer& operator=(const WindowSocketServer&) = delete;

    // Listens at this process's socket in the folder, for this user alone; sockets left there by
    // windows that ended without closing them are removed. False, with the reason, when it cannot.
    bool listen(WindowSocketFolder& folder, QString* problem);
    // Empty while not listening.
    QString socketPath() const { return m_path; }

    // Asked before each request: true while the window waits on a person in a modal dialog, whose
    // handler a command from outside must not cut into. (A request that itself opens one is
    // already running, so others meet kBusy meanwhile.)
    void setWindowWaiting(std::function<bool()> waiting) { m_windowWaiting = std::move(waiting); }

    // The port the window holds, as its USB tab names it; empty while it holds none.
    static std::string heldPort(const Controller& controller);

private:
    // Takes in every connection waiting on the listening socket, without waiting for more.
    void accept();
    void serve(WindowSocketConnection* connection);
    CtlResult run(const std::vector<std::string>& words);
    // A play steps from row to row on a timer, so the window keeps answering and repainting in
    // its pauses; the request is answered when the play ends, and others meet kBusy meanwhile.
    void startPlay(WindowSocketConnection* connection, const std::vector<std::string>& args);
    void stepPlay();
    void reply(WindowSocketConnection* connection, const CtlResult& result);
    // Requests that came in on other connections while one ran are told so, unrun.
    void refuseArrivedMeanwhile(WindowSocketConnection* running);
    void stopListening();

    Controller& m_controller;
    CtlSession m_session;
    int m_listener = -1;
    QSocketNotifier* m_incoming = nullptr;
    QString m_path;
    std::vector<QPointer<WindowSocketConnection>> m_connections;
    std::function<bool()> m_windowWaiting;
    bool m_running = false;
    std::unique_ptr<CtlPlay> m_play;
    QPointer<WindowSocketConnection> m_playClient;
    QTimer m_playTimer;
};

}  // namespace kvr
