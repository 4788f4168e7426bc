// The About window: what the program is, its version and how to work with the unit.
#pragma once

#include <QDialog>

namespace kvr {

class AboutWindow final : public QDialog {
    Q_OBJECT

public:
    explicit AboutWindow(QWidget* parent = nullptr);
};

}  // namespace kvr
