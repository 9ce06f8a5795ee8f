#pragma once

// What the About box knows and does apart from its widgets: the program's
// title and version and the texts that the box shows, the reading of one
// text value of the system settings store, and the start of the system
// information tool. No widgets.
//
// The system information tool is found in the settings store (see
// platform/registry/Registry.h), under HKEY_LOCAL_MACHINE:
//   - "SOFTWARE\Microsoft\Shared Tools\MSINFO", value "PATH": the tool
//     itself, taken as it stands (the file is not checked first);
//   - else "SOFTWARE\Microsoft\Shared Tools Location", value "MSINFO": its
//     folder, which must hold the file "MSINFO32.EXE".
// The tool is started with no arguments and no shell. A path that is not
// absolute is not started, so the current folder never decides which
// program runs.

#include "platform/process/ProcessLauncher.h"
#include "platform/registry/Registry.h"
#include "core/services/Prompter.h"

#include <QString>

#include <cstddef>
#include <optional>

namespace vantrel::mainwindow::about {

// The program's title, as the About box, the splash and message boxes
// without a title of their own show it.
inline constexpr const char* kProgramTitle = "Vantrel";

inline constexpr const char* kSysInfoUnavailable = "System Information Is Unavailable At This Time";

struct ProgramVersion {
    int major = 0;
    int minor = 0;
    int revision = 0;
};

// The version of this build of the program (the project's version).
[[nodiscard]] ProgramVersion programVersion();

// "1.7.0": each number in decimal without leading zeros.
[[nodiscard]] QString versionText(ProgramVersion version);

struct AboutTexts {
    QString caption; // the window's title: "About " and the program's title
    QString title;   // lblTitle
    QString version; // lblVersion: "Version " and the version
};

[[nodiscard]] AboutTexts aboutTexts(const QString& programTitle, ProgramVersion version);

// The size of the buffer into which a value is read, in bytes.
inline constexpr std::size_t kKeyValueBufferSize = 1024;

// GetKeyValue: the value valueName of the key keyName under root, as text:
// the data as long as the read reported, less its last character when that
// is a null character. Nothing when the key or the value cannot be read or
// does not fit in the buffer.
[[nodiscard]] std::optional<QString> getKeyValue(platform::Registry& registry, platform::RegistryRoot root,
                                                 const QString& keyName, const QString& valueName);

// Where the settings store says the system information tool is; nothing
// when it says nothing usable (see above).
[[nodiscard]] std::optional<QString> sysInfoPath(platform::Registry& registry);

struct AboutServices {
    platform::Registry& registry;
    platform::ProcessLauncher& processes;
    services::Prompter& prompter;
};

// StartSysInfo: starts the system information tool and returns at once,
// or shows "System Information Is Unavailable At This Time" (OK, no icon,
// the program's title) when it is not set up or cannot start. True when
// it started.
bool startSysInfo(const AboutServices& services);

} // namespace vantrel::mainwindow::about
