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
    // What a file to save holds, for the save dialog's title, filter and default suffix.
    enum class FileType { Text, Csv, Png };

    virtual ~Dialogs() = default;

    // A modal message box with one button.
    virtual void showMessage(std::string_view text) = 0;
    // A modal question with a named default button and a second button; an empty otherCaption
    // means the toolkit's standard Cancel button, which Escape and closing the box also press.
    // With two named buttons, Escape and closing do nothing: the user must choose one.
    virtual Answer ask(Icon icon, std::string_view message, std::string_view defaultCaption,
                       std::string_view otherCaption) = 0;
    // File dialogs, for text files unless a type is named; nullopt when the user cancels.
    virtual std::optional<std::string> chooseOpenFile() = 0;
    virtual std::optional<std::string> chooseSaveFile(std::string_view proposedName,
                                                      FileType type) = 0;
    std::optional<std::string> chooseSaveFile(std::string_view proposedName) {
        return chooseSaveFile(proposedName, FileType::Text);
    }
};

}  // namespace kvr
