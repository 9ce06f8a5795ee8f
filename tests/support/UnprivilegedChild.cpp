#include "tests/support/UnprivilegedChild.h"

#include <gtest/gtest.h>

#include <grp.h>
#include <poll.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace vantrel::test {
namespace {

namespace fs = std::filesystem;

constexpr int kHungAfterMs = 30000;

// Every folder above path lets other users through.
bool othersReach(const fs::path& path)
{
    std::error_code error;
    const fs::path absolute = fs::absolute(path, error);
    if (error)
        return false;
    for (fs::path at = absolute.parent_path();; at = at.parent_path()) {
        struct stat status { };
        if (::stat(at.c_str(), &status) != 0 || (status.st_mode & S_IXOTH) == 0)
            return false;
        if (at == at.root_path())
            return true;
    }
}

// Gives up root's rights for nobody's, for good; false when it could not.
bool becomeNobody()
{
    const passwd* nobody = getpwnam("nobody");
    return nobody != nullptr && setgroups(0, nullptr) == 0
        && setresgid(nobody->pw_gid, nobody->pw_gid, nobody->pw_gid) == 0
        && setresuid(nobody->pw_uid, nobody->pw_uid, nobody->pw_uid) == 0;
}

} // namespace

fs::path sharedTempFolder()
{
    std::error_code error;
    const fs::path temp = fs::temp_directory_path(error);
    if (!error && othersReach(temp / "x"))
        return temp;
    return "/tmp";
}

bool handToUnprivilegedUser(const fs::path& folder)
{
    if (geteuid() != 0)
        return true;
    const passwd* nobody = getpwnam("nobody");
    if (nobody == nullptr) {
        ADD_FAILURE() << "the tests run as root and there is no user nobody to run " << folder << " as";
        return false;
    }
    if (!othersReach(folder)) {
        ADD_FAILURE() << "the user nobody cannot reach " << folder
                      << ": a folder above it is closed to other users (make it under test::sharedTempFolder())";
        return false;
    }
    std::error_code error;
    bool given = ::lchown(folder.c_str(), nobody->pw_uid, nobody->pw_gid) == 0;
    for (auto entry = fs::recursive_directory_iterator(folder, error); given && !error && entry != fs::end(entry);
         entry.increment(error))
        given = ::lchown(entry->path().c_str(), nobody->pw_uid, nobody->pw_gid) == 0;
    if (!given || error) {
        ADD_FAILURE() << "cannot give " << folder
                      << " to nobody: " << (error ? error.message() : std::string(std::strerror(errno)));
        return false;
    }
    return true;
}

std::string inUnprivilegedChild(const std::function<std::string()>& body)
{
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) {
        ADD_FAILURE() << "pipe: " << std::strerror(errno);
        return {};
    }
    const pid_t child = fork();
    if (child == 0) {
        ::close(pipeEnds[0]);
        if (geteuid() == 0 && !becomeNobody())
            _exit(3);
        const std::string report = body();
        std::size_t written = 0;
        while (written < report.size()) {
            const ssize_t n = ::write(pipeEnds[1], report.data() + written, report.size() - written);
            if (n <= 0)
                _exit(4);
            written += static_cast<std::size_t>(n);
        }
        _exit(0); // no exit handlers: they belong to the parent
    }
    ::close(pipeEnds[1]);
    if (child < 0) {
        ADD_FAILURE() << "fork: " << std::strerror(errno);
        ::close(pipeEnds[0]);
        return {};
    }
    // Until the child closes its end; a child that hangs is killed.
    std::string report;
    bool hung = false;
    char buffer[4096];
    for (;;) {
        pollfd ready{pipeEnds[0], POLLIN, 0};
        if (poll(&ready, 1, kHungAfterMs) <= 0) {
            hung = true;
            break;
        }
        const ssize_t n = ::read(pipeEnds[0], buffer, sizeof buffer);
        if (n <= 0)
            break;
        report.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(pipeEnds[0]);
    if (hung)
        kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_FALSE(hung) << "the child hung";
    const bool ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    EXPECT_TRUE(ok) << "child status " << status
                    << (WIFEXITED(status) && WEXITSTATUS(status) == 3 ? " (could not become nobody)" : "");
    return ok && !hung ? report : std::string();
}

} // namespace vantrel::test
