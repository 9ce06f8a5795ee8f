#pragma once

// Where an installed copy of Vantrel and Flashwright keeps its data: the
// folder vantrel/ of the installation's data folder (share/vantrel beside
// bin/), found from the program's own folder so that a copy installed
// under any prefix, or unpacked into a staging folder, finds it. That
// folder's presence is what tells an installed copy from a build: a build
// folder has none, and its programs keep their files beside themselves.
// An installed copy never writes into its installation, whoever runs it.

#include <filesystem>

namespace vantrel::platform {

// The installed data folder of the programs in programFolder, whether it
// exists or not.
[[nodiscard]] std::filesystem::path installedDataFolder(const std::filesystem::path& programFolder);

// True when programFolder belongs to an installation: its installed data
// folder exists.
[[nodiscard]] bool isInstalledCopy(const std::filesystem::path& programFolder);

} // namespace vantrel::platform
