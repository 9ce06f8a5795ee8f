// Where the loader writes its work files: its own folder when it can,
// else the user's folder for them (an installed program's folder is not
// the user's to write), and where an installed copy keeps its data.

#include "loader/run/LoaderFolders.h"
#include "tests/support/TempDir.h"
#include "tests/support/UnprivilegedChild.h"

#include <gtest/gtest.h>

namespace flashwright {
namespace {

namespace fs = std::filesystem;

TEST(LoaderFolders, WorkFilesGoBesideTheProgramWhenItsFolderCanBeWritten)
{
    vantrel::test::TempDir dir;
    const LoaderFolders f = locateLoaderFolders(dir.path(), dir / "user");
    EXPECT_EQ(f.programFolder, dir.path());
    EXPECT_EQ(f.workFolder, dir.path());
    EXPECT_FALSE(fs::exists(dir / "user"));
}

TEST(LoaderFolders, AReadOnlyProgramFolderSendsThemToTheUsersFolder)
{
    vantrel::test::TempDir dir(vantrel::test::sharedTempFolder());
    fs::create_directories(dir / "bin");
    fs::permissions(dir / "bin", fs::perms::owner_read | fs::perms::owner_exec);
    // As the owner of the folders, who may not write into bin.
    std::string report;
    if (vantrel::test::handToUnprivilegedUser(dir.path()))
        report = vantrel::test::inUnprivilegedChild([&] {
            const LoaderFolders f = locateLoaderFolders(dir / "bin", dir / "user/flashwright");
            return f.programFolder.string() + "\n" + f.workFolder.string();
        });
    fs::permissions(dir / "bin", fs::perms::owner_all);
    EXPECT_EQ(report, (dir / "bin").string() + "\n" + (dir / "user/flashwright").string());
    EXPECT_TRUE(fs::is_directory(dir / "user/flashwright"));
}

TEST(LoaderFolders, AnInstalledCopyNeverWritesIntoItsInstallation)
{
    // bin/ beside share/vantrel is an installation, writable or not (root
    // may write anywhere): the work files go to the user's folder and the
    // parameter file is also looked for in the data folder.
    vantrel::test::TempDir dir;
    fs::create_directories(dir / "usr/bin");
    fs::create_directories(dir / "usr/share/vantrel");
    const LoaderFolders f = locateLoaderFolders(dir / "usr/bin", dir / "user/flashwright");
    EXPECT_EQ(f.programFolder, dir / "usr/bin");
    EXPECT_EQ(f.workFolder, dir / "user/flashwright");
    EXPECT_EQ(f.dataFolder, dir / "usr/share/vantrel");
    EXPECT_TRUE(fs::is_directory(dir / "user/flashwright"));

    // A build folder has no such data folder.
    fs::create_directories(dir / "build/bin");
    const LoaderFolders build = locateLoaderFolders(dir / "build/bin", dir / "user/flashwright");
    EXPECT_EQ(build.workFolder, dir / "build/bin");
    EXPECT_TRUE(build.dataFolder.empty());
}

} // namespace
} // namespace flashwright
