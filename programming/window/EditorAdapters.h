#pragma once

// The editor's own control interfaces over Qt widgets: a QDateTimeEdit as
// the date-time picker, a QRadioButton as an option button, and a
// QGroupBox's caption as a text.

#include "core/controls/Controls.h"
#include "programming/editor/EditorControls.h"
#include "ui/widgets/ControlAdapters.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class QDateTimeEdit;
class QGroupBox;
class QRadioButton;

namespace vantrel::programming::window {

// A widget's visibility, state and focus, for the editor's own interfaces.
template <class Interface>
class WidgetBase : public Interface {
public:
    explicit WidgetBase(QWidget& widget) : widget_(&widget) { }
    void setVisible(bool visible) override
    {
        if (QWidget* w = widget_.data())
            w->setVisible(visible);
    }
    // Whether the program shows it, also while its window is hidden.
    [[nodiscard]] bool isVisible() const override
    {
        const QWidget* w = widget_.data();
        return w != nullptr && !w->isHidden();
    }
    void setEnabled(bool enabled) override
    {
        if (QWidget* w = widget_.data())
            w->setEnabled(enabled);
    }
    [[nodiscard]] bool isEnabled() const override
    {
        const QWidget* w = widget_.data();
        return w != nullptr && w->isEnabled();
    }
    void setFocus() override
    {
        if (QWidget* w = widget_.data())
            w->setFocus(Qt::OtherFocusReason);
    }

protected:
    QPointer<QWidget> widget_;
};

// The picker works on plain fields (UTC inside), so that a time of day in
// a daylight-saving gap of the PC's time zone is never shifted.
class DateTimeEditControl final : public WidgetBase<DateTimeControl> {
public:
    explicit DateTimeEditControl(QDateTimeEdit& edit);
    [[nodiscard]] QDate date() const override;
    [[nodiscard]] QTime time() const override;
    void setDate(const QDate& date) override;
    void setTime(const QTime& time) override;
    void setDisplayFormat(const QString& pattern) override;
    [[nodiscard]] QString displayFormat() const override;
    void setCalendarPopup(bool popup) override;
    [[nodiscard]] bool calendarPopup() const override;

private:
    [[nodiscard]] QDateTimeEdit* edit() const;
};

// Checking the button from the program raises onClick once, also when it
// was checked already; the user's click raises it through Qt's signal.
class RadioButtonControl final : public WidgetBase<OptionControl> {
public:
    RadioButtonControl(QRadioButton& button, std::function<void()> onClick = {});
    ~RadioButtonControl() override;
    RadioButtonControl(const RadioButtonControl&) = delete;
    RadioButtonControl& operator=(const RadioButtonControl&) = delete;

    void setOnClick(std::function<void()> onClick) { onClick_ = std::move(onClick); }

    [[nodiscard]] QString caption() const override;
    void setCaption(const QString& caption) override;
    [[nodiscard]] bool checked() const override;
    void setChecked(bool checked) override;
    [[nodiscard]] QString tag() const override;
    void setTag(const QString& tag) override;

private:
    [[nodiscard]] QRadioButton* button() const;
    std::function<void()> onClick_;
    QMetaObject::Connection connection_;
    QString tag_;
};

// A frame's caption.
class GroupBoxCaptionControl final : public ui::WidgetControlBase<core::controls::TextControl> {
public:
    explicit GroupBoxCaptionControl(QGroupBox& frame);
    [[nodiscard]] QString text() const override;
    void setText(const QString& text) override;
    void selectAll() override { }
    void setToolTip(const QString& tip) override;
    void setBackground(core::controls::Rgb /*colour*/) override { }

private:
    [[nodiscard]] QGroupBox* frame() const;
};

} // namespace vantrel::programming::window
