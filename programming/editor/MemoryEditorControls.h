#pragma once

// The editor's own controls held in memory: the test doubles of the date
// pickers and the option button.

#include "core/controls/MemoryControls.h"
#include "programming/editor/EditorControls.h"

#include <functional>

namespace vantrel::programming {

class MemoryDateTimeControl final : public core::controls::MemoryControlBase<DateTimeControl> {
public:
    [[nodiscard]] QDate date() const override { return date_; }
    [[nodiscard]] QTime time() const override { return time_; }
    void setDate(const QDate& date) override
    {
        if (date.isValid())
            date_ = date;
    }
    void setTime(const QTime& time) override
    {
        if (time.isValid())
            time_ = time;
    }
    void setDisplayFormat(const QString& pattern) override { format_ = pattern; }
    [[nodiscard]] QString displayFormat() const override { return format_; }
    void setCalendarPopup(bool popup) override { popup_ = popup; }
    [[nodiscard]] bool calendarPopup() const override { return popup_; }

private:
    QDate date_{2000, 1, 1};
    QTime time_{0, 0};
    QString format_;
    bool popup_ = true;
};

class MemoryOptionControl final : public core::controls::MemoryControlBase<OptionControl> {
public:
    // The click event.
    std::function<void()> onClick;

    [[nodiscard]] QString caption() const override { return caption_; }
    void setCaption(const QString& caption) override { caption_ = caption; }
    [[nodiscard]] bool checked() const override { return checked_; }
    void setChecked(bool checked) override
    {
        checked_ = checked;
        if (checked && onClick)
            onClick();
    }
    [[nodiscard]] QString tag() const override { return tag_; }
    void setTag(const QString& tag) override { tag_ = tag; }

private:
    QString caption_;
    QString tag_;
    bool checked_ = false;
};

} // namespace vantrel::programming
