// A menu-item array: items that share one name and one handler, each with its own mark, enabled
// flag and caption. The menus mirror it; handlers change it.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "panel/notifier.h"

namespace kvr {

class MenuItemArray {
public:
    MenuItemArray(std::string name, std::vector<std::string> captions, bool autoEnable = true);

    const std::string& name() const { return m_name; }
    int count() const { return static_cast<int>(m_items.size()); }

    bool isMarked(int index) const;
    void mark(int index);
    void unmark(int index);
    // Unmarks over the whole item count of the submenu.
    void unmarkAll();
    // Unmarks a fixed index range, first to last inclusive, clipped to the items that exist.
    void unmarkRange(int first, int last);
    // The highest marked index, 0 when no item is marked.
    int currentIndex() const;
    bool anyMarkedIn(int first, int last) const;

    const std::string& caption(int index) const;
    void setCaption(int index, std::string caption);

    bool isEnabled(int index) const;
    void setEnabled(int index, bool enabled);
    // Items created with automatic enabling are enabled by the menu-enabling pass by default.
    bool autoEnable() const { return m_autoEnable; }

    // What choosing an item does; the menu calls trigger() for the user's choice, which a disabled
    // item ignores.
    void setHandler(std::function<void(int)> handler) { m_handler = std::move(handler); }
    void trigger(int index);

    // Emitted with the index of the item whose mark, caption or enabled flag changed.
    Notifier<int> changed;

private:
    struct Item {
        std::string caption;
        bool marked = false;
        bool enabled;
    };
    bool valid(int index) const { return index >= 0 && index < count(); }
    void setMarked(int index, bool marked);

    std::string m_name;
    std::vector<Item> m_items;
    bool m_autoEnable;
    std::function<void(int)> m_handler;
};

}  // namespace kvr
