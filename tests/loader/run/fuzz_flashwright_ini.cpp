// libFuzzer target: the profile-file reader and the loader's number
// readers on any text, and the load step on any option text against the
// test parameter file.

#include "loader/run/LoadStep.h"
#include "platform/profile/ProfileFile.h"
#include "platform/text/TextNumbers.h"

#include <cstdlib>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace {

struct SilentPrompter final : vantrel::services::Prompter {
    vantrel::services::MessageResult message(const QString&, const QString&, vantrel::services::MessageButtons,
                                             vantrel::services::MessageIcon) override
    {
        return vantrel::services::MessageResult::Ok;
    }
};

// A program folder holding a parameter file with every kind of section,
// removed when the fuzzer ends.
struct Folder {
    Folder() : path(std::filesystem::temp_directory_path() / ("fuzz-flashwright-" + std::to_string(::getpid())))
    {
        std::filesystem::create_directories(path);
        std::ofstream(path / "Flashwright.INI") << "[VANTREL]\nTARGET=PIC18F4550\nCMDLEN=9\nCMDVAL=23\n"
                                                   "[PELLAM]\nTARGET=PIC18F452\n[PELLAMPILE]\nCMDLEN=x\nCMDVAL=300\n"
                                                   "[FENNIC]\nTARGET=PIC18F252\nCMDLEN=8\nCMDVAL=23\n"
                                                   "[WORKFILES]\nprogmem=p\needata=e\nuserid=u\nconfig=c\n";
    }
    ~Folder()
    {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::filesystem::path path;
};

const std::filesystem::path& folder()
{
    static const Folder f;
    return f.path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    const auto profile = vantrel::platform::ProfileFile::parse(text);
    (void)profile.find("WORKFILES", "progmem");
    (void)profile.hasSection(text.substr(0, 8));
    (void)vantrel::text::numericValue(text);
    (void)vantrel::text::hexadecimalValue(text);

    SilentPrompter prompter;
    const auto settings = flashwright::loadStep(text, flashwright::ParameterFile(folder()), prompter);
    if (settings && settings->commandLength > flashwright::kMaxCommandLength)
        std::abort(); // the bootload command buffer would overflow
    std::string rest(text);
    while (!rest.empty())
        (void)flashwright::getToken(rest, ";");
    return 0;
}
