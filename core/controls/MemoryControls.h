#pragma once

// The controls of Controls.h held in memory: the test doubles of the
// windows' controls, with their events as plain callbacks, and a record of
// what the program did to them.

#include "core/controls/Controls.h"

#include <functional>

namespace vantrel::core::controls {

// What every memory control keeps: its visibility, its state and how often
// it was given the focus.
template <class Interface>
class MemoryControlBase : public Interface {
public:
    void setVisible(bool visible) override { visible_ = visible; }
    [[nodiscard]] bool isVisible() const override { return visible_; }
    void setEnabled(bool enabled) override { enabled_ = enabled; }
    [[nodiscard]] bool isEnabled() const override { return enabled_; }
    void setFocus() override { ++focusCount_; }
    [[nodiscard]] int focusCount() const { return focusCount_; }

private:
    bool visible_ = true;
    bool enabled_ = true;
    int focusCount_ = 0;
};

class MemoryTextControl final : public MemoryControlBase<TextControl> {
public:
    explicit MemoryTextControl(QString text = {}) : text_(std::move(text)) { }

    // The change event of a text box; a label leaves it empty.
    std::function<void()> onChange;

    [[nodiscard]] QString text() const override { return text_; }
    void setText(const QString& text) override
    {
        if (text == text_)
            return;
        text_ = text;
        if (onChange)
            onChange();
    }
    // The user types text: the same event as a change from the program.
    void type(const QString& text) { setText(text); }
    void selectAll() override { selected_ = true; }
    [[nodiscard]] bool allSelected() const { return selected_; }
    void setToolTip(const QString& tip) override { toolTip_ = tip; }
    [[nodiscard]] const QString& toolTip() const { return toolTip_; }
    void setBackground(Rgb colour) override { background_ = colour; }
    [[nodiscard]] Rgb background() const { return background_; }

private:
    QString text_;
    QString toolTip_;
    Rgb background_ = kWhite;
    bool selected_ = false;
};

class MemoryCheckControl final : public MemoryControlBase<CheckControl> {
public:
    // The click event.
    std::function<void()> onClick;

    [[nodiscard]] int value() const override { return value_; }
    void setValue(int value) override
    {
        if (value < 0 || value > 2 || value == value_)
            return;
        value_ = value;
        if (onClick)
            onClick();
    }

private:
    int value_ = 0;
};

class MemoryProgressControl final : public MemoryControlBase<ProgressControl> {
public:
    void setRange(int minimum, int maximum) override
    {
        minimum_ = minimum;
        maximum_ = maximum;
    }
    [[nodiscard]] int minimum() const override { return minimum_; }
    [[nodiscard]] int maximum() const override { return maximum_; }
    void setValue(int value) override
    {
        if (value >= minimum_ && value <= maximum_)
            value_ = value;
    }
    [[nodiscard]] int value() const override { return value_; }

private:
    int minimum_ = 0;
    int maximum_ = 100;
    int value_ = 0;
};

// A control with nothing but its visibility and state (a frame, a button).
class MemoryPlainControl final : public MemoryControlBase<Control> { };

// A timer that ticks when the test says so: tick() raises the event only
// while the timer is enabled, as a real timer would.
class MemoryTimerControl final : public TimerControl {
public:
    std::function<void()> onTick;

    void setInterval(int milliseconds) override { interval_ = milliseconds; }
    [[nodiscard]] int interval() const override { return interval_; }
    void setEnabled(bool enabled) override { enabled_ = enabled; }
    [[nodiscard]] bool isEnabled() const override { return enabled_; }

    // One tick; false when the timer is disabled (nothing ran).
    bool tick()
    {
        if (!enabled_)
            return false;
        if (onTick)
            onTick();
        return true;
    }

private:
    int interval_ = 0;
    bool enabled_ = false;
};

} // namespace vantrel::core::controls
