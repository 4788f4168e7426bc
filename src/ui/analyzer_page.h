// The "Analyzer Demo" tab: the settings the measurement runs read on the left, the explanation,
// the run buttons and the result table on the right, the warning across the bottom.
#pragma once

#include <QtGlobal>

QT_BEGIN_NAMESPACE
class QWidget;
QT_END_NAMESPACE

namespace kvr {

class WidgetFactory;
struct AnalyzerPanel;

QWidget* buildAnalyzerPage(AnalyzerPanel& panel, const WidgetFactory& factory);

}  // namespace kvr
