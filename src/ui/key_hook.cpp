/*
 * An event filter parented to the line edit turns each key press that passes isTypedKey into an
 * integer code and hands it to the callback before the field sees the event.
 */
#include "key_hook.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>

namespace kvr {

namespace {

constexpr int kReturnCode = 13;
constexpr int kBackspaceCode = 8;

bool isTypedKey(const QKeyEvent& event) {
    switch (event.key()) {
        case Qt::Key_Shift:
        case Qt::Key_Control:
        case Qt::Key_Meta:
        case Qt::Key_Alt:
        case Qt::Key_AltGr:
        case Qt::Key_CapsLock:
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            return false;
        default:
            break;
    }
    // Shift is not in this mask, so Shift+A still counts as typed and arrives as 65.
    return !(event.modifiers() & (Qt::ControlModifier | Qt::MetaModifier | Qt::AltModifier));
}

int keyCode(const QKeyEvent& event) {
    if (event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter) {
        return kReturnCode;
    }
    if (event.key() == Qt::Key_Backspace) {
        return kBackspaceCode;
    }
    const QString text = event.text();
    // Only the first UTF-16 unit is passed on; an arrow key has no text and gives 0.
    return text.isEmpty() ? 0 : static_cast<int>(text.front().unicode());
}

class KeyHook final : public QObject {
public:
    // The field is the QObject parent, so the filter and its callback are destroyed with it.
    KeyHook(QLineEdit* field, std::function<void(int)> onKeyDown)
        : QObject(field), m_onKeyDown(std::move(onKeyDown)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            const auto& key = dynamic_cast<const QKeyEvent&>(*event);
            if (isTypedKey(key)) {
                const int code = keyCode(key);
                m_onKeyDown(code);
            }
        }
        // The base implementation returns false, which lets the field go on to handle the key.
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void(int)> m_onKeyDown;
};

}  // namespace

void installKeyHook(QLineEdit* field, std::function<void(int)> onKeyDown) {
    field->installEventFilter(new KeyHook(field, std::move(onKeyDown)));
}

}  // namespace kvr
