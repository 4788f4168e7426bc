// The modal dialogs that handlers ask for: production shows Qt dialogs, tests answer instantly.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kvr {

class Dialogs {
public:
    enum class Icon { None, Caution };
    enum class Answer { DefaultButton, OtherButton };

    virtual ~Dialogs() = default;

    // A modal message box with one button.
    virtual void showMessage(std::string_view text) = 0;
    // A modal question with a named default button and a second button; an empty otherCaption
    // means the toolkit's standard Cancel button. Closing the box counts as the second button.
    virtual Answer ask(Icon icon, std::string_view message, std::string_view defaultCaption,
                       std::string_view otherCaption) = 0;
    // File dialogs for text files; nullopt when the user cancels.
    virtual std::optional<std::string> chooseOpenFile() = 0;
    virtual std::optional<std::string> chooseSaveFile(std::string_view proposedName) = 0;
};

}  // namespace kvr
