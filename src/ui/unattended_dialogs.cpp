/*
 * Prints each text to standard error by its explicit length, since a string_view need not end in a
 * null character, and returns without opening a window.
 */
#include "unattended_dialogs.h"

#include <cstdio>

namespace kvr {

void UnattendedDialogs::showMessage(std::string_view text) {
    std::fprintf(stderr, "message: %.*s\n", static_cast<int>(text.size()), text.data());
}

Dialogs::Answer UnattendedDialogs::ask(Icon /*icon*/, std::string_view message,
                                       std::string_view /*defaultCaption*/,
                                       std::string_view /*otherCaption*/) {
    std::fprintf(stderr, "question (answered with the second button): %.*s\n",
                 static_cast<int>(message.size()), message.data());
    // Given whatever the icon and captions are; neither is looked at.
    return Answer::OtherButton;
}

}  // namespace kvr
