#pragma once

// The controls of a window as the logic drives them: small interfaces over
// a text box, a label, a check box, a progress bar or any other control, so
// that the logic holds no widget and its tests use the memory doubles of
// MemoryControls.h. Lists and combo boxes are config::ListControl.
//
// Events: setting a text box's text or a check box's value from the
// program raises the control's change (click) event exactly as the user's
// action does, and only when the value really changes, as the windows'
// widgets do. A label has no event.

#include <QString>

#include <cstdint>

namespace vantrel::core::controls {

// A colour as red, green and blue, 0 to 255 each.
struct Rgb {
    std::uint8_t red = 255;
    std::uint8_t green = 255;
    std::uint8_t blue = 255;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

inline constexpr Rgb kWhite{255, 255, 255};

// What every control can be told.
class Control {
public:
    virtual ~Control() = default;

    virtual void setVisible(bool visible) = 0;
    // Whether the program has shown the control (not whether its window is
    // on the screen).
    [[nodiscard]] virtual bool isVisible() const = 0;
    virtual void setEnabled(bool enabled) = 0;
    [[nodiscard]] virtual bool isEnabled() const = 0;
    virtual void setFocus() = 0;
};

// A text box or a label.
class TextControl : public Control {
public:
    [[nodiscard]] virtual QString text() const = 0;
    // Raises the change event of a text box when the text differs.
    virtual void setText(const QString& text) = 0;
    // Selects the whole text of a text box.
    virtual void selectAll() = 0;
    virtual void setToolTip(const QString& tip) = 0;
    virtual void setBackground(Rgb colour) = 0;
};

// A check box: 0 unticked, 1 ticked, 2 the grey third state.
class CheckControl : public Control {
public:
    [[nodiscard]] virtual int value() const = 0;
    // Raises the click event when the value differs. A value outside 0 to
    // 2 is not taken: the box stays as it was.
    virtual void setValue(int value) = 0;
    [[nodiscard]] bool ticked() const { return value() != 0; }
};

// A progress bar.
class ProgressControl : public Control {
public:
    virtual void setRange(int minimum, int maximum) = 0;
    [[nodiscard]] virtual int minimum() const = 0;
    [[nodiscard]] virtual int maximum() const = 0;
    // A value outside the range leaves the bar as it was.
    virtual void setValue(int value) = 0;
    [[nodiscard]] virtual int value() const = 0;
};

// A timer of the window: its tick event runs on the user-interface thread
// every interval while it is enabled.
class TimerControl {
public:
    virtual ~TimerControl() = default;
    virtual void setInterval(int milliseconds) = 0;
    [[nodiscard]] virtual int interval() const = 0;
    virtual void setEnabled(bool enabled) = 0;
    [[nodiscard]] virtual bool isEnabled() const = 0;
};

} // namespace vantrel::core::controls
