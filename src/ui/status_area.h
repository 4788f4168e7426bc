// The status area across the top of the window: the generator's output settings on the left, the
// current pattern on the right, each value beside its caption.
#pragma once

#include <QtGlobal>

#include "state/generator_state.h"

QT_BEGIN_NAMESPACE
class QWidget;
QT_END_NAMESPACE

namespace kvr {

class WidgetFactory;

// The two group boxes side by side.
QWidget* buildStatusArea(GeneratorState& state, const WidgetFactory& factory, QWidget* parent);

}  // namespace kvr
