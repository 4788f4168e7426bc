#include "run_chart_module.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>

namespace kvr {

namespace {

QString& pathSetByTest() {
    static QString path;
    return path;
}

}  // namespace

QString runChartModulePath() {
    if (!pathSetByTest().isEmpty()) {
        return pathSetByTest();
    }
    // By its full path: dlopen would search a bare name along the run path of Qt Core, which opens
    // it, not along the program's.
    return QDir::cleanPath(QCoreApplication::applicationDirPath() +
                           QStringLiteral("/" KVR_CHART_MODULE));
}

void setRunChartModulePath(const QString& path) {
    pathSetByTest() = path;
}

OpenedRunChartCanvas makeRunChartCanvas(QWidget* parent) {
    // Never unloaded: the QLibrary going out of scope leaves the module loaded.
    QLibrary module(runChartModulePath());
    if (!module.load()) {
        return {nullptr, module.errorString()};
    }
    const QFunctionPointer entry = module.resolve(kMakeRunChartCanvasEntry);
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-reinterpret-cast): a looked-up symbol's only type
    const auto make = reinterpret_cast<MakeRunChartCanvas>(entry);
    if (make == nullptr) {
        // QLibrary says why it cannot load a library, not why a symbol is not in it.
        return {nullptr, QStringLiteral("Cannot resolve symbol \"%1\" in %2")
                             .arg(QLatin1StringView(kMakeRunChartCanvasEntry), module.fileName())};
    }
    RunChartCanvas* canvas = make(parent);
    return {canvas, canvas != nullptr ? QString() : QStringLiteral("its library made no chart")};
}

}  // namespace kvr
