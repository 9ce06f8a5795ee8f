#pragma once

// The open and save dialogs, as the logic asks for them: the windows show
// Qt's file dialogs, tests answer from a script, so nothing blocks in a
// modal loop.

#include <QString>

namespace vantrel::services {

struct FileDialogRequest {
    QString title;         // empty: the dialog's own title
    QString filter;        // "Description (*.EXT)"; the pattern matches in any letter case
    QString folder;        // the folder the dialog opens in; empty: the dialog's choice
    QString fileName;      // the proposed name (a name, or a full path)
    QString defaultSuffix; // added to a typed name without extension ("prg", "log"); empty: none
};

class FileDialogs {
public:
    virtual ~FileDialogs() = default;

    // The full path of an existing file that the user chose; an empty text
    // when the dialog was cancelled.
    [[nodiscard]] virtual QString openFileName(const FileDialogRequest& request) = 0;

    // The full path of the file to write that the user chose (it may exist:
    // the dialog does not ask before a file is replaced); an empty text when
    // the dialog was cancelled.
    [[nodiscard]] virtual QString saveFileName(const FileDialogRequest& request) = 0;
};

} // namespace vantrel::services
