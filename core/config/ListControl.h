#pragma once

// A list or combo box as the logic fills and reads it: entries with a text
// and a whole number (the item data, here the entry's code), and a
// selection. The windows adapt a QComboBox or a QListWidget to it; the
// logic and the tests use MemoryListControl.
//
// Selecting from code raises the control's selection event, exactly as the
// user's choice does, and every time: setSelectedIndex() reaches the
// window's handler also when the index was already selected (Qt emits
// nothing then, so an adapter calls the handler itself). Adding entries
// raises nothing (an adapter fills a QComboBox under a QSignalBlocker, since
// a combo box selects its first entry when it is added).

#include <QString>

#include <cstdint>

namespace vantrel::core::config {

using ItemData = std::int32_t;

class ListControl {
public:
    virtual ~ListControl() = default;

    virtual void clear() = 0;

    // Inserts an entry before position (0 = first); a position outside 0 to
    // count() appends it at the end.
    virtual void addItem(int position, const QString& text, ItemData data) = 0;

    virtual void removeItem(int position) = 0;

    [[nodiscard]] virtual int count() const = 0;
    [[nodiscard]] virtual QString itemText(int position) const = 0;
    virtual void setItemText(int position, const QString& text) = 0;
    [[nodiscard]] virtual ItemData itemData(int position) const = 0;

    // The selected entry, -1 when none.
    [[nodiscard]] virtual int selectedIndex() const = 0;

    // Selects the entry at index (-1: none) and raises the selection event,
    // also when index was already selected.
    virtual void setSelectedIndex(int index) = 0;

    // The text of the selected entry; empty when none is selected.
    [[nodiscard]] QString text() const
    {
        const int index = selectedIndex();
        return index >= 0 && index < count() ? itemText(index) : QString();
    }
};

} // namespace vantrel::core::config
