// Lets a handler see every key typed into a text field before the field applies it; the key is
// never consumed.
#pragma once

#include <functional>

#include <QtGlobal>

QT_BEGIN_NAMESPACE
class QLineEdit;
QT_END_NAMESPACE

namespace kvr {

// key: the typed character's code, 13 for Return or Enter, 8 for Backspace, 0 for keys that type
// nothing. Shortcut chords and lone modifier keys are not typed keys and are not passed on.
void installKeyHook(QLineEdit* field, std::function<void(int)> onKeyDown);

}  // namespace kvr
