// Opens the analyzer chart's drawing module (ui/charts/, Qt Charts) when the first chart is made,
// not when the program starts: the window's start does not load Qt Charts and the OpenGL
// libraries it brings.
#pragma once

#include <QString>

#include "run_chart_canvas.h"

namespace kvr {

// A canvas from the module, or why there is none.
struct OpenedRunChartCanvas {
    RunChartCanvas* canvas = nullptr;
    QString error;
};

// A new canvas, a child of parent. The module, once opened, stays loaded for the rest of the
// program's life, as long as the canvases made from it may.
OpenedRunChartCanvas makeRunChartCanvas(QWidget* parent);

// The module's file: by default the one installed beside the program, in lib/kvr4100-desktop/
// next to its bin/ (the build tree has the same layout). A test points it elsewhere to see the
// window without it; an empty path goes back to the default.
QString runChartModulePath();
void setRunChartModulePath(const QString& path);

}  // namespace kvr
