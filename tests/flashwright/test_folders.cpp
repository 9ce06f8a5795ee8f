// Where the loader writes its work files: its own folder when it can,
// else the user's folder for them (an installed program's folder is not
// the user's to write).

#include "loader/run/LoaderFolders.h"
#include "tests/loader/TempDir.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace flashwright {
namespace {

namespace fs = std::filesystem;

TEST(LoaderFolders, WorkFilesGoBesideTheProgramWhenItsFolderCanBeWritten)
{
    test::TempDir dir;
    const LoaderFolders f = locateLoaderFolders(dir.path(), dir / "user");
    EXPECT_EQ(f.programFolder, dir.path());
    EXPECT_EQ(f.workFolder, dir.path());
    EXPECT_FALSE(fs::exists(dir / "user"));
}

TEST(LoaderFolders, AReadOnlyProgramFolderSendsThemToTheUsersFolder)
{
    test::TempDir dir;
    fs::create_directories(dir / "bin");
    fs::permissions(dir / "bin", fs::perms::owner_read | fs::perms::owner_exec);
    if (::access((dir / "bin").c_str(), W_OK) == 0) {
        fs::permissions(dir / "bin", fs::perms::owner_all);
        GTEST_SKIP() << "this user may write into any folder";
    }
    const LoaderFolders f = locateLoaderFolders(dir / "bin", dir / "user/flashwright");
    fs::permissions(dir / "bin", fs::perms::owner_all);
    EXPECT_EQ(f.programFolder, dir / "bin");
    EXPECT_EQ(f.workFolder, dir / "user/flashwright");
    EXPECT_TRUE(fs::is_directory(dir / "user/flashwright"));
}

} // namespace
} // namespace flashwright
