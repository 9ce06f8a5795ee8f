#pragma once

// The program folder: where config.xml lives, with the production reports
// and the program files that the dialogs propose. Tests give a temporary
// folder; the program finds its folder with locateProgramFolder().

#include "core/config/ConfigError.h"

#include <QString>
#include <QStringList>

#include <variant>

namespace vantrel::core::config {

class ProgramFolder {
public:
    explicit ProgramFolder(QString path);

    [[nodiscard]] const QString& path() const { return path_; }

    // The full path of name in the folder.
    [[nodiscard]] QString filePath(const QString& name) const;

    // The full path of config.xml.
    [[nodiscard]] QString configPath() const { return filePath(QStringLiteral("config.xml")); }

private:
    QString path_;
};

// What the search for the program folder looks at.
struct ProgramFolderSearch {
    QString vantrelHome;        // the VANTREL_HOME variable; empty when not set
    QString executableFolder;   // the folder of the running program
    QString userDataFolder;     // the user's own folder for it (~/.local/share/vantrel)
    QStringList shippedConfigs; // the config.xml files that ship with the program, in order of preference
    bool installedCopy = false; // the program runs from an installation, whose folders are never written

    // The search of this run: VANTREL_HOME, the executable's folder, the
    // user's data folder (XDG), and the config.xml installed with the
    // program (beside it, or in the installed data folder, share/vantrel).
    // The program is an installed copy when that data folder exists
    // (platform/install).
    [[nodiscard]] static ProgramFolderSearch forThisProgram();
};

// The program folder: the folder named by VANTREL_HOME when it is set;
// else the executable's folder when it holds a config.xml that can be
// changed in place and the program is not an installed copy; else the
// user's data folder, where config.xml is copied from the shipped one when
// it is not there yet. Fails when that copy cannot be made.
[[nodiscard]] std::variant<ProgramFolder, ConfigError> locateProgramFolder(const ProgramFolderSearch& search);

} // namespace vantrel::core::config
