#pragma once

// The logic's control interfaces (core/controls/Controls.h) over Qt
// widgets. A text box's change event and a check box's click event are
// raised by Qt's own signals (textChanged, stateChanged), which fire for the
// user's edit and for a change from the program alike, and never when a
// value is set to what it already is.

#include "core/controls/Controls.h"

#include <QPointer>

#include <functional>

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QTimer;
class QWidget;

namespace vantrel::ui {

// A widget's visibility, state and focus.
template <class Interface>
class WidgetControlBase : public Interface {
public:
    explicit WidgetControlBase(QWidget& widget) : widget_(&widget) { }
    void setVisible(bool visible) override;
    [[nodiscard]] bool isVisible() const override;
    void setEnabled(bool enabled) override;
    [[nodiscard]] bool isEnabled() const override;
    void setFocus() override;

protected:
    QPointer<QWidget> widget_;
};

// Any widget: a frame, a button, a combo box.
class WidgetControl final : public WidgetControlBase<core::controls::Control> {
public:
    using WidgetControlBase::WidgetControlBase;
};

// A menu item.
class ActionControl final : public core::controls::Control {
public:
    explicit ActionControl(QAction& action) : action_(&action) { }
    void setVisible(bool visible) override;
    [[nodiscard]] bool isVisible() const override;
    void setEnabled(bool enabled) override;
    [[nodiscard]] bool isEnabled() const override;
    void setFocus() override { }

private:
    QPointer<QAction> action_;
};

// When a text box raises its change event for the user's typing.
enum class TextEvent {
    EveryChange,     // at every keystroke (textChanged)
    EditingFinished, // when the user leaves the box or presses Enter; a
                     // change from the program raises it at once
};

class LineEditControl final : public WidgetControlBase<core::controls::TextControl> {
public:
    LineEditControl(QLineEdit& edit, std::function<void()> onChange = {}, TextEvent event = TextEvent::EveryChange);
    ~LineEditControl() override;
    LineEditControl(const LineEditControl&) = delete;
    LineEditControl& operator=(const LineEditControl&) = delete;

    void setOnChange(std::function<void()> onChange) { onChange_ = std::move(onChange); }

    [[nodiscard]] QString text() const override;
    void setText(const QString& text) override;
    void selectAll() override;
    void setToolTip(const QString& tip) override;
    void setBackground(core::controls::Rgb colour) override;

private:
    [[nodiscard]] QLineEdit* edit() const;
    std::function<void()> onChange_;
    TextEvent event_;
    QMetaObject::Connection connection_;
};

class LabelControl final : public WidgetControlBase<core::controls::TextControl> {
public:
    explicit LabelControl(QLabel& label);
    [[nodiscard]] QString text() const override;
    void setText(const QString& text) override;
    void selectAll() override { }
    void setToolTip(const QString& tip) override;
    void setBackground(core::controls::Rgb colour) override;

private:
    [[nodiscard]] QLabel* label() const;
};

class CheckBoxControl final : public WidgetControlBase<core::controls::CheckControl> {
public:
    explicit CheckBoxControl(QCheckBox& box, std::function<void()> onClick = {});
    ~CheckBoxControl() override;
    CheckBoxControl(const CheckBoxControl&) = delete;
    CheckBoxControl& operator=(const CheckBoxControl&) = delete;

    void setOnClick(std::function<void()> onClick) { onClick_ = std::move(onClick); }

    [[nodiscard]] int value() const override;
    void setValue(int value) override;

private:
    [[nodiscard]] QCheckBox* box() const;
    std::function<void()> onClick_;
    QMetaObject::Connection connection_;
};

class ProgressBarControl final : public WidgetControlBase<core::controls::ProgressControl> {
public:
    explicit ProgressBarControl(QProgressBar& bar);
    void setRange(int minimum, int maximum) override;
    [[nodiscard]] int minimum() const override;
    [[nodiscard]] int maximum() const override;
    void setValue(int value) override;
    [[nodiscard]] int value() const override;

private:
    [[nodiscard]] QProgressBar* bar() const;
};

// The caption of any control that has one (a frame's title, a button's or a
// label's text, a menu's title), as a text without an event.
class CaptionControl final : public core::controls::TextControl {
public:
    explicit CaptionControl(QObject& control) : control_(&control) {}
    [[nodiscard]] QString text() const override;
    void setText(const QString& text) override;
    void selectAll() override {}
    void setToolTip(const QString& tip) override;
    void setBackground(core::controls::Rgb) override {}
    void setVisible(bool visible) override;
    [[nodiscard]] bool isVisible() const override;
    void setEnabled(bool enabled) override;
    [[nodiscard]] bool isEnabled() const override;
    void setFocus() override {}

private:
    QPointer<QObject> control_;
};

class TimerAdapter final : public core::controls::TimerControl {
public:
    explicit TimerAdapter(QTimer& timer);
    void setInterval(int milliseconds) override;
    [[nodiscard]] int interval() const override;
    void setEnabled(bool enabled) override;
    [[nodiscard]] bool isEnabled() const override;

private:
    QPointer<QTimer> timer_;
};

} // namespace vantrel::ui
