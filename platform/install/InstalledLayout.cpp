#include "platform/install/InstalledLayout.h"

#include <system_error>

namespace vantrel::platform {

std::filesystem::path installedDataFolder(const std::filesystem::path& programFolder)
{
    return (programFolder / VANTREL_DATA_FROM_BIN).lexically_normal();
}

bool isInstalledCopy(const std::filesystem::path& programFolder)
{
    if (programFolder.empty())
        return false;
    std::error_code ec;
    return std::filesystem::is_directory(installedDataFolder(programFolder), ec);
}

} // namespace vantrel::platform
