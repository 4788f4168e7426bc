// The "HDR-Rec 2020" tab: the two HDR10 metadata sets side by side, then the HDR mode, colour space
// and bit-depth choices.
#pragma once

#include <QtGlobal>

QT_BEGIN_NAMESPACE
class QWidget;
QT_END_NAMESPACE

namespace kvr {

class GeneratorState;
class WidgetFactory;
struct HdrPanel;

QWidget* buildHdrPage(HdrPanel& panel, GeneratorState& state, const WidgetFactory& factory);

}  // namespace kvr
