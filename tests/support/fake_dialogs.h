// Dialogs that answer at once from a queue and record what was asked.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "panel/dialogs.h"

namespace kvr::test {

class FakeDialogs final : public Dialogs {
public:
    struct Question {
        Icon icon;
        std::string message, defaultCaption, otherCaption;
    };

    std::vector<std::string> messages;
    std::vector<Question> questions;
    // Answers for the next questions; when empty, questions are answered with the other button.
    std::deque<Answer> answers;
    std::deque<std::optional<std::string>> openFiles, saveFiles;
    std::vector<std::string> proposedSaveNames;
    std::vector<FileType> saveFileTypes;

    void showMessage(std::string_view text) override;
    Answer ask(Icon icon, std::string_view message, std::string_view defaultCaption,
               std::string_view otherCaption) override;
    std::optional<std::string> chooseOpenFile() override;
    using Dialogs::chooseSaveFile;
    std::optional<std::string> chooseSaveFile(std::string_view proposedName,
                                              FileType type) override;
};

}  // namespace kvr::test
