#include "loader/run/ProgrammingRun.h"

#include "loader/bootops/PartLayout.h"
#include "loader/hex/HexFile.h"
#include "loader/run/ConfigBytes.h"
#include "loader/run/LoaderVersion.h"
#include "platform/bootlink/BootloadCommand.h"
#include "platform/text/TextHelpers.h"

#include <QStringList>

#include <algorithm>
#include <string_view>
#include <utility>

namespace flashwright {

using vantrel::services::MessageButtons;
using vantrel::services::MessageIcon;
namespace bootlink = vantrel::platform;

const QString ProgrammingRun::kStatusLoading = QStringLiteral("Chargement du fichier en cours ...");
const QString ProgrammingRun::kStatusStarting = QStringLiteral("Starting boot loader ...");
const QString ProgrammingRun::kStatusWaiting = QStringLiteral("Waiting on connection ...");
const QString ProgrammingRun::kStatusConfig = QStringLiteral("Programming CONFIG bits ...");
const QString ProgrammingRun::kStatusErasing = QStringLiteral("Erasing FLASH ...");
const QString ProgrammingRun::kStatusProgramming = QStringLiteral("Programming ...");
const QString ProgrammingRun::kStatusLeaving = QStringLiteral("Leaving boot loader");
const QString ProgrammingRun::kStatusFlashEmpty = QStringLiteral("FLASH empty or corrupt");

namespace {

using namespace std::chrono_literals;

constexpr std::int32_t kCommandTimeoutMs = 250; // the connection of the bootload command
constexpr std::chrono::milliseconds kBootLoopPause{800};
constexpr std::int32_t kEntryAddress = 0x000201; // second byte of the application's GOTO
constexpr int kGotoOpcode = 0xEF;
constexpr std::uint8_t kRunModeProgrammed = 0x00;
constexpr std::uint8_t kRunModeConfigured = 0x55;
constexpr std::uint8_t kRunModeStayInBootLoader = 0xFF;
constexpr std::size_t kReplyBufferSize = 257;
constexpr std::uint8_t kBootloadReplyLength = 8; // the length byte of the reply's read
constexpr std::size_t kRefusalAtLeast = 4;       // a reply of this many bytes refuses

QString number(long long v) { return QString::number(v); }

// A number as the platform's Str() writes it: a blank before a value that
// is not negative.
QString signedText(long long v) { return v < 0 ? QString::number(v) : QStringLiteral(" ") + QString::number(v); }

QString hexText(std::uint32_t v) { return QString::fromStdString(hexPad(v, 1)); }

// Whether name is one of the whole part names listed in targets (names are
// separated by blanks, tabs, commas, semicolons, slashes or bars).
bool namesPart(std::string_view targets, std::string_view name)
{
    constexpr std::string_view separators = " \t,;/|";
    std::size_t at = 0;
    while (at < targets.size()) {
        const std::size_t start = targets.find_first_not_of(separators, at);
        if (start == std::string_view::npos)
            break;
        std::size_t end = targets.find_first_of(separators, start);
        if (end == std::string_view::npos)
            end = targets.size();
        if (targets.substr(start, end - start) == name)
            return true;
        at = end;
    }
    return false;
}

} // namespace

ProgrammingRun::ProgrammingRun(LoaderSettings settings, const ParameterFile& parameterFile, LoaderFolders folders,
                               RunServices services)
    : s_(std::move(settings)), ini_(parameterFile), folders_(std::move(folders)), io_(std::move(services)),
      ops_(io_.link, io_.clock, io_.view, folders_.workFolder)
{
    ops_.setMode({s_.usbId, s_.oldMode, s_.tryBoth});
}

void ProgrammingRun::status(const QString& text)
{
    io_.view.setStatus(text);
    io_.clock.processEvents();
}

bool ProgrammingRun::fail(const QString& text, MessageIcon icon)
{
    io_.prompter.message(text, QString(), MessageButtons::Ok, icon);
    return false;
}

QString ProgrammingRun::withDiagnostic(const QString& text) const
{
    const std::string why = io_.usbDiagnostic ? io_.usbDiagnostic() : std::string();
    return why.empty() ? text : text + QStringLiteral("\r\n") + QString::fromStdString(why);
}

void ProgrammingRun::closeAll()
{
    if (rawHandle_ > 0)
        io_.link.closePIC(rawHandle_);
    rawHandle_ = 0;
    ops_.closeConnection();
}

std::array<std::uint8_t, 51> ProgrammingRun::bootloadCommand() const
{
    static_assert(bootlink::kBootloadBufferSize == 51);
    std::array<std::uint8_t, 51> c{};
    c[0] = static_cast<std::uint8_t>(s_.commandValue);
    std::copy(bootlink::kBootloadGuard.begin(), bootlink::kBootloadGuard.end(), c.begin() + 1);
    c[4] = s_.firmwareHigh;
    c[5] = s_.firmwareLow;
    c[6] = s_.productCode;
    c[7] = kLoaderVersionCode;
    return c;
}

RunOutcome ProgrammingRun::run()
{
    running_ = true;
    struct Finally {
        ProgrammingRun& run;
        ~Finally()
        {
            run.closeAll();
            run.running_ = false;
        }
    } finally{*this};

    if (s_.spyMode)
        return listen();
    if (!s_.noProgram && !loadHexFile())
        return shownHexPath_.isEmpty() ? RunOutcome::Cancelled : RunOutcome::Failed;
    if (s_.bootLoop)
        return bootLoop();
    if (!sendBootloadCommand())
        return RunOutcome::Failed;
    status(kStatusWaiting);
    if (!identifyDevice())
        return RunOutcome::Failed;
    if (!s_.noProgram && !checkImageFits())
        return RunOutcome::Failed;
    readConfigBits();
    if (!s_.identifyOnly && !writeConfigBytes())
        return RunOutcome::Failed;
    if (!s_.noProgram && !eraseAndProgram())
        return RunOutcome::Failed;
    return finish();
}

RunOutcome ProgrammingRun::listen()
{
    rawHandle_ = io_.link.openPIC(s_.usbId, 0, kCommandTimeoutMs);
    std::array<std::uint8_t, kReplyBufferSize> reply{};
    while (!closeRequested_) {
        io_.clock.processEvents();
        std::uint8_t length = 0;
        // What the device sends is read and dropped; a failed read (no
        // connection) waits as long as a read would, not to spin.
        if (io_.link.readRawData(rawHandle_, reply, length) < 0)
            io_.clock.wait(std::chrono::milliseconds(kCommandTimeoutMs));
    }
    return RunOutcome::Stopped;
}

RunOutcome ProgrammingRun::bootLoop()
{
    const auto command = bootloadCommand();
    for (;;) {
        if (closeRequested_)
            return RunOutcome::Stopped;
        rawHandle_ = io_.link.openPIC(s_.usbId, 0, kCommandTimeoutMs);
        if (rawHandle_ < 1) {
            rawHandle_ = 0;
            fail(withDiagnostic(QStringLiteral("Cannot connect. Please check the USB cable")), MessageIcon::Critical);
            return RunOutcome::Failed;
        }
        (void)io_.link.sendRawData(rawHandle_, command, s_.commandLength);
        io_.link.closePIC(std::exchange(rawHandle_, 0));
        io_.clock.wait(kBootLoopPause);
    }
}

bool ProgrammingRun::loadHexFile()
{
    status(kStatusLoading);
    std::string path = s_.hexFilePath;
    if (path.empty()) {
        const QString chosen
            = io_.dialog.chooseHexFile(QStringLiteral("Open HEX File"),
                                       QStringLiteral("INHEX32 Files (*.HEX)|*.HEX|All Files (*.*)|*.*"));
        if (chosen.isEmpty())
            return false;
        path = chosen.toStdString();
        shownHexPath_ = chosen;
    } else {
        // Opened and shown as given: on this system an upper-cased path names another file.
        shownHexPath_ = QString::fromStdString(path);
    }

    const HexFileText file = readHexFile(path, folders_.programFolder);
    if (file.code != kHexValid)
        return fail(loadError(file.description), MessageIcon::Critical);
    ConversionResult converted = convertHexText(file.text, folders_.workFolder, s_.workFiles);
    if (converted.runtimeFailure) {
        io_.prompter.message(QString::fromStdString(converted.message), QString(), MessageButtons::Ok,
                             MessageIcon::Exclamation);
        return fail(loadError("the work files could not be written"), MessageIcon::Critical);
    }
    if (converted.result < 0)
        return fail(loadError(converted.check.description), MessageIcon::Critical);
    if (converted.result == 0)
        return fail(loadError("the image holds no program-memory data"), MessageIcon::Critical);
    // What can be checked without knowing the part is checked before the
    // device is asked to leave its firmware.
    if (const auto e = imageConflictError(converted.programRows))
        return fail(loadError(*e), MessageIcon::Critical);
    rowCount_ = converted.result;
    rows_ = std::move(converted.programRows);
    return true;
}

QString ProgrammingRun::loadError(const std::string& why) const
{
    QString text = QStringLiteral("Error loading file: ") + shownHexPath_;
    if (!why.empty())
        text += QStringLiteral("\r\n") + QString::fromStdString(why);
    return text;
}

bool ProgrammingRun::sendBootloadCommand()
{
    status(kStatusStarting);
    rawHandle_ = io_.link.openPIC(s_.usbId, 0, kCommandTimeoutMs);
    if (rawHandle_ < 1) {
        rawHandle_ = 0;
        return fail(withDiagnostic(QStringLiteral("Cannot connect. Please check the USB cable")), MessageIcon::None);
    }
    const auto command = bootloadCommand();
    if (io_.link.sendRawData(rawHandle_, command, s_.commandLength) < 0) {
        io_.link.closePIC(std::exchange(rawHandle_, 0));
        return fail(withDiagnostic(QStringLiteral("Cannot connect. Please check the USB cable")), MessageIcon::None);
    }
    // The reply is read until it is whole (a refusal, or the accepting echo
    // of the command value) or the connection's time-out has passed, however
    // many pieces it comes in.
    std::array<std::uint8_t, kReplyBufferSize> reply{};
    std::size_t received = 0;
    const auto deadline = io_.clock.steadyNow() + std::chrono::milliseconds(kCommandTimeoutMs);
    while (received < bootlink::kBootloadRefusalLength) {
        std::uint8_t length = static_cast<std::uint8_t>(kBootloadReplyLength - received);
        const std::int16_t n = io_.link.readRawData(rawHandle_, std::span(reply).subspan(received), length);
        if (n <= 0)
            break;
        received += static_cast<std::size_t>(n);
        const bool echoed = received == bootlink::kBootloadAcceptLength && command[0] != 0 && reply[0] == command[0];
        if (echoed || io_.clock.steadyNow() >= deadline)
            break;
    }
    io_.link.closePIC(std::exchange(rawHandle_, 0));

    if (received >= kRefusalAtLeast) {
        const QStringList lines{
            QStringLiteral("Device refused to enter bootload: you are trying to"),
            QStringLiteral("install an older, incompatible firmware version, OR"),
            QStringLiteral("you are using an incompatible version of this program."),
            QStringLiteral("Current version is %1.%2")
                .arg(reply[1])
                .arg(reply[4] * 10 + reply[3], 2, 10, QLatin1Char('0')),
            QStringLiteral("Product code %1").arg(reply[2]),
            QStringLiteral("Required programming software V%1.%2").arg(reply[5]).arg(reply[6]),
        };
        return fail(lines.join(QStringLiteral("\r\n")), MessageIcon::Critical);
    }
    // The firmware restarts into its boot loader (no answer at all: the
    // device may be in its boot loader already): wait until the clock's
    // seconds have moved on by two (1 to 2 seconds).
    firmwareAnswered_ = received > 0;
    const int msec = io_.clock.now().time().msec();
    io_.clock.wait(std::chrono::milliseconds(2000 - msec));
    return true;
}

bool ProgrammingRun::identifyDevice()
{
    if (ops_.bootHandle() <= 0 && ops_.openBootConnection() < 1) {
        ops_.closeConnection();
        return refuse(withDiagnostic(QStringLiteral("USB connection impossible")), MessageIcon::Critical);
    }
    const std::int32_t id = ops_.readDeviceId();
    if (id == -1)
        return refuse(QStringLiteral("Communication error"), MessageIcon::Critical);
    deviceCode_ = static_cast<std::uint32_t>(id) / 32;
    deviceIdText_ = std::to_string(deviceCode_);
    deviceRev_ = std::to_string(id % 32);
    partName_ = ini_.getIniValue("DEVICELIST", deviceIdText_);
    if (partName_.empty())
        partName_ = "UNKNOWN";
    if (s_.identifyOnly)
        return true;
    if (partName_ == "UNKNOWN")
        return refuse(QStringLiteral("Device code ") + hexText(deviceCode_) + QStringLiteral(" Rev ")
                          + QString::fromStdString(deviceRev_) + QStringLiteral(" not defined"),
                      MessageIcon::Exclamation);
    if (!namesPart(s_.targetParts, partName_))
        return refuse(QString::fromStdString(s_.targetParts + ":" + partName_)
                          + QStringLiteral(" not defined for this hardware"),
                      MessageIcon::None);
    return readPartLayout();
}

bool ProgrammingRun::readPartLayout()
{
    using Base = ParameterFile::Base;
    PartLayout layout;
    struct Key {
        const char* name;
        Base base;
        std::int64_t lo, hi;
        std::function<void(std::int64_t)> store;
    };
    const Key keys[] = {
        {"pmrangelow", Base::Hexadecimal, 0, 0x7FFFFFFF,
         [&](std::int64_t v) { layout.pmRangeLow = static_cast<std::int32_t>(v); }},
        {"pmrangehigh", Base::Hexadecimal, 0, 0x7FFFFFFF,
         [&](std::int64_t v) { layout.pmRangeHigh = static_cast<std::int32_t>(v); }},
        {"bytesperaddr", Base::Decimal, 1, 255,
         [&](std::int64_t v) { layout.bytesPerAddr = static_cast<std::uint8_t>(v); }},
        {"writeblock", Base::Decimal, 0, 255,
         [&](std::int64_t v) { layout.writeBlock = static_cast<std::uint8_t>(v); }},
        {"eraseblock", Base::Decimal, 1, 255,
         [&](std::int64_t v) { layout.eraseBlock = static_cast<std::uint8_t>(v); }},
    };
    for (const Key& k : keys) {
        const auto v = ini_.number(partName_, k.name, k.base, k.lo, k.hi);
        if (const auto* e = std::get_if<std::string>(&v))
            return refuse(QString::fromStdString(*e), MessageIcon::Critical);
        k.store(std::get<std::int64_t>(v));
    }
    ops_.setPartLayout(layout);
    return true;
}

bool ProgrammingRun::checkImageFits()
{
    const PartLayout& layout = ops_.partLayout();
    if (const auto e = partLayoutError(layout))
        return refuse(QString::fromStdString(ini_.path().string() + ", section [" + partName_ + "]: " + *e),
                      MessageIcon::Critical);
    layoutSound_ = true;
    if (const auto e = imageRangeError(layout, rows_))
        return refuse(loadError(*e), MessageIcon::Critical);
    return true;
}

void ProgrammingRun::readConfigBits()
{
    auto h = [&](std::int32_t address) {
        const std::int16_t v = ops_.readConfigByte(address);
        return hexText(static_cast<std::uint16_t>(v));
    };
    configBitsText_ = QStringLiteral("CONFIG bits: \r\n   0x300002 - ") + h(0x300002)
        + QStringLiteral("\r\n   0x300003 - ") + h(0x300003) + QStringLiteral("\r\n   0x300006 - ") + h(0x300006);
}

bool ProgrammingRun::writeConfigBytes()
{
    status(kStatusConfig);
    const auto bytes = configBytesFor(s_.deviceName, partName_);
    const bool tellsWhich = reportsFailedWrite(s_.deviceName);
    bool failed = false;
    std::int16_t code = 0;
    int which = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (tellsWhich && failed)
            break; // the second byte only follows a first that was written
        const std::int16_t r = ops_.writeConfigByte(bytes[i].address, bytes[i].value);
        if (r < 0) {
            failed = true;
            if (tellsWhich) {
                code = r;
                which = static_cast<int>(i) + 1;
            }
        }
    }
    if (!failed)
        return true;
    return refuse(QStringLiteral("Error programming CONFIG bits, code ") + signedText(code) + QStringLiteral("/")
                      + signedText(which),
                  MessageIcon::Critical);
}

