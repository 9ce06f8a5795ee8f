#pragma once

// The load step of the loader: the command line and the parameter file
// turned into the run's settings, the usage text, and every message that
// ends the program before the run.

#include "core/services/Prompter.h"
#include "loader/run/LoaderSettings.h"
#include "loader/run/ParameterFile.h"

#include <QString>

#include <optional>
#include <string>
#include <string_view>

namespace flashwright {

// The most bytes of bootload command that the command buffer holds.
inline constexpr int kMaxCommandLength = 51;

// Trims the blanks around str; when str is then empty, returns an empty
// text. Otherwise returns the text before the first delim (compared
// exactly, not trimmed) and leaves in str the text after it; without delim
// returns the whole of str and leaves it empty.
[[nodiscard]] std::string getToken(std::string& str, std::string_view delim);

// The usage text: 25 lines joined by CR LF.
[[nodiscard]] QString usageText();

// The load step on the option text (the program's arguments joined by
// single blanks). Every failure shows its message box and gives nothing:
// the program then ends without a run.
[[nodiscard]] std::optional<LoaderSettings> loadStep(std::string_view arguments, const ParameterFile& parameterFile,
                                                     vantrel::services::Prompter& prompter);

} // namespace flashwright
