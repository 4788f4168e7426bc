/*
 * Keeps each message and question before looking at the quiet flag, so messages() holds the same
 * texts whether or not they are printed.
 */
#include "app/console_dialogs.h"

#include <cstdio>

namespace kvr {

void ConsoleDialogs::showMessage(std::string_view text) {
    m_messages.emplace_back(text);
    if (!m_quiet) {
        // A string_view need not end in a zero byte, so its length is passed as the precision,
        // which printf requires to be an int.
        std::fprintf(stderr, "message: %.*s\n", static_cast<int>(text.size()), text.data());
    }
}

Dialogs::Answer ConsoleDialogs::ask(Icon /*icon*/, std::string_view message,
                                    std::string_view /*defaultCaption*/,
                                    std::string_view otherCaption) {
    m_messages.emplace_back(message);
    // An empty second caption is the toolkit's Cancel button.
    const std::string_view answer = otherCaption.empty() ? "Cancel" : otherCaption;
    if (!m_quiet) {
        std::fprintf(stderr, "question (answered \"%.*s\"): %.*s\n",
                     static_cast<int>(answer.size()), answer.data(),
                     static_cast<int>(message.size()), message.data());
    }
    return Answer::OtherButton;
}

}  // namespace kvr
