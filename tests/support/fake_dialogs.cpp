/*
 * Every dialog call returns at once: it records its question, text or proposed file name in the
 * public lists, then takes the front entry of the queue the test filled beforehand. With an empty
 * queue the answer is the other button or no file.
 */
#include "support/fake_dialogs.h"

namespace kvr::test {

void FakeDialogs::showMessage(std::string_view text) {
    messages.emplace_back(text);
}

Dialogs::Answer FakeDialogs::ask(Icon icon, std::string_view message,
                                 std::string_view defaultCaption, std::string_view otherCaption) {
    questions.push_back(
        {icon, std::string(message), std::string(defaultCaption), std::string(otherCaption)});
    if (answers.empty()) {
        return Answer::OtherButton;
    }
    const Answer answer = answers.front();
    answers.pop_front();
    return answer;
}

std::optional<std::string> FakeDialogs::chooseOpenFile() {
    if (openFiles.empty()) {
        return std::nullopt;
    }
    // A queued nullopt is handed out like a name: with {nullopt, "a.txt"} the first call yields no
    // file and the second a.txt.
    auto file = openFiles.front();
    openFiles.pop_front();
    return file;
}

std::optional<std::string> FakeDialogs::chooseSaveFile(std::string_view proposedName,
                                                       FileType type) {
    proposedSaveNames.emplace_back(proposedName);
    saveFileTypes.push_back(type);
    if (saveFiles.empty()) {
        return std::nullopt;
    }
    auto file = saveFiles.front();
    saveFiles.pop_front();
    return file;
}

}  // namespace kvr::test
