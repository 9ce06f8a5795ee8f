#include "core/config/MemoryListControl.h"

namespace vantrel::core::config {

bool MemoryListControl::valid(int position) const
{
    return position >= 0 && position < count();
}

void MemoryListControl::clear()
{
    entries_.clear();
    selected_ = -1;
}

void MemoryListControl::addItem(int position, const QString& text, ItemData data)
{
    if (position < 0 || position > count()) {
        position = count();
    }
    entries_.insert(entries_.begin() + position, Entry{text, data});
    // The selected entry stays the same entry, as in a list box.
    if (selected_ >= position) {
        ++selected_;
    }
}

void MemoryListControl::removeItem(int position)
{
    if (!valid(position)) {
        return;
    }
    entries_.erase(entries_.begin() + position);
    if (selected_ == position) {
        selected_ = -1;
    } else if (selected_ > position) {
        --selected_;
    }
}

int MemoryListControl::count() const
{
    return static_cast<int>(entries_.size());
}

QString MemoryListControl::itemText(int position) const
{
    return valid(position) ? entries_[static_cast<std::size_t>(position)].text : QString();
}

void MemoryListControl::setItemText(int position, const QString& text)
{
    if (valid(position)) {
        entries_[static_cast<std::size_t>(position)].text = text;
    }
}

ItemData MemoryListControl::itemData(int position) const
{
    return valid(position) ? entries_[static_cast<std::size_t>(position)].data : 0;
}

void MemoryListControl::setSelectedIndex(int index)
{
    selected_ = valid(index) ? index : -1;
    ++selectionEvents_;
    if (onSelect) {
        onSelect();
    }
}

} // namespace vantrel::core::config
