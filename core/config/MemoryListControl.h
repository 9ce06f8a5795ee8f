#pragma once

// A ListControl held in memory: the hidden lists of the windows, and the
// test double. onSelect is its selection event.

#include "core/config/ListControl.h"

#include <functional>
#include <vector>

namespace vantrel::core::config {

class MemoryListControl : public ListControl {
public:
    struct Entry {
        QString text;
        ItemData data = 0;
        friend bool operator==(const Entry&, const Entry&) = default;
    };

    // The selection event, raised by every setSelectedIndex().
    std::function<void()> onSelect;

    void clear() override;
    void addItem(int position, const QString& text, ItemData data) override;
    void removeItem(int position) override;
    [[nodiscard]] int count() const override;
    [[nodiscard]] QString itemText(int position) const override;
    void setItemText(int position, const QString& text) override;
    [[nodiscard]] ItemData itemData(int position) const override;
    [[nodiscard]] int selectedIndex() const override { return selected_; }
    void setSelectedIndex(int index) override;

    [[nodiscard]] const std::vector<Entry>& entries() const { return entries_; }

    // How many selection events were raised.
    [[nodiscard]] int selectionEvents() const { return selectionEvents_; }

private:
    [[nodiscard]] bool valid(int position) const;

    std::vector<Entry> entries_;
    int selected_ = -1;
    int selectionEvents_ = 0;
};

} // namespace vantrel::core::config
