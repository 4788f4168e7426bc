// Dialogs for a run nobody watches (the screenshot aid): messages go to standard error and every
// question is answered with its second button, so start-up never waits for a click.
#pragma once

#include "panel/dialogs.h"

namespace kvr {

class UnattendedDialogs final : public Dialogs {
public:
    void showMessage(std::string_view text) override;
    Answer ask(Icon icon, std::string_view message, std::string_view defaultCaption,
               std::string_view otherCaption) override;
    std::optional<std::string> chooseOpenFile() override { return std::nullopt; }
    using Dialogs::chooseSaveFile;
    std::optional<std::string> chooseSaveFile(std::string_view /*proposedName*/,
                                              FileType /*type*/) override {
        return std::nullopt;
    }
};

}  // namespace kvr
