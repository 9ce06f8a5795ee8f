#pragma once

// Controls by name, as the windows and their tests find them, and the
// translation of their captions.
//
// Control arrays: the elements of an array share one object name (for
// instance "Labelctn") and carry their index in the dynamic property
// "index" (0, 1, ...). A control that is no array element has no such
// property.
//
// Captions: command buttons and check boxes (their text), labels (their
// text), frames (a group box's title), menus (their title) and menu items
// (an action's text). They are translated with the control's name as the
// key and its present caption as the default. A caption that the program
// has since filled with what it read from the device (a version, a date)
// is not the design caption any more: it is left as it is, so a change of
// language never wipes what the device reported.

#include "core/services/Translator.h"

#include <QObject>
#include <QString>

namespace vantrel::ui {

inline constexpr const char* kIndexProperty = "index";

void setControlIndex(QObject& control, int index);

// The index of an array element; -1 for a control of its own.
[[nodiscard]] int controlIndex(const QObject& control);

// The control named name (and, for an array element, of that index) among
// the descendants of root; nullptr when there is none.
template <class T>
[[nodiscard]] T* findControl(const QObject& root, const QString& name, int index = -1)
{
    for (T* control : root.findChildren<T*>(name)) {
        if (controlIndex(*control) == index)
            return control;
    }
    return nullptr;
}

// Whether control is of a kind whose caption is translated.
[[nodiscard]] bool hasCaption(const QObject& control);
[[nodiscard]] QString caption(const QObject& control);
void setCaption(QObject& control, const QString& text);

// Sets a caption that belongs to the language (a translated text): the
// next translation replaces it like a design caption.
void setTranslatedCaption(QObject& control, const QString& text);

// Translates the caption of every named control under root, in control
// order, into language. A control named "Message" keeps its caption.
void translateCaptions(const QObject& root, services::Translator& translator, const QString& language);

} // namespace vantrel::ui
