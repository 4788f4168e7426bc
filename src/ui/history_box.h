// The history half of the "User Values" tab: record mode, the list of recorded patterns and the
// buttons that edit and replay it.
#pragma once

#include <QtGlobal>

QT_BEGIN_NAMESPACE
class QWidget;
QT_END_NAMESPACE

namespace kvr {

class HistoryList;
class WidgetFactory;

QWidget* buildHistoryBox(HistoryList& history, const WidgetFactory& factory, QWidget* parent);

}  // namespace kvr
