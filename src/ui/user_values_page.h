// The "User Values" tab: user levels and their patterns on the left, the history list on the right.
#pragma once

#include <QtGlobal>

QT_BEGIN_NAMESPACE
class QWidget;
QT_END_NAMESPACE

namespace kvr {

class HistoryList;
class WidgetFactory;
struct UserLevelsPanel;

QWidget* buildUserValuesPage(UserLevelsPanel& panel, HistoryList& history,
                             const WidgetFactory& factory);

}  // namespace kvr
