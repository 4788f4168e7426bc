// Dialogs for the fuzz targets: messages are counted, questions get the second button, file
// dialogs are cancelled.
#pragma once

#include "panel/dialogs.h"

namespace kvr::fuzz {

class FuzzDialogs final : public Dialogs {
public:
    int messages = 0;

    void showMessage(std::string_view) override { ++messages; }
    Answer ask(Icon, std::string_view, std::string_view, std::string_view) override {
        return Answer::OtherButton;
    }
    std::optional<std::string> chooseOpenFile() override { return std::nullopt; }
    using Dialogs::chooseSaveFile;
    std::optional<std::string> chooseSaveFile(std::string_view /*proposedName*/,
                                              FileType /*type*/) override {
        return std::nullopt;
    }
};

}  // namespace kvr::fuzz
