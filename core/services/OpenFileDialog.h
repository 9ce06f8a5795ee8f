#pragma once

// The open dialog, as the logic asks for it: the window shows a file
// dialog, tests answer from a script.

#include <QString>

namespace vantrel::services {

class OpenFileDialog {
public:
    virtual ~OpenFileDialog() = default;

    // The full path of the file that the user chose, or an empty text when
    // the dialog was cancelled. filter: "Description (*.EXT)"; the pattern
    // is matched in any letter case.
    [[nodiscard]] virtual QString getOpenFileName(const QString& title, const QString& filter) = 0;
};

} // namespace vantrel::services
