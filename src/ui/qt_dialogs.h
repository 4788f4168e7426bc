// The handlers' modal dialogs on Qt: message boxes and the file dialogs for history text files.
#pragma once

#include <QPointer>
#include <QWidget>

#include "panel/dialogs.h"

namespace kvr {

class QtDialogs final : public Dialogs {
public:
    // The main window is created after the controller that needs the dialogs; it is set later.
    void setParentWindow(QWidget* window) { m_parent = window; }

    void showMessage(std::string_view text) override;
    Answer ask(Icon icon, std::string_view message, std::string_view defaultCaption,
               std::string_view otherCaption) override;
    std::optional<std::string> chooseOpenFile() override;
    using Dialogs::chooseSaveFile;
    std::optional<std::string> chooseSaveFile(std::string_view proposedName,
                                              FileType type) override;

private:
    QPointer<QWidget> m_parent;
};

}  // namespace kvr