bool ProgrammingRun::eraseAndProgram()
{
    const PartLayout& layout = ops_.partLayout();
    io_.view.showProgressBar();
    status(kStatusErasing);
    eraseStarted_ = true;
    if (ops_.eraseFlash(layout.pmRangeLow, layout.pmRangeHigh) != 1)
        return fail(QStringLiteral("Erreur effacement"), MessageIcon::Critical);
    status(kStatusProgramming);
    if (ops_.writeProgramMemory(layout.writeBlock, layout.bytesPerAddr, BOOT_CMD_WRITE, s_.workFiles.progmem, rowCount_,
                                rows_)
        != 1)
        return fail(QStringLiteral("Write error!"), MessageIcon::Critical);
    return verifyProgram();
}

bool ProgrammingRun::verifyProgram()
{
    const VerifyOutcome v = ops_.verifyProgramMemory(ops_.partLayout().bytesPerAddr, rows_);
    if (v.code == 1)
        return true;
    // Not what the image says: no run marker, and the run-mode byte keeps
    // the device in its boot loader.
    (void)ops_.writeRunModeByte(kRunModeStayInBootLoader);
    const QString why = v.code == kVerifyMismatch
        ? QStringLiteral("Verify error at %1: the device holds 0x%2 where the image has 0x%3")
              .arg(QString::fromStdString(vantrel::text::hexAddress(v.address)),
                   QString::fromStdString(hexPad(v.found, 2)), QString::fromStdString(hexPad(v.expected, 2)))
        : QStringLiteral("Verify error: the rows from %1 could not be read back (%2)")
              .arg(QString::fromStdString(vantrel::text::hexAddress(v.address)),
                   QString::fromStdString(bootlink::bootLinkErrorText(v.code)));
    return fail(why + QStringLiteral("\r\nThe device stays in its boot loader."), MessageIcon::Critical);
}

