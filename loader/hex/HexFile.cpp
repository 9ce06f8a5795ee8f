#include "loader/hex/HexFile.h"

#include "platform/text/TextFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace flashwright {
namespace {

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

std::string failureText(int error, ConversionStep step)
{
    return "ERR " + std::to_string(error) + "/" + std::to_string(static_cast<int>(step)) + " (" + std::strerror(error)
        + ")";
}

} // namespace

std::filesystem::path resolveInFolder(const std::filesystem::path& path, const std::filesystem::path& programFolder)
{
    if (path.is_absolute() || programFolder.empty())
        return path;
    return programFolder / path;
}

HexFileText readHexFile(const std::filesystem::path& path, const std::filesystem::path& programFolder)
{
    HexFileText out;
    vantrel::text::TextFileResult file
        = vantrel::text::readTextFile(resolveInFolder(path, programFolder), kMaxHexFileSize);
    if (!file.ok()) {
        out.code = kHexUnreadable;
        out.description = std::move(file.error);
        return out;
    }
    out.text = std::move(file.text);
    return out;
}

HexCheckResult checkHexFile(const std::filesystem::path& path, const std::filesystem::path& programFolder)
{
    HexFileText file = readHexFile(path, programFolder);
    if (file.code != kHexValid)
        return HexCheckResult{file.code, 0, std::move(file.description)};
    return checkHexText(file.text);
}

ConversionResult convertHexText(std::string_view text, const std::filesystem::path& programFolder,
                                const WorkFileNames& names)
{
    ConversionResult out;
    WorkFileTexts rows;
    // The program-memory lines are made from the decoded rows as they are
    // written, a block at a time, rather than held whole beside them.
    out.check = checkAndSplitHexText(text, rows, false);
    if (out.check.code != kHexValid) {
        out.result = out.check.code;
        return out;
    }

    struct Target {
        const std::string* name;
        const std::string* text;
        ConversionStep create;
        ConversionStep write;
        File file;
    };
    Target targets[] = {
        {&names.progmem, &rows.progmem, ConversionStep::CreatingProgmem, ConversionStep::WritingProgmem, {}},
        {&names.eedata, &rows.eedata, ConversionStep::CreatingEedata, ConversionStep::WritingEedata, {}},
        {&names.userid, &rows.userid, ConversionStep::CreatingUserid, ConversionStep::WritingUserid, {}},
        {&names.config, &rows.config, ConversionStep::CreatingConfig, ConversionStep::WritingConfig, {}},
    };
    auto fail = [&](int error, ConversionStep step) {
        out.result = -1;
        out.runtimeFailure = true;
        out.message = failureText(error != 0 ? error : EIO, step);
        return std::move(out);
    };
    for (Target& t : targets) {
        errno = 0;
        t.file.reset(std::fopen(resolveInFolder(*t.name, programFolder).c_str(), "wb"));
        if (!t.file)
            return fail(errno, t.create);
    }
    // Rows go out program memory first, then user ID, configuration and
    // EEPROM, the order in which their write steps are numbered.
    auto put = [](std::FILE* f, const std::string& bytes) {
        errno = 0;
        return std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    };
    {
        constexpr std::size_t kRowsAtOnce = 1024;
        std::string block;
        block.reserve(kRowsAtOnce * 57);
        const std::span<const ProgramRow> all(rows.programRows);
        for (std::size_t at = 0; at < all.size(); at += kRowsAtOnce) {
            block.clear();
            appendProgramRows(block, all.subspan(at, std::min(kRowsAtOnce, all.size() - at)));
            if (!put(targets[0].file.get(), block))
                return fail(errno, targets[0].write);
        }
    }
    for (std::size_t i : {0U, 2U, 3U, 1U}) {
        Target& t = targets[i];
        if (!put(t.file.get(), *t.text))
            return fail(errno, t.write);
        std::FILE* f = t.file.release();
        if (std::fclose(f) != 0)
            return fail(errno, t.write);
    }
    out.result = static_cast<std::int32_t>(rows.programRows.size());
    out.programRows = std::move(rows.programRows);
    return out;
}

ConversionResult convertHexFile(const std::filesystem::path& path, const std::filesystem::path& programFolder,
                                const WorkFileNames& names)
{
    HexFileText file = readHexFile(path, programFolder);
    if (file.code != kHexValid) {
        ConversionResult out;
        out.result = file.code;
        out.check = HexCheckResult{file.code, 0, std::move(file.description)};
        return out;
    }
    return convertHexText(file.text, programFolder, names);
}

} // namespace flashwright
