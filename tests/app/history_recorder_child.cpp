// A stand-in for the program that can be killed at any moment: the real controller with its real
// autosave on a real event loop, in demo mode, recording one history row every few milliseconds
// after a large first burst. Prints the number of rows recorded after each one.
#include <cstdio>
#include <string>

#include <QCoreApplication>
#include <QTimer>

#include "app/controller.h"
#include "link/clock.h"
#include "link/null_serial_port.h"
#include "support/fake_dialogs.h"

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fputs("usage: history_recorder_child PREFERENCES_FOLDER\n", stderr);
        return 2;
    }
    kvr::SteadyClock clock;
    kvr::NullSerialPort port(clock);
    kvr::test::FakeDialogs dialogs;
    kvr::Controller controller(port, clock, dialogs, argv[1]);
    controller.start();

    int recorded = controller.history.User_LB.rowCount();
    const auto record = [&] {
        controller.history.appendUserRow({"GrayWindow%", std::to_string(recorded)});
        ++recorded;
    };
    // A large list makes every write take long enough for a kill to land in the middle of one.
    constexpr int kFirstBurst = 20'000;
    for (int i = 0; i < kFirstBurst; ++i) {
        record();
    }
    std::printf("%d\n", recorded);
    std::fflush(stdout);

    QTimer more;
    QObject::connect(&more, &QTimer::timeout, [&] {
        record();
        std::printf("%d\n", recorded);
        std::fflush(stdout);
    });
    more.start(5);
    return QCoreApplication::exec();
}
