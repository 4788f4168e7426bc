// The "USB " tab: establishing the connection on the left, testing it and the command console on
// the right.
#pragma once

#include <QtGlobal>

QT_BEGIN_NAMESPACE
class QWidget;
QT_END_NAMESPACE

namespace kvr {

class Console;
class WidgetFactory;
struct LinkPanel;

// The command field, which the scan gives the focus to.
constexpr const char* kCommandFieldName = "TxText";

QWidget* buildUsbPage(LinkPanel& panel, Console& console, const WidgetFactory& factory);

}  // namespace kvr
