#pragma once

// The part of a test that needs an ordinary user's rights, where the tests
// run as root: no file mode stops root, so a read-only file or folder is
// only read-only to somebody else. As root, the part runs in a child
// process as the user nobody, on a folder handed over to nobody, so that
// the modes the test sets stop the child as they stop the owner of the
// files; as any other user, it runs in a child as that user.
//
//   (a temporary folder dir under sharedTempFolder(), its files made and
//   their modes set)
//   if (!handToUnprivilegedUser(dir))
//       return;
//   const std::string report = inUnprivilegedChild([&] { return whatTheCodeDid(); });
//   EXPECT_EQ(report, ...);
//
// The body runs in the child and must not use the test's assertions (they
// would be lost with the child): it returns what the parent checks.

#include <filesystem>
#include <functional>
#include <string>

namespace vantrel::test {

// Where temporary folders go that the user nobody must reach: the system's
// temporary folder, or /tmp when that lies under a folder closed to other
// users (a TMPDIR under /root).
[[nodiscard]] std::filesystem::path sharedTempFolder();

// As root, gives folder and everything in it to the user nobody; false,
// with a failure, when nobody could not reach it or does not exist. As any
// other user, does nothing and gives true.
[[nodiscard]] bool handToUnprivilegedUser(const std::filesystem::path& folder);

// Runs body in a child process, as nobody when the tests run as root, and
// gives back what body returned; empty, with a failure, when the child
// could not drop its rights, failed or hung (it is killed after 30 s).
[[nodiscard]] std::string inUnprivilegedChild(const std::function<std::string()>& body);

} // namespace vantrel::test
