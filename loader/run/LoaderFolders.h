#pragma once

// Where the loader finds its parameter file and writes its work files.

#include "loader/run/ProgrammingRun.h"

#include <filesystem>

namespace flashwright {

// The program folder holds the parameter file and is where a relative HEX
// path is found. The work files go there too when it can be written (a
// build, a copy in the user's own folders). An installed copy (one with its
// installed data folder beside bin/, see platform/install) keeps its
// parameter file in that data folder and never writes into its
// installation, even where it could (run as root): its work files go to
// userWorkFolder, as do those of a program whose folder cannot be written.
// userWorkFolder is made when missing.
[[nodiscard]] LoaderFolders locateLoaderFolders(const std::filesystem::path& programFolder,
                                                const std::filesystem::path& userWorkFolder);

} // namespace flashwright
