#pragma once

// What went wrong with config.xml or a program file: which file, which
// step, and the problem, as a message that the configuration store shows
// in the window's language.

#include "core/services/Message.h"

#include <QString>

namespace vantrel::core::config {

struct ConfigError {
    enum class Step {
        Load, // the file could not be read or is not a usable configuration file
        Save, // the new contents could not be written; the file is as it was
        Seed, // the program folder could not be set up
    };

    // Which file the message speaks of: the user knows config.xml as the
    // configuration file and a .prg file as a program file.
    enum class FileKind { Configuration, Program };

    Step step = Step::Load;
    QString file;              // the full path of the file concerned
    services::Message problem; // for instance "line 12, column 7: an end tag that does not match ..."
    FileKind kind = FileKind::Configuration;

    // The text shown to the user: names the kind of file, the file and the
    // problem, and says that the file was left unchanged.
    [[nodiscard]] services::Message message() const;

    friend bool operator==(const ConfigError&, const ConfigError&) = default;
};

} // namespace vantrel::core::config
