#include "main_window.h"

#include <QCloseEvent>
#include <QEvent>
#include <QMenu>
#include <QMenuBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include "about_window.h"
#include "analyzer_page.h"
#include "app/controller.h"
#include "app/startup_trace.h"
#include "calibration_dialog.h"
#include "command_log_dock.h"
#include "font_configuration_warm_up.h"
#include "hdr_page.h"
#include "lazy_page.h"
#include "status_area.h"
#include "usb_page.h"
#include "user_values_page.h"
#include "widget_factory.h"
#include "widget_subscriptions.h"
#include "window_texts.h"

namespace kvr {

namespace {
constexpr int kMargin = 20;
constexpr int kTabsWidth = 792;
constexpr int kTabsHeight = 475;
}  // namespace

MainWindow::MainWindow(Controller& controller, QWidget* parent)
    : QMainWindow(parent), m_controller(controller) {
    setObjectName(QStringLiteral("Window1"));
    setWindowTitle(QString::fromLatin1(texts::kWindowTitle));
    // A close box and a minimise box; no zoom box, and the size is fixed.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    setAutoFillBackground(true);

    buildContent();
    buildCommandLog();
    markStartupPhase("command log");
    connectMenus();
    restoreCalibrationChoices();
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    restoreLayout();
    markStartupPhase("layout restored");
}

void MainWindow::buildContent() {
    const WidgetFactory factory{Binder()};
    m_menus = buildMenuBar(menuBar(), m_controller.state, factory.binder());
    menuBar()->setObjectName(QStringLiteral("MenuBar1"));
    factory.binder().bind(m_menus.exportResults, m_controller.analyzer.ExportResults_BB);
    factory.binder().bind(m_menus.disconnectCalibration,
                          m_controller.calibrationPanel.DisconnectCalibration);
    factory.binder().bind(m_menus.recordPatches, m_controller.calibrationPanel.RecordPatches);
    factory.binder().bind(m_menus.verifyPatches, m_controller.calibrationPanel.VerifyPatches);
    factory.binder().bind(m_menus.savePatchReport, m_controller.calibrationPanel.SavePatchReport);
    markStartupPhase("menu bar");
    // The status area measures the window's first text.
    awaitFontConfiguration();
    markStartupPhase("font configuration");

    auto* content = new QWidget(this);
    content->setObjectName(QStringLiteral("Content"));
    content->setFixedSize(kContentWidth, kContentHeight);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(kMargin, 12, kMargin, 0);
    column->setSpacing(10);
    column->addWidget(
        buildStatusArea(m_controller.state, m_controller.calibrationPanel, factory, content));
    markStartupPhase("status area");

    m_tabs = new QTabWidget(content);
    m_tabs->setObjectName(QStringLiteral("Tabs"));
    m_tabs->setFixedSize(kTabsWidth, kTabsHeight);
    m_tabs->setUsesScrollButtons(false);
    m_tabs->addTab(buildUserValuesPage(m_controller.userLevels, m_controller.history, factory),
                   QString::fromLatin1(texts::kTabUserValues));
    markStartupPhase("tab User Values");
    // The other tabs are built when first shown. Added in the order of Tab.
    m_tabs->addTab(new LazyPage([this, factory] {
                       return buildHdrPage(m_controller.hdr, m_controller.state, factory);
                   }),
                   QString::fromLatin1(texts::kTabHdr));
    m_tabs->addTab(new LazyPage([this, factory] {
                       return buildAnalyzerPage(m_controller.analyzer,
                                                m_controller.analyzerRuns.results(),
                                                m_controller.resultFiles, factory);
                   }),
                   QString::fromLatin1(texts::kTabAnalyzer));
    auto* usb = new LazyPage(
        [this, factory] { return buildUsbPage(m_controller.link, m_controller.console, factory); });
    m_tabs->addTab(usb, QString::fromLatin1(texts::kTabUsb));
    // The scan puts the focus in the command field, for when the tab is shown; once the page is
    // built, the field's own binding takes the requests.
    keepWhileAlive(usb, m_controller.link.TxText.focusRequested.connect([usb] {
        usb->focusOnArrival(QString::fromLatin1(kCommandFieldName));
    }));
    markStartupPhase("tab USB");
    m_tabs->setCurrentIndex(UserValuesTab);
    // Built as the tab is chosen, shown or not: a hidden window's tabs are chosen too.
    connect(m_tabs, &QTabWidget::currentChanged, this, [this](int index) {
        if (auto* lazy = qobject_cast<LazyPage*>(m_tabs->widget(index))) {
            lazy->page();
        }
    });
    column->addWidget(m_tabs);
    column->addStretch(1);
    setCentralWidget(content);
}

void MainWindow::buildCommandLog() {
    m_commandLog = new CommandLogDock(
        m_controller.commandLog, [this] { m_controller.saveCommandLog(); }, this);
    m_commandLog->setAllowedAreas(Qt::BottomDockWidgetArea | Qt::RightDockWidgetArea);
    addDockWidget(Qt::BottomDockWidgetArea, m_commandLog);
    // Hidden at the first start; afterwards as the user last left it.
    const auto settings = windowSettings();
    m_commandLog->setVisible(settings && settings->commandLogVisible());
    m_menus.view->addAction(m_commandLog->toggleViewAction());
    connect(m_commandLog->toggleViewAction(), &QAction::triggered, this,
            [this] { rememberCommandLogVisibility(); });
}

void MainWindow::restoreCalibrationChoices() {
    if (const auto settings = windowSettings()) {
        m_controller.calibrationPanel.VerifyPatches.setChecked(settings->verifyPatches());
        m_controller.patchVerifier.setTolerance(settings->checkTolerance());
    }
}

std::optional<WindowSettings> MainWindow::windowSettings() const {
    return WindowSettings::besidePreferences(m_controller.preferences.path());
}

void MainWindow::rememberCommandLogVisibility() const {
    if (auto settings = windowSettings()) {
        settings->setCommandLogVisible(!m_commandLog->isHidden());
    }
}

void MainWindow::restoreLayout() {
    const auto settings = windowSettings();
    if (!settings) {
        return;
    }
    const bool logVisible = !m_commandLog->isHidden();
    if (const QByteArray state = settings->windowState(); !state.isEmpty()) {
        restoreState(state);
    }
    // The View menu's choice is written the moment it is made, so it wins over the layout.
    m_commandLog->setVisible(logVisible);
    // restoreGeometry moves a window whose monitor is gone onto one that is there.
    if (const QByteArray geometry = settings->windowGeometry(); !geometry.isEmpty()) {
        restoreGeometry(geometry);
    }
}

void MainWindow::rememberLayout() const {
    // Both in one settings object, so that a closing that changed both writes the file once.
    if (auto settings = windowSettings()) {
        settings->setCommandLogVisible(!m_commandLog->isHidden());
        settings->setWindowLayout(saveGeometry(), saveState());
    }
}

void MainWindow::connectMenus() {
    // The menu-enabling pass runs before any menu or submenu opens, and before a shortcut acts.
    for (QMenu* menu : m_menus.menus) {
        connect(menu, &QMenu::aboutToShow, this, [this] { m_controller.EnableMenuItems(); });
        // Every item, so that a shortcut given to any of them later still meets the rules first.
        for (QAction* action : menu->actions()) {
            action->installEventFilter(this);
        }
    }
    connect(m_menus.openHistory, &QAction::triggered, this, &MainWindow::onOpenHistory);
    connect(m_menus.saveHistory, &QAction::triggered, this, &MainWindow::onSaveHistory);
    connect(m_menus.connectCalibration, &QAction::triggered, this,
            &MainWindow::onConnectCalibration);
    // Remembered the moment it is chosen, as the View menu's choices are.
    connect(m_menus.verifyPatches, &QAction::triggered, this, [this] {
        if (auto settings = windowSettings()) {
            settings->setVerifyPatches(m_controller.calibrationPanel.VerifyPatches.isChecked());
        }
    });
    connect(m_menus.about, &QAction::triggered, this, &MainWindow::showAbout);
    connect(m_menus.quit, &QAction::triggered, this, &QWidget::close);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    // Qt delivers a shortcut to its action as this event, before the action triggers.
    if (event->type() == QEvent::Shortcut) {
        m_controller.EnableMenuItems();
    }
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::onOpenHistory() {
    m_controller.historyFiles.Load_History();
}

void MainWindow::onSaveHistory() {
    m_controller.historyFiles.Save_History();
}

void MainWindow::onConnectCalibration() {
    auto settings = windowSettings();
    CalibrationAddress proposed{QString::fromLatin1(CalibrationClient::kDefaultHost),
                                CalibrationClient::kDefaultPort,
                                m_controller.patchVerifier.tolerance()};
    if (settings) {
        proposed.host = settings->calibrationHost(proposed.host);
        proposed.port = settings->calibrationPort(proposed.port);
    }
    const auto chosen = askCalibrationAddress(proposed, this);
    if (!chosen) {
        return;
    }
    if (settings) {
        settings->setCalibrationAddress(chosen->host, chosen->port);
        settings->setCheckTolerance(chosen->tolerance);
    }
    m_controller.patchVerifier.setTolerance(chosen->tolerance);
    m_controller.calibration.connectTo(chosen->host.toStdString(), chosen->port);
}

void MainWindow::showAbout() {
    // One window at a time; closing it discards it and the next request makes a new one.
    if (m_about.isNull()) {
        m_about = new AboutWindow(this);
        m_about->setAttribute(Qt::WA_DeleteOnClose);
    }
    m_about->show();
    m_about->raise();
    m_about->activateWindow();
}

void MainWindow::shutDownOnce() {
    if (m_shutDown) {
        return;
    }
    m_shutDown = true;
    rememberLayout();
    m_controller.shutdown();
}

void MainWindow::paintEvent(QPaintEvent* event) {
    QMainWindow::paintEvent(event);
    if (!m_painted) {
        m_painted = true;
        markStartupPhase("first paint");
    }
}

void MainWindow::closeEvent(QCloseEvent* event) {
    shutDownOnce();
    event->accept();
}

}  // namespace kvr
