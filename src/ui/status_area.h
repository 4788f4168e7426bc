// The status area across the top of the window: the generator's output settings on the left, the
// current pattern on the right, each value beside its caption; the network patch source and the
// check of its patches below.
#pragma once

#include <QtGlobal>

#include "calibration/calibration_panel.h"
#include "state/generator_state.h"

QT_BEGIN_NAMESPACE
class QWidget;
QT_END_NAMESPACE

namespace kvr {

class WidgetFactory;

// The two group boxes side by side, and below them the calibration software's line, shown once a
// connection to it has been asked for, and the check line, shown while patches are verified.
QWidget* buildStatusArea(GeneratorState& state, CalibrationPanel& calibration,
                         const WidgetFactory& factory, QWidget* parent);

}  // namespace kvr
