/*
 * Reads, sets and translates the captions of Qt objects whose classes share no caption method, and
 * numbers the elements of control arrays. translateCaptions walks the tree under root and compares
 * each caption with the text remembered in a dynamic property. Captions that still match, or were
 * never translated, go through the translator; text written since with setCaption alone no longer
 * matches and is left out.
 */
#include "ui/widgets/Controls.h"

#include <QAction>
#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QVariant>

namespace vantrel::ui {
namespace {

// The caption that the last translation put there.
constexpr const char* kTranslatedProperty = "translatedCaption";

// Whether control belongs to a dialog opened over root: a dialog
// translates its own captions, or keeps them.
bool inDialogOver(const QObject& root, const QObject& control)
{
    // The walk stops at root, so a root that is itself a dialog does not count; only a dialog
    // between it and the control does.
    for (const QObject* parent = control.parent(); parent != nullptr && parent != &root; parent = parent->parent()) {
        if (qobject_cast<const QDialog*>(parent) != nullptr)
            return true;
    }
    return false;
}

} // namespace

void setControlIndex(QObject& control, int index) { control.setProperty(kIndexProperty, index); }

int controlIndex(const QObject& control)
{
    // An unset property reads as an invalid QVariant. Testing for that keeps a plain control (-1)
    // apart from element 0, which toInt() alone would not.
    const QVariant index = control.property(kIndexProperty);
    return index.isValid() ? index.toInt() : -1;
}

bool hasCaption(const QObject& control)
{
    return qobject_cast<const QPushButton*>(&control) != nullptr || qobject_cast<const QCheckBox*>(&control) != nullptr
           || qobject_cast<const QLabel*>(&control) != nullptr || qobject_cast<const QGroupBox*>(&control) != nullptr
           || qobject_cast<const QMenu*>(&control) != nullptr || qobject_cast<const QAction*>(&control) != nullptr;
}

QString caption(const QObject& control)
{
    // QAbstractButton is wider than the kinds in hasCaption: a radio button's text can be read and
    // set, yet translateCaptions passes it by.
    if (const auto* button = qobject_cast<const QAbstractButton*>(&control))
        return button->text();
    if (const auto* label = qobject_cast<const QLabel*>(&control))
        return label->text();
    if (const auto* frame = qobject_cast<const QGroupBox*>(&control))
        return frame->title();
    if (const auto* menu = qobject_cast<const QMenu*>(&control))
        return menu->title();
    if (const auto* action = qobject_cast<const QAction*>(&control))
        return action->text();
    return {};
}

void setCaption(QObject& control, const QString& text)
{
    if (auto* button = qobject_cast<QAbstractButton*>(&control))
        button->setText(text);
    else if (auto* label = qobject_cast<QLabel*>(&control))
        label->setText(text);
    else if (auto* frame = qobject_cast<QGroupBox*>(&control))
        frame->setTitle(text);
    else if (auto* menu = qobject_cast<QMenu*>(&control))
        menu->setTitle(text);
    else if (auto* action = qobject_cast<QAction*>(&control))
        action->setText(text);
}

void setTranslatedCaption(QObject& control, const QString& text)
{
    setCaption(control, text);
    // This must hold the same text as the caption, or the next translateCaptions would take the
    // caption for the program's own and skip it.
    control.setProperty(kTranslatedProperty, text);
}

void translateCaptions(const QObject& root, services::Translator& translator, const QString& language)
{
    for (QObject* control : root.findChildren<QObject*>()) {
        const QString name = control->objectName();
        if (name.isEmpty() || name.startsWith(QLatin1String("qt_")) || name == QLatin1String("Message")
            || !hasCaption(*control) || inDialogOver(root, *control))
            continue;
        const QString present = caption(*control);
        const QVariant translated = control->property(kTranslatedProperty);
        // A label translated to "Version" and later filled with "2.1" differs here and keeps
        // "2.1". Before the first translation there is no property, so the caption is translated
        // whatever it says.
        if (translated.isValid() && translated.toString() != present)
            continue; // filled by the program since: not a caption of the language
        setTranslatedCaption(*control, translator.traduction(language, name, present));
    }
}

} // namespace vantrel::ui
