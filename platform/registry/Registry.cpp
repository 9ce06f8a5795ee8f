#include "platform/registry/Registry.h"

#include "platform/profile/ProfileFile.h"

#include <cstdlib>
#include <system_error>

namespace vantrel::platform {

std::string_view registryRootName(RegistryRoot root)
{
    switch (root) {
    case RegistryRoot::LocalMachine: return "HKEY_LOCAL_MACHINE";
    }
    return {};
}

FileRegistry::FileRegistry(std::vector<std::filesystem::path> candidates) : candidates_(std::move(candidates)) { }

FileRegistry FileRegistry::fromEnvironment(const std::function<const char*(const char*)>& environment)
{
    const auto variable = [&environment](const char* name) -> std::string {
        const char* value = environment(name);
        return value != nullptr ? std::string(value) : std::string();
    };
    if (const std::string named = variable("VANTREL_REGISTRY"); !named.empty())
        return FileRegistry({named});
    std::vector<std::filesystem::path> files;
    if (const std::string config = variable("XDG_CONFIG_HOME"); !config.empty())
        files.push_back(std::filesystem::path(config) / "vantrel" / "registry.ini");
    else if (const std::string home = variable("HOME"); !home.empty())
        files.push_back(std::filesystem::path(home) / ".config" / "vantrel" / "registry.ini");
    files.emplace_back("/etc/vantrel/registry.ini");
    return FileRegistry(std::move(files));
}

FileRegistry FileRegistry::fromEnvironment()
{
    return fromEnvironment([](const char* name) -> const char* { return std::getenv(name); });
}

std::optional<std::string> FileRegistry::queryValue(RegistryRoot root, std::string_view keyName,
                                                    std::string_view valueName, std::size_t capacity)
{
    for (const std::filesystem::path& candidate : candidates_) {
        std::error_code ec;
        if (!std::filesystem::exists(candidate, ec))
            continue;
        const ProfileLoad load = loadProfileFile(candidate);
        if (!load.file)
            return std::nullopt;
        const std::string section = std::string(registryRootName(root)) + '\\' + std::string(keyName);
        const std::optional<ProfileValue> value = load.file->find(section, valueName);
        if (!value)
            return std::nullopt;
        std::string data = value->value;
        data.push_back('\0');
        if (data.size() > capacity)
            return std::nullopt;
        return data;
    }
    return std::nullopt;
}

} // namespace vantrel::platform
