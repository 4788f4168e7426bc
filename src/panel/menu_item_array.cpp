/*
 * Holds the state of the items and sends changed, with the item's index, only when a value really
 * differs. An index outside the array is ignored by the setters and reads as unmarked, disabled or
 * an empty caption. Marks are independent: marking one item leaves the others marked, so a caller
 * that wants a single choice must unmark first. Choosing an item through trigger() only runs the
 * handler, which has to move the mark itself.
 */
#include "panel/menu_item_array.h"

#include <algorithm>

namespace kvr {

MenuItemArray::MenuItemArray(std::string name, std::vector<std::string> captions, bool autoEnable)
    : m_name(std::move(name)), m_autoEnable(autoEnable) {
    m_items.reserve(captions.size());
    for (auto& caption : captions) {
        // Items start unmarked, and start disabled when automatic enabling is off.
        m_items.push_back(Item{std::move(caption), false, autoEnable});
    }
}

bool MenuItemArray::isMarked(int index) const {
    return valid(index) && m_items[index].marked;
}

void MenuItemArray::setMarked(int index, bool marked) {
    if (!valid(index) || m_items[index].marked == marked) {
        return;
    }
    m_items[index].marked = marked;
    changed.notify(index);
}

void MenuItemArray::mark(int index) {
    setMarked(index, true);
}

void MenuItemArray::unmark(int index) {
    setMarked(index, false);
}

void MenuItemArray::unmarkAll() {
    unmarkRange(0, count() - 1);
}

void MenuItemArray::unmarkRange(int first, int last) {
    // With four items, a range of -2 to 10 becomes 0 to 3; in an empty array the upper bound is -1
    // and the loop does not run.
    for (int i = std::max(first, 0); i <= std::min(last, count() - 1); ++i) {
        unmark(i);
    }
}

int MenuItemArray::currentIndex() const {
    for (int i = count() - 1; i >= 0; --i) {
        if (m_items[i].marked) {
            return i;
        }
    }
    // The same result as when only item 0 is marked; anyMarkedIn() tells the two apart.
    return 0;
}

bool MenuItemArray::anyMarkedIn(int first, int last) const {
    for (int i = std::max(first, 0); i <= std::min(last, count() - 1); ++i) {
        if (m_items[i].marked) {
            return true;
        }
    }
    return false;
}

const std::string& MenuItemArray::caption(int index) const {
    static const std::string none;
    return valid(index) ? m_items[index].caption : none;
}

void MenuItemArray::setCaption(int index, std::string caption) {
    if (!valid(index) || m_items[index].caption == caption) {
        return;
    }
    m_items[index].caption = std::move(caption);
    changed.notify(index);
}

bool MenuItemArray::isEnabled(int index) const {
    return valid(index) && m_items[index].enabled;
}

void MenuItemArray::setEnabled(int index, bool enabled) {
    if (!valid(index) || m_items[index].enabled == enabled) {
        return;
    }
    m_items[index].enabled = enabled;
    changed.notify(index);
}

void MenuItemArray::trigger(int index) {
    // A disabled item cannot be chosen, whichever way the choice arrives.
    if (isEnabled(index) && m_handler) {
        m_handler(index);
    }
}

}  // namespace kvr
