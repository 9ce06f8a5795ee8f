#pragma once

// The configuration store's list interface over a QComboBox or a
// QListWidget. The entry's code is kept in its item data (Qt::UserRole).
//
// Selecting from code raises onSelect exactly once, also when the entry was
// already selected (Qt emits nothing then); a selection by the user raises
// it through the widget's own signal. Filling never raises it: a combo box
// selects its first entry when it is added, so entries are added with the
// widget's signals blocked. A list widget's selected entry is the one it
// highlights (its current row alone, which focus sets, is not a selection).

#include "core/config/ListControl.h"

#include <QComboBox>
#include <QListWidget>
#include <QPointer>

#include <functional>

namespace vantrel::ui {

class ComboBoxListControl final : public core::config::ListControl {
public:
    explicit ComboBoxListControl(QComboBox& combo, std::function<void()> onSelect = {});
    ~ComboBoxListControl() override;
    ComboBoxListControl(const ComboBoxListControl&) = delete;
    ComboBoxListControl& operator=(const ComboBoxListControl&) = delete;

    void setOnSelect(std::function<void()> onSelect) { onSelect_ = std::move(onSelect); }

    void clear() override;
    void addItem(int position, const QString& text, core::config::ItemData data) override;
    void removeItem(int position) override;
    [[nodiscard]] int count() const override;
    [[nodiscard]] QString itemText(int position) const override;
    void setItemText(int position, const QString& text) override;
    [[nodiscard]] core::config::ItemData itemData(int position) const override;
    [[nodiscard]] int selectedIndex() const override;
    void setSelectedIndex(int index) override;

private:
    QPointer<QComboBox> combo_;
    std::function<void()> onSelect_;
    QMetaObject::Connection connection_;
};

class ListWidgetListControl final : public core::config::ListControl {
public:
    explicit ListWidgetListControl(QListWidget& list, std::function<void()> onSelect = {});
    ~ListWidgetListControl() override;
    ListWidgetListControl(const ListWidgetListControl&) = delete;
    ListWidgetListControl& operator=(const ListWidgetListControl&) = delete;

    void setOnSelect(std::function<void()> onSelect) { onSelect_ = std::move(onSelect); }

    void clear() override;
    void addItem(int position, const QString& text, core::config::ItemData data) override;
    void removeItem(int position) override;
    [[nodiscard]] int count() const override;
    [[nodiscard]] QString itemText(int position) const override;
    void setItemText(int position, const QString& text) override;
    [[nodiscard]] core::config::ItemData itemData(int position) const override;
    [[nodiscard]] int selectedIndex() const override;
    void setSelectedIndex(int index) override;

private:
    QPointer<QListWidget> list_;
    std::function<void()> onSelect_;
    QMetaObject::Connection connection_;
};

} // namespace vantrel::ui
