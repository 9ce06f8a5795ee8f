/*
 * Gives a QComboBox and a QListWidget one list interface, with positions from 0, a number stored
 * with each item and a select event. Adding, removing and clearing run with the widget's signals
 * blocked, so they raise no event even where Qt moves the selection. The user's choice reaches
 * onSelect_ through Qt's signal, while setSelectedIndex blocks that signal and calls onSelect_
 * itself. Once the widget is deleted, calls do nothing or return 0, -1 or an empty string.
 */
#include "ui/widgets/ListControls.h"

#include <QSignalBlocker>

namespace vantrel::ui {
namespace {

bool valid(int position, int count) { return position >= 0 && position < count; }

} // namespace

// --- QComboBox -------------------------------------------------------------

ComboBoxListControl::ComboBoxListControl(QComboBox& combo, std::function<void()> onSelect)
    : combo_(&combo), onSelect_(std::move(onSelect))
{
    connection_ = QObject::connect(&combo, &QComboBox::currentIndexChanged, [this](int) {
        if (onSelect_)
            onSelect_();
    });
}

ComboBoxListControl::~ComboBoxListControl() { QObject::disconnect(connection_); }

void ComboBoxListControl::clear()
{
    if (!combo_)
        return;
    const QSignalBlocker blocker(combo_);
    combo_->clear();
}

void ComboBoxListControl::addItem(int position, const QString& text, core::config::ItemData data)
{
    if (!combo_)
        return;
    // Qt can make the first item inserted into an empty combo box current; the blocker keeps that
    // from counting as a choice.
    const QSignalBlocker blocker(combo_);
    // A position equal to count() is allowed here, unlike in valid(). With 3 items, 1 inserts
    // before the second one, while 3, -1 and 9 append.
    const int at = position >= 0 && position <= combo_->count() ? position : combo_->count();
    combo_->insertItem(at, text, data);
}

void ComboBoxListControl::removeItem(int position)
{
    if (!combo_ || !valid(position, combo_->count()))
        return;
    const QSignalBlocker blocker(combo_);
    combo_->removeItem(position);
}

int ComboBoxListControl::count() const { return combo_ ? combo_->count() : 0; }

QString ComboBoxListControl::itemText(int position) const
{
    return combo_ && valid(position, combo_->count()) ? combo_->itemText(position) : QString();
}

void ComboBoxListControl::setItemText(int position, const QString& text)
{
    if (combo_ && valid(position, combo_->count()))
        combo_->setItemText(position, text);
}

core::config::ItemData ComboBoxListControl::itemData(int position) const
{
    // A result of 0 can mean a stored 0 or no such item.
    return combo_ && valid(position, combo_->count()) ? combo_->itemData(position).toInt() : 0;
}

int ComboBoxListControl::selectedIndex() const { return combo_ ? combo_->currentIndex() : -1; }

void ComboBoxListControl::setSelectedIndex(int index)
{
    if (!combo_)
        return;
    {
        // Blocked so that a change of index does not call onSelect_ twice. The inner scope ends
        // before the call below, so the callback runs with the blocker gone; it also runs when the
        // index was already selected, where Qt would emit nothing.
        const QSignalBlocker blocker(combo_);
        combo_->setCurrentIndex(valid(index, combo_->count()) ? index : -1);
    }
    if (onSelect_)
        onSelect_();
}

// --- QListWidget -----------------------------------------------------------

ListWidgetListControl::ListWidgetListControl(QListWidget& list, std::function<void()> onSelect)
    : list_(&list), onSelect_(std::move(onSelect))
{
    // The selection, not the current row: a list that gets the focus makes
    // its first row current without selecting it, which is no choice.
    connection_ = QObject::connect(&list, &QListWidget::itemSelectionChanged, [this] {
        // Losing the selection gives -1 and is not reported from here, whereas
        // setSelectedIndex(-1) does call onSelect_.
        if (onSelect_ && selectedIndex() >= 0)
            onSelect_();
    });
}

ListWidgetListControl::~ListWidgetListControl() { QObject::disconnect(connection_); }

void ListWidgetListControl::clear()
{
    if (!list_)
        return;
    const QSignalBlocker blocker(list_);
    list_->clear();
}

void ListWidgetListControl::addItem(int position, const QString& text, core::config::ItemData data)
{
    if (!list_)
        return;
    const QSignalBlocker blocker(list_);
    // Made without a parent list, since that constructor would append it at once; insertItem
    // places it and gives the list ownership.
    auto* item = new QListWidgetItem(text);
    item->setData(Qt::UserRole, data);
    const int at = position >= 0 && position <= list_->count() ? position : list_->count();
    list_->insertItem(at, item);
}

void ListWidgetListControl::removeItem(int position)
{
    if (!list_ || !valid(position, list_->count()))
        return;
    const QSignalBlocker blocker(list_);
    // takeItem hands the item over to the caller, so without the delete it would leak.
    delete list_->takeItem(position);
}

int ListWidgetListControl::count() const { return list_ ? list_->count() : 0; }

QString ListWidgetListControl::itemText(int position) const
{
    return list_ && valid(position, list_->count()) ? list_->item(position)->text() : QString();
}

void ListWidgetListControl::setItemText(int position, const QString& text)
{
    if (list_ && valid(position, list_->count()))
        list_->item(position)->setText(text);
}

core::config::ItemData ListWidgetListControl::itemData(int position) const
{
    return list_ && valid(position, list_->count()) ? list_->item(position)->data(Qt::UserRole).toInt() : 0;
}

int ListWidgetListControl::selectedIndex() const
{
    if (!list_)
        return -1;
    const QList<QListWidgetItem*> selected = list_->selectedItems();
    return selected.isEmpty() ? -1 : list_->row(selected.front());
}

void ListWidgetListControl::setSelectedIndex(int index)
{
    if (!list_)
        return;
    {
        const QSignalBlocker blocker(list_);
        if (valid(index, list_->count())) {
            list_->setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
        } else {
            list_->clearSelection();
            list_->setCurrentRow(-1);
        }
    }
    // Called for an invalid index too; the selection is cleared by then, so the callback reads -1
    // from selectedIndex().
    if (onSelect_)
        onSelect_();
}

} // namespace vantrel::ui
