// Starts the program: the command line, the application, the serial binding, the controller and its
// main window, the opening sequence, then the event loop until the window closes.
#include <cstdio>
#include <span>

#include <QApplication>
#include <QStringList>

#include "app/command_line.h"
#include "app/console_dialogs.h"
#include "app/controller.h"
#include "app/startup_trace.h"
#include "calibration/calibration_client.h"
#include "calibration/posix_tcp/posix_tcp_connection.h"
#include "link/clock.h"
#include "link/qt/qt_serial_port.h"
#include "remote/server/window_socket_server.h"
#include "remote/window_socket_folder.h"
#include "ui/backing_store_fault_in.h"
#include "ui/font_configuration_warm_up.h"
#include "ui/main_window.h"
#include "ui/paint_helper_thread.h"
#include "ui/qt_dialogs.h"
#include "ui/screenshot.h"
#include "ui/settle_layouts.h"

namespace {

QStringList rawArguments(int argc, char* argv[]) {
    QStringList arguments;
    for (const char* argument : std::span(argv, static_cast<std::size_t>(argc))) {
        arguments.append(QString::fromLocal8Bit(argument));
    }
    return arguments;
}

// Help, version and usage errors are printed before the toolkit starts, so they read the same with
// or without a display.
int finish(const kvr::CommandLine& commandLine) {
    std::FILE* out = commandLine.outcome == kvr::CommandLine::Outcome::Error ? stderr : stdout;
    std::fputs(commandLine.text.c_str(), out);
    return commandLine.exitCode;
}

}  // namespace

int main(int argc, char* argv[]) {
    // What comes before this line is the process's own start: the loader and the libraries.
    kvr::markStartupPhase("libraries loaded");
    // The toolkit's own options (-platform and the like) are passed over here and taken by
    // QApplication below.
    const kvr::CommandLine commandLine = kvr::parseCommandLine(rawArguments(argc, argv));
    if (commandLine.outcome != kvr::CommandLine::Outcome::Run) {
        return finish(commandLine);
    }
    // Ready by the time the window measures its first text, read meanwhile on another CPU.
    kvr::startReadingFontConfiguration();

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("KVR-4100 Desktop"));
    QApplication::setQuitOnLastWindowClosed(true);
    // Before the first paint, which would otherwise start the painter's threads itself.
    const auto paintHelper = kvr::startPaintHelperThread();
    kvr::markStartupPhase("application");

    const auto screenshot = kvr::screenshotRequestFromEnvironment();
    kvr::QtSerialPortBinding port(commandLine.ports);
    kvr::SteadyClock clock;
    kvr::QtDialogs qtDialogs;
    kvr::ConsoleDialogs unattended;
    kvr::Dialogs& dialogs = screenshot ? static_cast<kvr::Dialogs&>(unattended) : qtDialogs;

    kvr::Controller controller(
        port, clock, dialogs, {},
        kvr::makePosixTcpConnection(kvr::CalibrationClient::kReadBufferBytes));
    controller.prepareStart();
    kvr::markStartupPhase("controller");
    kvr::MainWindow window(controller);
    qtDialogs.setParentWindow(&window);
    // Quitting by any other way than closing the window still closes the port and saves.
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &window,
                     [&window] { window.shutDownOnce(); });

    window.show();
    kvr::markStartupPhase("window shown");
    // Its pages come into memory on another CPU while the opening sequence runs.
    auto storePages = kvr::faultInBackingStore(window);
    // The opening sequence may hold on a message box; the window is already on screen behind it.
    controller.start();
    // kvr4100-ctl's commands reach this window's session here, once the unit is found.
    kvr::WindowSocketServer controlSocket(controller);
    // A modal box is a handler waiting on the user; a command from outside must not cut into it.
    controlSocket.setWindowWaiting([] { return QApplication::activeModalWidget() != nullptr; });
    kvr::WindowSocketFolder socketFolder;
    if (QString problem; !controlSocket.listen(socketFolder, &problem)) {
        std::fprintf(stderr, "kvr4100-desktop: no control socket for kvr4100-ctl: %s\n",
                     qPrintable(problem));
    }
    kvr::markStartupPhase("control socket");
    kvr::settlePendingLayouts();
    storePages.reset();
    if (screenshot) {
        kvr::scheduleScreenshot(window, *screenshot);
    }
    return QApplication::exec();
}
