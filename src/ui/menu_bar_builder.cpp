/*
 * Fills the menu bar from left to right and returns one MenuBarActions holding the pointers the
 * window needs afterwards. Each menu and submenu is created by addMenu, which also records it in
 * the result. The generator's item arrays then go through addItemArray, which makes one action per
 * item and hands the whole set to the binder. The File, Calibration and Help commands are
 * connected to nothing here, so they act only once the holder of the result connects them.
 */
#include "menu_bar_builder.h"

#include <numeric>
#include <span>

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include "app/qt_text.h"
#include "bindings.h"
#include "catalogue/pattern_catalogue.h"
#include "state/generator_tables.h"

namespace kvr {

namespace {

// With a parent the new menu becomes its submenu and bar is not used; with a null parent it goes
// onto the bar. Menus are recorded as they are created, so a parent stands in result.menus before
// its submenus.
QMenu* addMenu(QMenu* parent, QMenuBar* bar, std::string_view objectName, std::string_view title,
               MenuBarActions& result) {
    QMenu* menu = parent != nullptr ? parent->addMenu(toQt(title)) : bar->addMenu(toQt(title));
    menu->setObjectName(toQt(objectName));
    result.menus.push_back(menu);
    return menu;
}

// The items are added in display order; the returned actions are indexed like the array, which is
// what the binder and the handler see ("2160p59.94-420" stands first but is F5994(10)).
void addItemArray(QMenu* menu, MenuItemArray& array, const Binder& binder,
                  std::span<const int> displayOrder = {}) {
    // An empty displayOrder means the array's own order, 0 to count - 1.
    std::vector<int> order(displayOrder.begin(), displayOrder.end());
    if (order.empty()) {
        order.resize(static_cast<std::size_t>(array.count()));
        std::iota(order.begin(), order.end(), 0);
    }
    // The slots are filled by item index, not by position: if the order starts with 10, the first
    // entry shown lands in actions[10]. A displayOrder that is given must hold each index exactly
    // once. One left out would hand the binder a null pointer, and one repeated would add a second
    // entry and leave the first unbound.
    std::vector<QAction*> actions(static_cast<std::size_t>(array.count()), nullptr);
    for (int index : order) {
        QAction* action = menu->addAction(toQt(array.caption(index)));
        // The name carries the item index too, so the entry shown first can be called "F5994(10)",
        // and reordering the display renames nothing.
        action->setObjectName(QStringLiteral("%1(%2)").arg(toQt(array.name())).arg(index));
        actions.at(static_cast<std::size_t>(index)) = action;
    }
    binder.bind(actions, array);
}

// The array is a pointer to member, so the table can be constant and is applied to whichever state
// is passed in.
struct MiscSubmenu {
    std::string_view objectName;
    std::string_view title;
    MenuItemArray GeneratorState::*array;
};
constexpr MiscSubmenu kMiscSubmenus[] = {
    {"MiscGrayScalePLUGE", "Gray Scale PLUGE", &GeneratorState::GS_PLUGE},
    {"Misc_WSize", "Window Size", &GeneratorState::WSize},
    {"Misc_CBSize", "Checkerboard Size", &GeneratorState::CBSize},
};

// File: the history files, the analyzer's export and Quit.
void addFileMenu(QMenuBar* bar, MenuBarActions& result) {
    QMenu* file = addMenu(nullptr, bar, "FileMenu", "&File", result);
    result.openHistory = file->addAction(QStringLiteral("Open (History)"));
    result.openHistory->setObjectName(QStringLiteral("Load_History"));
    result.openHistory->setShortcut(QKeySequence::Open);
    result.saveHistory = file->addAction(QStringLiteral("Save (History)"));
    result.saveHistory->setObjectName(QStringLiteral("Save_History"));
    result.saveHistory->setShortcut(QKeySequence::Save);
    file->addSeparator();
    result.exportResults = file->addAction(QStringLiteral("Export Results..."));
    result.exportResults->setObjectName(QStringLiteral("ExportResults"));
    file->addSeparator();
    // Where the platform has an application menu, Qt moves Quit and About there by their roles.
    result.quit = file->addAction(QStringLiteral("&Quit"));
    result.quit->setObjectName(QStringLiteral("FileQuit"));
    // Some platforms have no standard Quit key; the unit's users expect Ctrl+Q (Cmd+Q) there too.
    const QKeySequence quitKey(QKeySequence::Quit);
    result.quit->setShortcut(quitKey.isEmpty() ? QKeySequence(Qt::CTRL | Qt::Key_Q) : quitKey);
    result.quit->setMenuRole(QAction::QuitRole);
}

// The generator's own menus, each item array straight from the state's tables.
void addGeneratorMenus(QMenuBar* bar, GeneratorState& state, const Binder& binder,
                       MenuBarActions& result) {
    addItemArray(addMenu(nullptr, bar, "OutputMenu", "Output", result), state.Output, binder);
    addItemArray(addMenu(nullptr, bar, "DeepColorMenu", "Deep-Color", result), state.DeepColor,
                 binder);

    QMenu* format = addMenu(nullptr, bar, "FormatMenu", "Format", result);
    // formats and kFormatTables are paired by position alone: entry f of both must describe the
    // same submenu, or its title and display order would stand over another array's items.
    const auto formats = state.formatArrays();
    for (std::size_t f = 0; f < kFormatTables.size(); ++f) {
        const auto& table = kFormatTables[f];
        addItemArray(addMenu(format, bar, table.submenuName, table.submenuCaption, result),
                     *formats[f], binder, table.displayOrder);
    }

    addItemArray(addMenu(nullptr, bar, "ChannelsMenu", "Channels", result), state.Channels, binder);
    addItemArray(addMenu(nullptr, bar, "Gray2ColorMenu", "Gray2Color", result), state.Gray2Color,
                 binder);

    QMenu* misc = addMenu(nullptr, bar, "MiscMenu", "Misc", result);
    for (const auto& submenu : kMiscSubmenus) {
        addItemArray(addMenu(misc, bar, submenu.objectName, submenu.title, result),
                     state.*submenu.array, binder);
    }

    QMenu* pattern = addMenu(nullptr, bar, "PatternMenu", "Pattern", result);
    const auto& catalogue = patternCatalogue();
    // The state's pattern arrays are matched to the catalogue by index as well, so both must keep
    // the same order and there must be an array for each catalogue entry.
    for (std::size_t p = 0; p < catalogue.size(); ++p) {
        addItemArray(
            addMenu(pattern, bar, catalogue[p].submenuName, catalogue[p].groupName, result),
            state.patterns[p], binder);
    }
}

// Calibration: the network patch source.
void addCalibrationMenu(QMenuBar* bar, MenuBarActions& result) {
    QMenu* calibration = addMenu(nullptr, bar, "CalibrationMenu", "&Calibration", result);
    result.connectCalibration =
        calibration->addAction(QStringLiteral("Connect to Calibration Software..."));
    result.connectCalibration->setObjectName(QStringLiteral("ConnectCalibration"));
    result.disconnectCalibration = calibration->addAction(QStringLiteral("Disconnect"));
    result.disconnectCalibration->setObjectName(QStringLiteral("DisconnectCalibration"));
    calibration->addSeparator();
    result.recordPatches = calibration->addAction(QStringLiteral("Record Patches in History"));
    result.recordPatches->setObjectName(QStringLiteral("RecordPatches"));
    // This and Verify Patches keep an on/off state and start unchecked; a remembered choice has to
    // be set on the returned actions.
    result.recordPatches->setCheckable(true);
    result.verifyPatches =
        calibration->addAction(QStringLiteral("Verify Patches with the Analyzer"));
    result.verifyPatches->setObjectName(QStringLiteral("VerifyPatches"));
    result.verifyPatches->setCheckable(true);
    result.savePatchReport = calibration->addAction(QStringLiteral("Save Patch Report..."));
    result.savePatchReport->setObjectName(QStringLiteral("SavePatchReport"));
}

void addHelpMenu(QMenuBar* bar, MenuBarActions& result) {
    QMenu* help = addMenu(nullptr, bar, "HelpMenu", "&Help", result);
    result.about = help->addAction(QStringLiteral("&About KVR-4100 Desktop"));
    result.about->setObjectName(QStringLiteral("AppleAbout"));
    // Set explicitly, because Qt otherwise guesses an action's role from its text.
    result.about->setMenuRole(QAction::AboutRole);
}

}  // namespace

// The order of the calls is the order on the bar. The bar owns the menus and the menus own their
// actions, so the returned pointers are valid only while the bar lives.
MenuBarActions buildMenuBar(QMenuBar* bar, GeneratorState& state, const Binder& binder) {
    MenuBarActions result;
    addFileMenu(bar, result);
    result.edit = addEditActions(addMenu(nullptr, bar, "EditMenu", "&Edit", result));
    addGeneratorMenus(bar, state, binder, result);
    addCalibrationMenu(bar, result);
    // The window adds its dock toggles.
    result.view = addMenu(nullptr, bar, "ViewMenu", "&View", result);
    addHelpMenu(bar, result);
    return result;
}

}  // namespace kvr
