#include "platform/text/TextFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vantrel::text {
namespace {

const char* kindOf(mode_t mode)
{
    if (S_ISDIR(mode))
        return "a folder";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "a device";
    if (S_ISFIFO(mode))
        return "a FIFO";
    if (S_ISSOCK(mode))
        return "a socket";
    return "not a regular file";
}

TextFileResult failed(TextFileStatus status, std::string error)
{
    TextFileResult r;
    r.status = status;
    r.error = std::move(error);
    return r;
}

} // namespace

TextFileResult readTextFile(const std::filesystem::path& path, std::size_t maxSize)
{
    const std::string name = path.string();
    struct stat st { };
    // Looked at before it is opened: opening a FIFO would wait for a writer,
    // and opening some devices has effects of its own.
    if (::stat(path.c_str(), &st) != 0)
        return failed(TextFileStatus::CannotOpen, name + ": " + std::strerror(errno));
    if (!S_ISREG(st.st_mode))
        return failed(TextFileStatus::NotAFile, name + ": is " + kindOf(st.st_mode) + ", not a file");

    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return failed(TextFileStatus::CannotOpen, name + ": " + std::strerror(errno));
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    // The path may have been replaced in between: what counts is what was opened.
    if (::fstat(fd, &st) != 0)
        return failed(TextFileStatus::ReadFailed, name + ": " + std::strerror(errno));
    if (!S_ISREG(st.st_mode))
        return failed(TextFileStatus::NotAFile, name + ": is " + kindOf(st.st_mode) + ", not a file");
    const auto tooLarge = [&](std::uint64_t size) {
        return failed(TextFileStatus::TooLarge,
                      name + ": " + std::to_string(size) + " bytes, more than the " + std::to_string(maxSize)
                          + " bytes that such a file may hold");
    };
    if (static_cast<std::uint64_t>(st.st_size) > maxSize)
        return tooLarge(static_cast<std::uint64_t>(st.st_size));

    TextFileResult r;
    // One byte more than the file holds, so that the read which finds its
    // end needs no larger buffer (growing would copy the whole text).
    r.text.resize(static_cast<std::size_t>(st.st_size) + 1);
    std::size_t got = 0;
    for (;;) {
        // A file that grows while it is read is read up to one byte past the
        // limit, to tell that it is too large.
        if (got == r.text.size()) {
            if (got > maxSize)
                return tooLarge(got);
            r.text.resize(got + std::min<std::size_t>(65536, maxSize + 1 - got));
        }
        const ssize_t n = ::read(fd, r.text.data() + got, r.text.size() - got);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return failed(TextFileStatus::ReadFailed, name + ": " + std::strerror(errno));
        }
        if (n == 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    if (got > maxSize)
        return tooLarge(got);
    r.text.resize(got);
    return r;
}

} // namespace vantrel::text
