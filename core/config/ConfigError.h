#pragma once

// What went wrong with config.xml or a program file: which file, which
// step, and the problem as the system or the XML parser tells it.

#include <QString>

namespace vantrel::core::config {

struct ConfigError {
    enum class Step {
        Load, // the file could not be read or is not a usable configuration file
        Save, // the new contents could not be written; the file is as it was
        Seed, // the program folder could not be set up
    };

    Step step = Step::Load;
    QString file;    // the full path of the file concerned
    QString problem; // for instance "line 12, column 7: start-end tags mismatch"

    // The text shown to the user: names the file and the problem, and says
    // that the file was left unchanged.
    [[nodiscard]] QString message() const;

    friend bool operator==(const ConfigError&, const ConfigError&) = default;
};

} // namespace vantrel::core::config
