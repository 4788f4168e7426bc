// A pop-up list of the panel model: rows of text and one selected row (-1 for none). Selecting a
// row runs the handler when the selection changes; emptying and refilling the list runs nothing.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "panel/notifier.h"

namespace kvr {

class PopupList {
public:
    explicit PopupList(std::vector<std::string> rows = {}, int selected = -1)
        : m_rows(std::move(rows)), m_selected(selected) {}

    int count() const { return static_cast<int>(m_rows.size()); }
    const std::string& row(int index) const { return m_rows.at(index); }
    const std::vector<std::string>& rows() const { return m_rows; }
    int selected() const { return m_selected; }

    void clear() {
        m_rows.clear();
        m_selected = -1;
        changed.notify();
    }
    void addRow(std::string text) {
        m_rows.push_back(std::move(text));
        changed.notify();
    }
    // A row outside the list (such as -1) leaves no row selected and runs nothing.
    void select(int index) {
        if (index < 0 || index >= count()) {
            if (m_selected != -1) {
                m_selected = -1;
                changed.notify();
            }
            return;
        }
        if (index == m_selected) {
            return;
        }
        m_selected = index;
        changed.notify();
        if (m_handler) {
            m_handler(index);
        }
    }

    void setHandler(std::function<void(int)> handler) { m_handler = std::move(handler); }

    Notifier<> changed;

private:
    std::vector<std::string> m_rows;
    int m_selected;
    std::function<void(int)> m_handler;
};

}  // namespace kvr
