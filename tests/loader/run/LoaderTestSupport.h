#pragma once

// What the loader tests share: the test parameter file, message boxes as
// (text, icon) pairs, and a program folder made from the test parameter
// file with changes.

#include "core/services/Prompter.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/TempDir.h"

#include <QString>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace flashwright::test {

using vantrel::test::readAll;
using vantrel::test::TempDir;
using vantrel::test::writeAll;

using Box = std::pair<QString, vantrel::services::MessageIcon>;

inline std::filesystem::path testDataFolder()
{
    const char* data = std::getenv("VANTREL_TEST_DATA");
    return std::filesystem::path(data != nullptr ? data : "tests/data") / "flashwright";
}

inline std::string testParameterText() { return readAll(testDataFolder() / "Flashwright.INI"); }

inline std::vector<Box> boxes(const vantrel::test::ScriptedPrompter& prompter)
{
    std::vector<Box> out;
    for (const auto& m : prompter.shown())
        out.emplace_back(m.text, m.icon);
    return out;
}

// A program folder holding the test parameter file, with text appended
// (a later section or key of the same name does not override an earlier
// one, so replace what must change).
class ProgramFolder {
public:
    explicit ProgramFolder(const std::string& appended = {},
                           const std::vector<std::pair<std::string, std::string>>& replaced = {})
        : ProgramFolder(testParameterText(), appended, replaced)
    {
    }
    // The same from another parameter file's text (the shipped one).
    ProgramFolder(std::string text, const std::string& appended,
                  const std::vector<std::pair<std::string, std::string>>& replaced)
    {
        for (const auto& [from, to] : replaced) {
            const auto at = text.find(from);
            if (at != std::string::npos)
                text.replace(at, from.size(), to);
        }
        writeAll(*dir_ / "Flashwright.INI", text + "\n" + appended);
    }
    [[nodiscard]] const std::filesystem::path& path() const { return dir_->path(); }
    [[nodiscard]] std::filesystem::path operator/(const std::string& name) const { return *dir_ / name; }

private:
    std::unique_ptr<TempDir> dir_ = std::make_unique<TempDir>();
};

} // namespace flashwright::test
