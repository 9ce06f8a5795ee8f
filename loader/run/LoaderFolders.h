#pragma once

// Where the loader finds its parameter file and writes its work files.

#include "loader/run/ProgrammingRun.h"

#include <filesystem>

namespace flashwright {

// The program folder holds the parameter file and is where a relative HEX
// path is found. The work files go there too when it can be written (a
// build, a copy in the user's own folders); an installed program's folder
// cannot be, and its work files then go to userWorkFolder, which is made
// when missing.
[[nodiscard]] LoaderFolders locateLoaderFolders(const std::filesystem::path& programFolder,
                                                const std::filesystem::path& userWorkFolder);

} // namespace flashwright
