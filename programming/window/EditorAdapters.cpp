#include "programming/window/EditorAdapters.h"

#include <QDateTimeEdit>
#include <QGroupBox>
#include <QRadioButton>
#include <QSignalBlocker>

namespace vantrel::programming::window {

// --- Date-time picker ----------------------------------------------------------

DateTimeEditControl::DateTimeEditControl(QDateTimeEdit& edit) : WidgetBase(edit)
{
    edit.setTimeSpec(Qt::UTC);
}

QDateTimeEdit* DateTimeEditControl::edit() const { return qobject_cast<QDateTimeEdit*>(widget_.data()); }

QDate DateTimeEditControl::date() const
{
    const QDateTimeEdit* e = edit();
    return e != nullptr ? e->dateTime().date() : QDate();
}

QTime DateTimeEditControl::time() const
{
    const QDateTimeEdit* e = edit();
    return e != nullptr ? e->dateTime().time() : QTime();
}

void DateTimeEditControl::setDate(const QDate& date)
{
    QDateTimeEdit* e = edit();
    if (e != nullptr && date.isValid())
        e->setDateTime(QDateTime(date, e->dateTime().time(), Qt::UTC));
}

void DateTimeEditControl::setTime(const QTime& time)
{
    QDateTimeEdit* e = edit();
    if (e != nullptr && time.isValid())
        e->setDateTime(QDateTime(e->dateTime().date(), time, Qt::UTC));
}

void DateTimeEditControl::setDisplayFormat(const QString& pattern)
{
    QDateTimeEdit* e = edit();
    if (e == nullptr || e->displayFormat() == pattern)
        return;
    // A pattern without a date part narrows the picker's range to the day
    // it holds; the range is opened again, so that a date set later (in
    // another pattern) is taken, and neither part of the value is lost.
    const QDateTime kept = e->dateTime();
    e->setDisplayFormat(pattern);
    e->clearMinimumDateTime();
    e->clearMaximumDateTime();
    e->setDateTime(kept);
}

QString DateTimeEditControl::displayFormat() const
{
    const QDateTimeEdit* e = edit();
    return e != nullptr ? e->displayFormat() : QString();
}

void DateTimeEditControl::setCalendarPopup(bool popup)
{
    if (QDateTimeEdit* e = edit())
        e->setCalendarPopup(popup);
}

bool DateTimeEditControl::calendarPopup() const
{
    const QDateTimeEdit* e = edit();
    return e != nullptr && e->calendarPopup();
}

// --- Option button -------------------------------------------------------------

RadioButtonControl::RadioButtonControl(QRadioButton& button, std::function<void()> onClick)
    : WidgetBase(button), onClick_(std::move(onClick))
{
    connection_ = QObject::connect(&button, &QRadioButton::toggled, [this](bool on) {
        if (on && onClick_)
            onClick_();
    });
}

RadioButtonControl::~RadioButtonControl() { QObject::disconnect(connection_); }

QRadioButton* RadioButtonControl::button() const { return qobject_cast<QRadioButton*>(widget_.data()); }

QString RadioButtonControl::caption() const
{
    const QRadioButton* b = button();
    return b != nullptr ? b->text() : QString();
}

void RadioButtonControl::setCaption(const QString& caption)
{
    if (QRadioButton* b = button())
        b->setText(caption);
}

bool RadioButtonControl::checked() const
{
    const QRadioButton* b = button();
    return b != nullptr && b->isChecked();
}

void RadioButtonControl::setChecked(bool checked)
{
    QRadioButton* b = button();
    if (b == nullptr)
        return;
    {
        const QSignalBlocker blocker(b);
        b->setChecked(checked);
    }
    if (checked && onClick_)
        onClick_();
}

QString RadioButtonControl::tag() const { return tag_; }

void RadioButtonControl::setTag(const QString& tag) { tag_ = tag; }

// --- Frame caption -------------------------------------------------------------

GroupBoxCaptionControl::GroupBoxCaptionControl(QGroupBox& frame) : WidgetControlBase(frame) { }

QGroupBox* GroupBoxCaptionControl::frame() const { return qobject_cast<QGroupBox*>(widget_.data()); }

QString GroupBoxCaptionControl::text() const
{
    const QGroupBox* f = frame();
    return f != nullptr ? f->title() : QString();
}

void GroupBoxCaptionControl::setText(const QString& text)
{
    if (QGroupBox* f = frame())
        f->setTitle(text);
}

void GroupBoxCaptionControl::setToolTip(const QString& tip)
{
    if (QGroupBox* f = frame())
        f->setToolTip(tip);
}

} // namespace vantrel::programming::window
