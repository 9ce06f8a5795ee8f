#include "simulator/device/StateStore.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace vantrel::sim {

namespace {

bool validName(std::string_view name)
{
    // A plain file name: the state of one device never leaves its folder.
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
           name.find('\0') == std::string_view::npos;
}

} // namespace

std::filesystem::path StateStore::deviceFolder(std::int32_t uniqueId) const
{
    return folder_ / std::to_string(uniqueId);
}

std::optional<std::vector<std::uint8_t>> StateStore::load(std::int32_t uniqueId, std::string_view name,
                                                          std::string& error) const
{
    error.clear();
    if (!enabled())
        return std::nullopt;
    if (!validName(name)) {
        error = "invalid state file name \"" + std::string(name) + "\"";
        return std::nullopt;
    }
    const auto path = deviceFolder(uniqueId) / std::string(name);
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno != ENOENT)
            error = path.string() + ": " + std::strerror(errno);
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes;
    std::uint8_t chunk[65536];
    while (true) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            error = path.string() + ": " + std::strerror(errno);
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0)
            break;
        bytes.insert(bytes.end(), chunk, chunk + n);
    }
    ::close(fd);
    return bytes;
}

bool StateStore::save(std::int32_t uniqueId, std::string_view name, std::span<const std::uint8_t> bytes,
                      std::string& error) const
{
    error.clear();
    if (!enabled())
        return true;
    if (!validName(name)) {
        error = "invalid state file name \"" + std::string(name) + "\"";
        return false;
    }
    const auto folder = deviceFolder(uniqueId);
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        error = folder.string() + ": " + ec.message();
        return false;
    }
    return writeFileAtomically(folder / std::string(name), bytes, error);
}

bool writeFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes, std::string& error)
{
    auto temporary = path;
    temporary += ".tmp." + std::to_string(::getpid());
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = temporary.string() + ": " + std::strerror(errno);
        return false;
    }
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            error = temporary.string() + ": " + std::strerror(errno);
            ::close(fd);
            ::unlink(temporary.c_str());
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    if (::close(fd) != 0) {
        error = temporary.string() + ": " + std::strerror(errno);
        ::unlink(temporary.c_str());
        return false;
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        error = path.string() + ": " + std::strerror(errno);
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}

} // namespace vantrel::sim
