// kvr4100-fake-calibration: plays the calibration software for trying the network patch source by
// hand. Listens on a port, and when KVR-4100 Desktop connects sends it a list of patches.
#include <cstdio>

#include <QCommandLineParser>
#include <QCoreApplication>

#include "fake_calibration_server.h"

using kvr::fake::ServerPatch;

namespace {

// The demonstration list: a 10-bit grey ramp in a 10 % window, an 8-bit patch, a larger window, a
// code the standard range clamps, and a full field.
std::vector<ServerPatch> demoPatches(int rampSteps) {
    std::vector<ServerPatch> patches;
    for (int i = 0; i < rampSteps; ++i) {
        // Multiplying before dividing makes the last step land exactly on 940: 11 steps give 64,
        // 151, 239 and so on. A single step takes 512 instead, which avoids dividing by zero.
        const int code = rampSteps > 1 ? 64 + (940 - 64) * i / (rampSteps - 1) : 512;
        // Odd steps use the shapes form, so a ramp of two or more steps sends both message
        // layouts. The window is centred, as (1 - 0.316) / 2 = 0.342, and 0.316 squared is about
        // 10 % of the area.
        patches.push_back({code, code, code, 10, 0.342, 0.342, 0.316, 0.316, i % 2 == 1});
    }
    patches.push_back({235, 16, 16, 8, 0.342, 0.342, 0.316, 0.316});
    // 0.447 squared is about 0.2, so this window has twice the area of the ramp's.
    patches.push_back({512, 512, 512, 10, 0.276, 0.276, 0.447, 0.447});
    patches.push_back({1023, 0, 512, 10, 0.276, 0.276, 0.447, 0.447});
    patches.push_back({940, 940, 940, 10, 0.0, 0.0, 1.0, 1.0});
    return patches;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("kvr4100-fake-calibration"));
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Plays calibration software for KVR-4100 Desktop: listens on a TCP port and, when the "
        "program connects (Calibration > Connect to Calibration Software...), sends it a grey "
        "ramp and a few test patches as length-framed XML messages, then closes."));
    parser.addHelpOption();
    const QCommandLineOption portOption(QStringLiteral("port"),
                                        QStringLiteral("TCP port to listen on (default 20002)."),
                                        QStringLiteral("N"), QStringLiteral("20002"));
    const QCommandLineOption intervalOption(
        QStringLiteral("interval-ms"),
        QStringLiteral("Time between two patches in milliseconds (default 500)."),
        QStringLiteral("N"), QStringLiteral("500"));
    const QCommandLineOption stepsOption(
        QStringLiteral("ramp-steps"),
        QStringLiteral("Steps of the 10-bit grey ramp sent first (default 11)."),
        QStringLiteral("N"), QStringLiteral("11"));
    const QCommandLineOption stayOption(
        QStringLiteral("stay"), QStringLiteral("Keep the connection open after the last patch."));
    parser.addOptions({portOption, intervalOption, stepsOption, stayOption});
    // Ends the program itself on --help or an unknown option, so the checks below deal only with
    // values.
    parser.process(app);

    bool ok = false;
    const uint port = parser.value(portOption).toUInt(&ok);
    // toUInt clears ok for text that is not an unsigned number. Port 0 is refused because listen
    // would then take any free port, and the upper limit keeps the later cast to quint16 exact.
    if (!ok || port == 0 || port > 65535) {
        std::fprintf(stderr, "--port: a number from 1 to 65535\n");
        return 2;
    }
    const int interval = parser.value(intervalOption).toInt(&ok);
    if (!ok || interval < 0 || interval > 3'600'000) {
        std::fprintf(stderr, "--interval-ms: a number from 0 to 3600000\n");
        return 2;
    }
    const int steps = parser.value(stepsOption).toInt(&ok);
    // Zero is allowed: the ramp loop then adds nothing and just the fixed patches are sent.
    if (!ok || steps < 0 || steps > 1024) {
        std::fprintf(stderr, "--ramp-steps: a number from 0 to 1024\n");
        return 2;
    }

    std::vector<QByteArray> chunks;
    for (const ServerPatch& patch : demoPatches(steps)) {
        chunks.push_back(kvr::fake::framed(kvr::fake::patchXml(patch)));
    }
    kvr::fake::FakeCalibrationServer server;
    server.setScript(std::move(chunks), interval, !parser.isSet(stayOption));
    if (!server.listen(static_cast<quint16>(port))) {
        std::fprintf(stderr, "cannot listen on port %u: %s\n", port,
                     qPrintable(server.errorString()));
        return 1;
    }
    // The 4 counts the fixed patches at the end of demoPatches, so change the two together.
    std::printf("listening on 127.0.0.1:%u; sending %d patches to the first connection\n", port,
                steps + 4);
    // Piped output is usually fully buffered, so without the flush a reader might not see this
    // line while the server waits.
    std::fflush(stdout);
    // The lambda holds references to locals of main, which live until exec returns. With --stay it
    // only prints, and the event loop keeps running with the connection open.
    server.finished = [&] {
        std::printf("all patches sent\n");
        if (!parser.isSet(stayOption)) {
            QCoreApplication::quit();
        }
    };
    return app.exec();
}
