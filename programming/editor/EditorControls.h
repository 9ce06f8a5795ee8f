#pragma once

// The controls of the program editor that core/controls does not have: a
// date-time picker and an option button. Memory doubles beside them, in
// MemoryEditorControls.h.

#include "core/controls/Controls.h"

#include <QDate>
#include <QString>
#include <QTime>

namespace vantrel::programming {

// A date-time picker. It holds a date and a time of day as plain fields:
// no time zone and no daylight-saving gap shifts them.
class DateTimeControl : public core::controls::Control {
public:
    [[nodiscard]] virtual QDate date() const = 0;
    [[nodiscard]] virtual QTime time() const = 0;
    // An invalid date or time is not taken: the picker keeps its own.
    virtual void setDate(const QDate& date) = 0;
    virtual void setTime(const QTime& time) = 0;
    // What the picker shows, in QDateTime's pattern syntax ("HH:mm:ss",
    // "dd/MM/yyyy").
    virtual void setDisplayFormat(const QString& pattern) = 0;
    [[nodiscard]] virtual QString displayFormat() const = 0;
    // A drop-down calendar (true) or spin buttons (false).
    virtual void setCalendarPopup(bool popup) = 0;
    [[nodiscard]] virtual bool calendarPopup() const = 0;
};

// One option button of an array. Checking it from the program raises its
// click event, exactly as the user's click does, also when it was checked
// already.
class OptionControl : public core::controls::Control {
public:
    [[nodiscard]] virtual QString caption() const = 0;
    virtual void setCaption(const QString& caption) = 0;
    [[nodiscard]] virtual bool checked() const = 0;
    virtual void setChecked(bool checked) = 0;
    // A text the program keeps with the button (the output's format code).
    [[nodiscard]] virtual QString tag() const = 0;
    virtual void setTag(const QString& tag) = 0;
};

} // namespace vantrel::programming
