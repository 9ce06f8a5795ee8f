#include "loader/run/LoaderFolders.h"

#include <system_error>

#include <unistd.h>

namespace flashwright {

LoaderFolders locateLoaderFolders(const std::filesystem::path& programFolder,
                                  const std::filesystem::path& userWorkFolder)
{
    LoaderFolders folders{programFolder, programFolder};
    if (::access(programFolder.c_str(), W_OK | X_OK) == 0 || userWorkFolder.empty())
        return folders;
    std::error_code ec;
    std::filesystem::create_directories(userWorkFolder, ec);
    folders.workFolder = userWorkFolder;
    return folders;
}

} // namespace flashwright
