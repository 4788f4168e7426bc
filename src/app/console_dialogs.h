// Dialogs for a run nobody answers at the screen (the command-line program, the screenshot aid):
// messages go to standard error and every question is answered at once with its second button, so
// nothing ever waits for a click.
#pragma once

#include <string>
#include <vector>

#include "panel/dialogs.h"

namespace kvr {

class ConsoleDialogs final : public Dialogs {
public:
    // quiet: messages are kept but not printed.
    explicit ConsoleDialogs(bool quiet = false) : m_quiet(quiet) {}

    void showMessage(std::string_view text) override;
    Answer ask(Icon icon, std::string_view message, std::string_view defaultCaption,
               std::string_view otherCaption) override;
    std::optional<std::string> chooseOpenFile() override { return std::nullopt; }
    using Dialogs::chooseSaveFile;
    std::optional<std::string> chooseSaveFile(std::string_view /*proposedName*/,
                                              FileType /*type*/) override {
        return std::nullopt;
    }

    // Every message and question so far, in order, for a report.
    const std::vector<std::string>& messages() const { return m_messages; }

private:
    bool m_quiet;
    std::vector<std::string> m_messages;
};

}  // namespace kvr
