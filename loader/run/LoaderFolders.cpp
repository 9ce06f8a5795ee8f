#include "loader/run/LoaderFolders.h"

#include "platform/install/InstalledLayout.h"

#include <system_error>

#include <unistd.h>

namespace flashwright {

LoaderFolders locateLoaderFolders(const std::filesystem::path& programFolder,
                                  const std::filesystem::path& userWorkFolder)
{
    LoaderFolders folders{programFolder, programFolder, {}};
    const bool installed = vantrel::platform::isInstalledCopy(programFolder);
    if (installed)
        folders.dataFolder = vantrel::platform::installedDataFolder(programFolder);
    if ((!installed && ::access(programFolder.c_str(), W_OK | X_OK) == 0) || userWorkFolder.empty())
        return folders;
    std::error_code ec;
    std::filesystem::create_directories(userWorkFolder, ec);
    folders.workFolder = userWorkFolder;
    return folders;
}

} // namespace flashwright