bool ProgrammingRun::refuse(const QString& text, MessageIcon icon) { return fail(text + restoreOldFirmware(), icon); }

QString ProgrammingRun::restoreOldFirmware()
{
    const QString stays = QStringLiteral("\r\nThe device stays in its boot loader: ");
    if (eraseStarted_)
        return {};
    if (!firmwareAnswered_)
        return stays + QStringLiteral("it was in it before this run.");
    // Nothing was erased, so the old firmware is whole, as long as the
    // flash shows it: its entry's GOTO and, on a device of the new kind,
    // its run marker.
    if (ops_.bootHandle() <= 0 && ops_.openBootConnection() < 1) {
        ops_.closeConnection();
        return stays + QStringLiteral("it cannot be reached.");
    }
    const std::int16_t entry = ops_.readConfigByte(kEntryAddress);
    if (entry < 0)
        return stays + QStringLiteral("its flash cannot be read (")
            + QString::fromStdString(bootlink::bootLinkErrorText(entry)) + QStringLiteral(").");
    bool whole = entry == kGotoOpcode;
    if (whole && !s_.oldMode && layoutSound_) {
        const std::int16_t marker = ops_.readRunMarker(ops_.partLayout().bytesPerAddr);
        whole = marker == 1;
    }
    if (!whole)
        return stays + QStringLiteral("its flash holds no complete application.");
    const std::int16_t written = ops_.writeRunModeByte(kRunModeConfigured);
    if (written < 0)
        return stays + QStringLiteral("its run-mode byte could not be written back (code ") + number(written)
            + QStringLiteral(").");
    return QStringLiteral("\r\nNothing was erased: the device starts its old firmware again after a power cycle.");
}

