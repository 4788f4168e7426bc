// The one main window: status area on top, the four tabs below, the menu bar; every control mirrors
// the controller's panel model. Closing it runs the controller's shutdown once.
#pragma once

#include <optional>

#include <QMainWindow>
#include <QPointer>

#include "about_window.h"
#include "app/window_settings.h"
#include "menu_bar_builder.h"

QT_BEGIN_NAMESPACE
class QTabWidget;
QT_END_NAMESPACE

namespace kvr {

class CommandLogDock;
class Controller;

class MainWindow final : public QMainWindow {
    Q_OBJECT

public:
    static constexpr int kContentWidth = 832;
    static constexpr int kContentHeight = 600;
    // The tabs, left to right, by their index.
    enum Tab : int { UserValuesTab, HdrTab, AnalyzerTab, UsbTab };

    explicit MainWindow(Controller& controller, QWidget* parent = nullptr);

    QTabWidget* tabs() const { return m_tabs; }
    const MenuBarActions& menuActions() const { return m_menus; }
    CommandLogDock* commandLogDock() const { return m_commandLog; }
    // The About window while it is open, else null.
    AboutWindow* aboutWindow() const { return m_about; }

    // The controller's closing (port closed, history saved), whichever way the program ends; runs
    // at most once.
    void shutDownOnce();

public slots:
    void showAbout();

protected:
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    // The File menu's history file commands.
    void onOpenHistory();
    void onSaveHistory();
    // The Calibration menu.
    void onConnectCalibration();

private:
    void buildContent();
    void buildCommandLog();
    void connectMenus();
    // Calibration > Verify Patches and the check's tolerance as the user last left them.
    void restoreCalibrationChoices();
    // The window's own settings beside the preferences file; none when there is no such folder.
    std::optional<WindowSettings> windowSettings() const;
    void rememberCommandLogVisibility() const;
    // The window's place and dock layout as the user last left them, kept on a screen.
    void restoreLayout();
    // At the closing: the layout and the command log's visibility.
    void rememberLayout() const;

    Controller& m_controller;
    MenuBarActions m_menus;
    QTabWidget* m_tabs = nullptr;
    CommandLogDock* m_commandLog = nullptr;
    QPointer<AboutWindow> m_about;
    bool m_shutDown = false;
    bool m_painted = false;
};

}  // namespace kvr
