#pragma once

// The language Vantrel starts in: the one that config.xml's Langue holds
// (the language chosen last, which every change of language saves there),
// when the language list has it; else "English".
//
// Langue is compared with the names of the languages of MESSAGES without
// regard to letter case and to the blanks around it, as the translation
// looks a language up, and the result is the name as the list spells it:
// the list selects only a name spelt exactly as it is. Nothing is written.

#include "core/config/ConfigStore.h"

#include <QString>

namespace vantrel::mainwindow {

inline constexpr const char* kLangueParDefaut = "English";

[[nodiscard]] QString langueDemarrage(core::config::ConfigStore& store);

} // namespace vantrel::mainwindow
