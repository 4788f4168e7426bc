// The "Analyzer Demo" tab: the settings the measurement runs read and the explanation on top, the
// run buttons, the result table and the chart of the last run below, the warning across the bottom.
#pragma once

#include <QtGlobal>

QT_BEGIN_NAMESPACE
class QWidget;
QT_END_NAMESPACE

namespace kvr {

class ResultFiles;
class RunResults;
class WidgetFactory;
struct AnalyzerPanel;

// results: the values behind the table, which the chart draws; files: where "Save Chart..." gets
// its picture.
QWidget* buildAnalyzerPage(AnalyzerPanel& panel, RunResults& results, ResultFiles& files,
                           const WidgetFactory& factory);

}  // namespace kvr
