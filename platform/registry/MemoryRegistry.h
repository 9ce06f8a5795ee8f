#pragma once

// A Registry held in memory, for tests: the data of a value is kept as
// given, so that a test can give a text with or without its terminating
// null character.

#include "platform/registry/Registry.h"

#include <map>
#include <tuple>

namespace vantrel::platform {

class MemoryRegistry final : public Registry {
public:
    void set(RegistryRoot root, std::string keyName, std::string valueName, std::string data)
    {
        values_[{root, std::move(keyName), std::move(valueName)}] = std::move(data);
    }

    [[nodiscard]] std::optional<std::string> queryValue(RegistryRoot root, std::string_view keyName,
                                                        std::string_view valueName, std::size_t capacity) override
    {
        const auto found = values_.find({root, std::string(keyName), std::string(valueName)});
        if (found == values_.end() || found->second.size() > capacity)
            return std::nullopt;
        return found->second;
    }

private:
    std::map<std::tuple<RegistryRoot, std::string, std::string>, std::string> values_;
};

} // namespace vantrel::platform
