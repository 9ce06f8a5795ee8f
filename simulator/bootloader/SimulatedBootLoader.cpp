#include "simulator/bootloader/SimulatedBootLoader.h"

#include "platform/bootlink/BootloadCommand.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace vantrel::sim {

bool runsFirmware(std::uint8_t runModeByte, bool oldKind, const BootLoaderCore& memory)
{
    if (runModeByte != 0x00 && runModeByte != 0x55)
        return false;
    if (!memory.applicationPresent())
        return false;
    return oldKind || memory.runMarkerPresent();
}

SimulatedBootLoader* SimulatedBootLoader::of(Device& device)
{
    return dynamic_cast<SimulatedBootLoader*>(&device.bootLoader());
}

BootLoaderCore& SimulatedBootLoader::core(Device& device)
{
    init(device);
    return *core_;
}

void SimulatedBootLoader::init(Device& device)
{
    if (core_)
        return;
    const BootLoaderSetup& setup = device.bootLoadSetup();
    Device* d = &device;
    const std::string who = "device " + std::to_string(device.uniqueId()) + ": ";
    BootLoaderCore::Environment env;
    env.writeEeprom = [d](std::size_t address, std::span<const std::uint8_t> bytes) { d->writeEeprom(address, bytes); };
    env.eepromSize = device.eeprom().size();
    env.save = [d](std::string_view file, std::span<const std::uint8_t> bytes) { d->saveFile(file, bytes); };
    env.log = [d, who](const std::string& line) { d->warn(who + "boot loader: " + line); };
    const Pic18Part& chip = setup.chip();
    core_ = std::make_unique<BootLoaderCore>(chip, std::move(env), setup.revision, setup.deviceIdWord());

    auto flash = device.loadFile(kFlashFile);
    auto config = device.loadFile(kConfigFile);
    if (!flash) {
        core_->loadFactoryImage(); // a device as it leaves production
    } else {
        if (!core_->loadFlash(std::move(*flash)))
            device.warn(who + std::string(kFlashFile) + " is not " + std::to_string(chip.flashSize)
                        + " bytes (the flash of a " + std::string(chip.name) + "); the flash starts erased");
        if (config && !core_->loadConfig(std::move(*config)))
            device.warn(who + std::string(kConfigFile) + " is not " + std::to_string(chip.configDefaults.size())
                        + " bytes; the configuration bytes start at their defaults");
    }
    for (const BootFault& f : setup.faults)
        core_->addFault(f);
    erasesSeen_ = core_->erases();

    if (auto text = device.loadFile(kStateFile)) {
        try {
            const auto j = nlohmann::json::parse(text->begin(), text->end());
            if (j.at("announced").is_object()) {
                const auto& v = j.at("announced");
                announced_ = FirmwareVersion{v.at("major").get<std::uint8_t>(), v.at("minor").get<std::uint8_t>(),
                                             v.at("digit").get<std::uint8_t>()};
            }
            imageReplaced_ = j.at("imageReplaced").get<bool>();
        } catch (const std::exception& e) {
            device.warn(who + std::string(kStateFile) + " ignored (" + e.what() + ")");
        }
    }
}

void SimulatedBootLoader::saveState(Device& device)
{
    nlohmann::json j = {{"announced", nullptr}, {"imageReplaced", imageReplaced_}};
    if (announced_)
        j["announced"] = {{"major", announced_->major}, {"minor", announced_->minor}, {"digit", announced_->digit}};
    const std::string text = j.dump(2) + "\n";
    device.saveFile(kStateFile, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

void SimulatedBootLoader::flush(Device& device)
{
    if (core_)
        core_->flush();
    (void)device;
}

DeviceMode SimulatedBootLoader::startMode(Device& device)
{
    init(device);
    core_->flush();
    const BootLoaderSetup& setup = device.bootLoadSetup();
    if (!runsFirmware(device.eepromByte(setup.runModeAt), setup.runModeAt != 255, *core_))
        return DeviceMode::BootLoader;
    if (imageReplaced_ && announced_) {
        // The new image runs: it is the version its bootload command announced.
        device.setFirmware(*announced_);
        announced_.reset();
        imageReplaced_ = false;
        saveState(device);
    }
    return DeviceMode::Firmware;
}

void SimulatedBootLoader::onFirmwareRawWrite(Device& device, std::span<const std::uint8_t> bytes)
{
    init(device);
    if (bytes.size() < platform::kBootloadMinimumLength || bytes[0] != platform::kBootloadCommandValue
        || !std::equal(platform::kBootloadGuard.begin(), platform::kBootloadGuard.end(), bytes.begin() + 1))
        return; // not the bootload command: ignored
    const BootLoaderSetup& setup = device.bootLoadSetup();
    const int required = ((setup.requiredLoaderMajor - 2) * 10 + setup.requiredLoaderMinor) * 10;
    if (bytes[7] < required) {
        const FirmwareVersion& fw = device.identity().firmware;
        const int minor = fw.minor >= 10 ? fw.minor : fw.digit * 10 + fw.minor;
        const std::uint8_t refusal[platform::kBootloadRefusalLength] = {0,
                                                                        fw.major,
                                                                        device.identity().productCode,
                                                                        static_cast<std::uint8_t>(minor % 10),
                                                                        static_cast<std::uint8_t>(minor / 10),
                                                                        setup.requiredLoaderMajor,
                                                                        setup.requiredLoaderMinor};
        device.reply(refusal);
        return;
    }
    announced_ = FirmwareVersion{bytes[4], bytes[5], 0};
    imageReplaced_ = false;
    erasesSeen_ = core_->erases();
    saveState(device);
    // The firmware marks "start in the boot loader" and restarts.
    const std::uint8_t bootLoaderMode = 0xFF;
    device.writeEeprom(setup.runModeAt, std::span(&bootLoaderMode, 1));
    const std::uint8_t accept[platform::kBootloadAcceptLength] = {bytes[0]};
    device.reply(accept);
    const Millis normal = device.restartTime();
    device.setRestartTime(kBootloadRestart);
    device.restart();
    device.setRestartTime(normal);
}

void SimulatedBootLoader::onWrite(Device& device, std::span<const std::uint8_t> bytes)
{
    init(device);
    const BootLoaderOutcome outcome = core_->handle(bytes);
    if (core_->erases() != erasesSeen_) {
        erasesSeen_ = core_->erases();
        if (announced_ && !imageReplaced_) {
            imageReplaced_ = true;
            saveState(device);
        }
    }
    if (outcome.disconnect) {
        device.dropOffBus();
        return;
    }
    if (outcome.reply)
        device.reply(*outcome.reply);
}

} // namespace vantrel::sim
