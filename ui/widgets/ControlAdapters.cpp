/*
 * Lets the program's logic drive Qt controls through its own control interfaces. Each adapter
 * holds a QPointer, not ownership: once the control is deleted, setters do nothing and getters
 * return a neutral value such as false, 0 or an empty string. The text box and check box adapters
 * also carry a callback from Qt to the logic; their destructors disconnect it, because the
 * connected lambda captures the adapter and must not run after it is gone.
 */
#include "ui/widgets/ControlAdapters.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QTimer>

#include "ui/widgets/Controls.h"

namespace vantrel::ui {
namespace {

// kWhite gives an empty string, which ends up as an empty style sheet; another colour, say 255,
// 200 and 0, gives "background-color: rgb(255, 200, 0);".
QString backgroundStyle(core::controls::Rgb colour)
{
    if (colour == core::controls::kWhite)
        return {}; // the style's own background
    return QStringLiteral("background-color: rgb(%1, %2, %3);").arg(colour.red).arg(colour.green).arg(colour.blue);
}

} // namespace

// --- Any widget ------------------------------------------------------------

template <class Interface>
void WidgetControlBase<Interface>::setVisible(bool visible)
{
    if (QWidget* w = widget_.data())
        w->setVisible(visible);
}

template <class Interface>
bool WidgetControlBase<Interface>::isVisible() const
{
    // Whether the program shows it, also while its window is hidden.
    const QWidget* w = widget_.data();
    return w != nullptr && !w->isHidden();
}

template <class Interface>
void WidgetControlBase<Interface>::setEnabled(bool enabled)
{
    if (QWidget* w = widget_.data())
        w->setEnabled(enabled);
}

template <class Interface>
bool WidgetControlBase<Interface>::isEnabled() const
{
    // QWidget::isEnabled() also depends on the parents, so this can be false right after
    // setEnabled(true) when an enclosing widget is disabled.
    const QWidget* w = widget_.data();
    return w != nullptr && w->isEnabled();
}

template <class Interface>
void WidgetControlBase<Interface>::setFocus()
{
    // With this reason a line edit does not select its whole text, as it would when reached by the
    // Tab key.
    if (QWidget* w = widget_.data())
        w->setFocus(Qt::OtherFocusReason);
}

// The member bodies stand here and not in the header, so each interface used with the template
// needs its explicit instantiation; a new one without it fails to link.
template class WidgetControlBase<core::controls::Control>;
template class WidgetControlBase<core::controls::TextControl>;
template class WidgetControlBase<core::controls::CheckControl>;
template class WidgetControlBase<core::controls::ProgressControl>;

// --- Menu item -------------------------------------------------------------

void ActionControl::setVisible(bool visible)
{
    if (QAction* a = action_.data())
        a->setVisible(visible);
}

bool ActionControl::isVisible() const
{
    const QAction* a = action_.data();
    return a != nullptr && a->isVisible();
}

void ActionControl::setEnabled(bool enabled)
{
    if (QAction* a = action_.data())
        a->setEnabled(enabled);
}

bool ActionControl::isEnabled() const
{
    const QAction* a = action_.data();
    return a != nullptr && a->isEnabled();
}

// --- Text box ----------------------------------------------------------------

LineEditControl::LineEditControl(QLineEdit& edit, std::function<void()> onChange, TextEvent event)
    : WidgetControlBase(edit), onChange_(std::move(onChange)), event_(event)
{
    // onChange_ is read when the signal comes, not when it is connected, so setOnChange can
    // replace or empty the callback without a new connection.
    auto raise = [this] {
        if (onChange_)
            onChange_();
    };
    if (event_ == TextEvent::EveryChange)
        connection_ = QObject::connect(&edit, &QLineEdit::textChanged, raise);
    else
        connection_ = QObject::connect(&edit, &QLineEdit::editingFinished, raise);
}

LineEditControl::~LineEditControl() { QObject::disconnect(connection_); }

QLineEdit* LineEditControl::edit() const { return qobject_cast<QLineEdit*>(widget_.data()); }

QString LineEditControl::text() const
{
    const auto* w = edit();
    return w != nullptr ? w->text() : QString();
}

void LineEditControl::setText(const QString& text)
{
    QLineEdit* box = edit();
    // Equal text returns early, so no event is raised and the cursor stays where the user has it.
    if (box == nullptr || box->text() == text)
        return;
    box->setText(text); // textChanged raises the event in EveryChange mode
    // QLineEdit::setText does not emit editingFinished, so in this mode the callback is called by
    // hand. Doing so in EveryChange mode would raise it twice for one change.
    if (event_ == TextEvent::EditingFinished && onChange_)
        onChange_();
}

void LineEditControl::selectAll()
{
    if (auto* w = edit())
        w->selectAll();
}

void LineEditControl::setToolTip(const QString& tip)
{
    if (auto* w = edit())
        w->setToolTip(tip);
}

void LineEditControl::setBackground(core::controls::Rgb colour)
{
    // The selector keeps the colour off child widgets of other kinds, which a bare declaration
    // would reach as well. The sheet replaces the widget's former one as a whole.
    if (auto* w = edit())
        w->setStyleSheet(backgroundStyle(colour).isEmpty()
                             ? QString()
                             : QStringLiteral("QLineEdit { %1 }").arg(backgroundStyle(colour)));
}

// --- Label -------------------------------------------------------------------

LabelControl::LabelControl(QLabel& label) : WidgetControlBase(label) { }

QLabel* LabelControl::label() const { return qobject_cast<QLabel*>(widget_.data()); }

QString LabelControl::text() const
{
    const auto* w = label();
    return w != nullptr ? w->text() : QString();
}

void LabelControl::setText(const QString& text)
{
    if (auto* w = label())
        w->setText(text);
}

void LabelControl::setToolTip(const QString& tip)
{
    if (auto* w = label())
        w->setToolTip(tip);
}

void LabelControl::setBackground(core::controls::Rgb colour)
{
    if (auto* w = label())
        w->setStyleSheet(backgroundStyle(colour));
}

// --- Check box
// -----------------------------------------------------------------

CheckBoxControl::CheckBoxControl(QCheckBox& box, std::function<void()> onClick)
    : WidgetControlBase(box), onClick_(std::move(onClick))
{
    connection_ = QObject::connect(&box, &QCheckBox::stateChanged, [this](int) {
        if (onClick_)
            onClick_();
    });
}

CheckBoxControl::~CheckBoxControl() { QObject::disconnect(connection_); }

QCheckBox* CheckBoxControl::box() const { return qobject_cast<QCheckBox*>(widget_.data()); }

int CheckBoxControl::value() const
{
    const QCheckBox* b = box();
    if (b == nullptr)
        return 0;
    switch (b->checkState()) {
    case Qt::Unchecked: return 0;
    case Qt::Checked: return 1;
    case Qt::PartiallyChecked: return 2;
    }
    return 0;
}

void CheckBoxControl::setValue(int value)
{
    QCheckBox* b = box();
    // Values outside 0 to 2 leave the box as it was, without an event.
    if (b == nullptr || value < 0 || value > 2)
        return;
    if (value == 2)
        b->setTristate(true); // the grey state is the device's, never the user's choice
    b->setCheckState(value == 0 ? Qt::Unchecked : value == 1 ? Qt::Checked : Qt::PartiallyChecked);
    // For 0 and 1 the box goes back to two states, so that the user's clicks alternate between
    // these. In a change from 2 to 0, stateChanged has already fired, once, inside setCheckState.
    if (value != 2)
        b->setTristate(false);
}

// --- Progress bar
// ----------------------------------------------------------------

ProgressBarControl::ProgressBarControl(QProgressBar& bar) : WidgetControlBase(bar) { }

QProgressBar* ProgressBarControl::bar() const { return qobject_cast<QProgressBar*>(widget_.data()); }

void ProgressBarControl::setRange(int minimum, int maximum)
{
    // Qt resets the bar when its current value falls outside the new range; value() is then
    // normally one below the minimum.
    if (auto* w = bar())
        w->setRange(minimum, maximum);
}

int ProgressBarControl::minimum() const
{
    const auto* w = bar();
    return w != nullptr ? w->minimum() : 0;
}
int ProgressBarControl::maximum() const
{
    const auto* w = bar();
    return w != nullptr ? w->maximum() : 0;
}

void ProgressBarControl::setValue(int value)
{
    QProgressBar* b = bar();
    // The check uses the present range, so setRange must come first when the limits grow: with 0
    // to 100, a value of 150 is dropped and the bar stays where it was.
    if (b != nullptr && value >= b->minimum() && value <= b->maximum())
        b->setValue(value);
}

int ProgressBarControl::value() const
{
    const auto* w = bar();
    return w != nullptr ? w->value() : 0;
}

// --- Caption of any control ----------------------------------------------------

QString CaptionControl::text() const
{
    const QObject* c = control_.data();
    return c != nullptr ? caption(*c) : QString();
}

void CaptionControl::setText(const QString& text)
{
    if (QObject* c = control_.data())
        setCaption(*c, text);
}

void CaptionControl::setToolTip(const QString& tip)
{
    if (auto* w = qobject_cast<QWidget*>(control_.data()))
        w->setToolTip(tip);
}

void CaptionControl::setVisible(bool visible)
{
    // QWidget and QAction share no base class with setVisible, so both kinds are tried in turn; an
    // object of neither kind, or a deleted one, is passed over.
    if (auto* w = qobject_cast<QWidget*>(control_.data()))
        w->setVisible(visible);
    else if (auto* a = qobject_cast<QAction*>(control_.data()))
        a->setVisible(visible);
}

bool CaptionControl::isVisible() const
{
    if (const auto* w = qobject_cast<const QWidget*>(control_.data()))
        return !w->isHidden();
    if (const auto* a = qobject_cast<const QAction*>(control_.data()))
        return a->isVisible();
    return false;
}

void CaptionControl::setEnabled(bool enabled)
{
    if (auto* w = qobject_cast<QWidget*>(control_.data()))
        w->setEnabled(enabled);
    else if (auto* a = qobject_cast<QAction*>(control_.data()))
        a->setEnabled(enabled);
}

bool CaptionControl::isEnabled() const
{
    if (const auto* w = qobject_cast<const QWidget*>(control_.data()))
        return w->isEnabled();
    if (const auto* a = qobject_cast<const QAction*>(control_.data()))
        return a->isEnabled();
    return false;
}

// --- Timer -------------------------------------------------------------------

TimerAdapter::TimerAdapter(QTimer& timer) : timer_(&timer) {}

void TimerAdapter::setInterval(int milliseconds)
{
    // Setting the interval of a running QTimer starts its period anew, so the time already elapsed
    // is lost.
    if (QTimer* t = timer_.data())
        t->setInterval(milliseconds);
}

int TimerAdapter::interval() const
{
    const QTimer* t = timer_.data();
    return t != nullptr ? t->interval() : 0;
}

void TimerAdapter::setEnabled(bool enabled)
{
    QTimer* t = timer_.data();
    if (t == nullptr)
        return;
    // Calling start() on an active QTimer would restart its period. With an interval of 1000 ms
    // and 900 elapsed, enabling it again still lets it fire after 100, and frequent calls cannot
    // keep putting the timeout off.
    if (!enabled)
        t->stop();
    else if (!t->isActive())
        t->start(); // an enabled timer keeps its phase
}

bool TimerAdapter::isEnabled() const
{
    const QTimer* t = timer_.data();
    // A single-shot timer is no longer active once it has fired, so it then reads as disabled.
    return t != nullptr && t->isActive();
}

} // namespace vantrel::ui
