#pragma once

// What the programming run needs of the loader window: its status line,
// its progress bar and its open dialog. The window implements these; tests
// record them.

#include "loader/bootops/BootOperations.h"

#include <QString>

namespace flashwright {

class RunView : public ProgressDisplay {
public:
    // Writes text into the status line txtOpStatus.
    virtual void setStatus(const QString& text) = 0;
    // Makes the progress bar ProgressBar1 visible.
    virtual void showProgressBar() = 0;
};

class HexFileDialog {
public:
    virtual ~HexFileDialog() = default;
    // Asks for a file to open; filter is in the form
    // "Description (*.EXT)|*.EXT|...". The chosen path, or empty on Cancel.
    virtual QString chooseHexFile(const QString& title, const QString& filter) = 0;
};

} // namespace flashwright