RunOutcome ProgrammingRun::finish()
{
    const PartLayout& layout = ops_.partLayout();
    const std::int16_t entry = ops_.readConfigByte(kEntryAddress);
    if (entry < 0) {
        // Whether the flash holds an application is unknown: the run-mode
        // byte keeps the 0xFF that the firmware wrote, so the device stays
        // in its boot loader and a new run can finish the job.
        fail(QStringLiteral("Communication error"), MessageIcon::Critical);
        return RunOutcome::Failed;
    }
    std::uint8_t runMode = kRunModeStayInBootLoader;
    const bool programmed = entry == kGotoOpcode;
    if (programmed) {
        status(kStatusLeaving);
        if (!s_.noProgram && !s_.oldMode) {
            const std::int16_t r = ops_.writeRunMarker(layout.writeBlock, layout.bytesPerAddr, BOOT_CMD_WRITE);
            if (r < 0) {
                fail(QStringLiteral("Error writing the run marker, code ") + number(r), MessageIcon::Critical);
                return RunOutcome::Failed;
            }
        }
        runMode = s_.noProgram ? kRunModeConfigured : kRunModeProgrammed;
    } else {
        status(kStatusFlashEmpty);
    }
    const std::int16_t written = ops_.writeRunModeByte(runMode);
    if (written < 0) {
        fail(QStringLiteral("Error writing the run-mode byte, code ") + number(written), MessageIcon::Critical);
        return RunOutcome::Failed;
    }
    if (s_.identifyOnly) {
        io_.prompter.message(QStringLiteral("Device = ") + QString::fromStdString(partName_)
                                 + QStringLiteral(" (Code = ") + hexText(deviceCode_) + QStringLiteral(") REV ")
                                 + QString::fromStdString(deviceRev_) + QStringLiteral("\r") + configBitsText_,
                             QString(), MessageButtons::Ok, MessageIcon::None);
    }
    closeAll();
    if (s_.identifyOnly)
        return RunOutcome::Completed;
    if (!programmed) {
        // The device has no application to start: it stays in its boot loader.
        fail(kStatusFlashEmpty, MessageIcon::Critical);
        return RunOutcome::Failed;
    }
    io_.prompter.message(QStringLiteral("Programming complete."), QString(), MessageButtons::Ok,
                         MessageIcon::Information);
    return RunOutcome::Completed;
}

} // namespace flashwright
