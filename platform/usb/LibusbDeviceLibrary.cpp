#include "platform/usb/LibusbDeviceLibrary.h"

#include <libusb.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <limits>

namespace vantrel::platform {

namespace {

std::string idText(std::uint16_t vendor, std::uint16_t product)
{
    char text[16];
    std::snprintf(text, sizeof text, "%04x:%04x", vendor, product);
    return text;
}

std::string locationOf(libusb_device* device)
{
    std::uint8_t ports[8];
    const int n = libusb_get_port_numbers(device, ports, sizeof ports);
    std::string location = "usb:" + std::to_string(libusb_get_bus_number(device));
    for (int i = 0; i < n; ++i)
        location += (i == 0 ? "-" : ".") + std::to_string(ports[i]);
    return location;
}

std::string errorText(int code) { return libusb_strerror(code); }

// The serial number that the kernel read from the device, from sysfs, for a
// device that this user may not open. As libusb gives it: every character
// outside ASCII becomes '?', one per UTF-16 unit. Empty when there is none.
std::string sysfsSerial(const std::string& location)
{
    constexpr std::string_view kPrefix = "usb:";
    if (location.compare(0, kPrefix.size(), kPrefix) != 0)
        return {};
    std::ifstream file("/sys/bus/usb/devices/" + location.substr(kPrefix.size()) + "/serial");
    std::string text;
    if (!file || !std::getline(file, text))
        return {};
    std::string serial;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80)
            serial += c;
        else if (byte >= 0xF0)
            serial += "??"; // beyond the basic plane: a surrogate pair
        else if (byte >= 0xC0)
            serial += '?';
        // continuation bytes add nothing
    }
    return serial.size() > 255 ? serial.substr(0, 255) : serial;
}

// The most packets discarded at an opening: a device that keeps sending
// does not hold the opening up for ever.
constexpr int kMostDiscardedPackets = 64;

// How often the host asks an IN endpoint for a packet, in whole
// milliseconds: bulk endpoints at once, interrupt endpoints every bInterval
// frames (1 ms) at full and low speed, every 2^(bInterval - 1) microframes
// (125 us) from high speed on.
unsigned pollIntervalMs(const libusb_endpoint_descriptor& endpoint, bool interrupt, int speed)
{
    if (!interrupt)
        return 1;
    if (speed >= LIBUSB_SPEED_HIGH) {
        const unsigned exponent = std::clamp<unsigned>(endpoint.bInterval, 1, 16) - 1;
        return std::max(1U, ((125U << exponent) + 999U) / 1000U);
    }
    return std::max<unsigned>(1, endpoint.bInterval);
}

} // namespace

LibusbDeviceLibrary::LibusbDeviceLibrary(LibusbSettings settings) : settings_(std::move(settings)) {}

LibusbDeviceLibrary::~LibusbDeviceLibrary()
{
    for (auto& [handle, open] : handles_)
        if (open && --open->users == 0 && open->handle != nullptr) {
            libusb_release_interface(open->handle, settings_.interfaceNumber);
            libusb_close(open->handle);
            open->handle = nullptr;
        }
    handles_.clear();
    releaseFound();
    if (context_ != nullptr)
        libusb_exit(context_);
}

std::string LibusbDeviceLibrary::permissionFix()
{
    return "install the udev rule packaging/udev/70-vantrel.rules "
           "(sudo cp packaging/udev/70-vantrel.rules /etc/udev/rules.d/ && sudo udevadm control --reload-rules "
           "&& sudo udevadm trigger), then unplug the device and plug it in again";
}

bool LibusbDeviceLibrary::ensureContext()
{
    if (context_ != nullptr)
        return true;
    const int rc = libusb_init(&context_);
    if (rc != LIBUSB_SUCCESS) {
        context_ = nullptr;
        failure("USB cannot be used: libusb_init failed (" + errorText(rc) + ")");
        return false;
    }
    return true;
}

void LibusbDeviceLibrary::releaseFound()
{
    for (auto& f : found_)
        libusb_unref_device(f.device);
    found_.clear();
}

void LibusbDeviceLibrary::enumerate()
{
    releaseFound();
    if (!ensureContext())
        return;
    libusb_device** list = nullptr;
    const ssize_t count = libusb_get_device_list(context_, &list);
    if (count < 0) {
        failure("USB devices cannot be listed (" + errorText(static_cast<int>(count)) + ")");
        return;
    }
    for (ssize_t i = 0; i < count; ++i) {
        libusb_device* device = list[i];
        libusb_device_descriptor descriptor{};
        if (libusb_get_device_descriptor(device, &descriptor) != LIBUSB_SUCCESS)
            continue;
        const UsbId id{descriptor.idVendor, descriptor.idProduct};
        if (std::find(settings_.ids.begin(), settings_.ids.end(), id) == settings_.ids.end())
            continue;
        const std::string location = locationOf(device);
        std::int32_t uniqueId = 0;
        bool opened = false;
        if (descriptor.iSerialNumber != 0) {
            // The serial number needs a handle: ours when the device is open.
            libusb_device_handle* handle = nullptr;
            bool mine = false;
            for (const auto& [uid, weak] : openDevices_)
                if (auto open = weak.lock(); open && open->handle != nullptr && libusb_get_device(open->handle) == device)
                    handle = open->handle;
            if (handle == nullptr) {
                const int rc = libusb_open(device, &handle);
                if (rc == LIBUSB_SUCCESS) {
                    mine = true;
                } else {
                    handle = nullptr;
                    if (rc == LIBUSB_ERROR_ACCESS)
                        failure("no permission to open the USB device " + idText(id.vendor, id.product) + " at " +
                                location + ": " + permissionFix());
                    else
                        failure("the USB device " + idText(id.vendor, id.product) + " at " + location +
                                " cannot be opened (" + errorText(rc) + ")");
                }
            }
            if (handle != nullptr) {
                opened = true;
                unsigned char serial[256] = {};
                const int n = libusb_get_string_descriptor_ascii(handle, descriptor.iSerialNumber, serial, sizeof serial);
                if (n > 0)
                    uniqueId = uniqueIdFromSerial(std::string_view(reinterpret_cast<const char*>(serial),
                                                                   static_cast<std::size_t>(n)));
                if (mine)
                    libusb_close(handle);
            }
        }
        if (uniqueId == 0 && descriptor.iSerialNumber != 0 && !opened) {
            // A device that this user may not open keeps the ID it has for
            // a user who may.
            if (const std::string serial = sysfsSerial(location); !serial.empty())
                uniqueId = uniqueIdFromSerial(serial);
        }
        if (uniqueId == 0)
            uniqueId = uniqueIdFromLocation(location);
        found_.push_back(Found{libusb_ref_device(device), uniqueId, location});
    }
    libusb_free_device_list(list, 1);
}

int LibusbDeviceLibrary::deviceCount()
{
    lastError_.clear();
    enumerate();
    listed_.clear();
    for (const auto& f : found_)
        listed_.push_back(f.uniqueId);
    return static_cast<int>(listed_.size());
}

std::int32_t LibusbDeviceLibrary::deviceUniqueId(int index)
{
    // The listing stays as deviceCount made it, whatever opens find in
    // between: a scan's indexes keep naming the devices it counted.
    if (listed_.empty())
        (void)deviceCount();
    if (index < 0 || static_cast<std::size_t>(index) >= listed_.size())
        return 0;
    return listed_[static_cast<std::size_t>(index)];
}

const LibusbDeviceLibrary::Found* LibusbDeviceLibrary::find(std::int32_t uniqueId) const
{
    const auto it = std::find_if(found_.begin(), found_.end(), [&](const Found& f) { return f.uniqueId == uniqueId; });
    return it == found_.end() ? nullptr : &*it;
}

bool LibusbDeviceLibrary::stillListed(libusb_device* device)
{
    // libusb drops a device that was unplugged from its list; the device we
    // hold a reference to stays a different object from any device plugged
    // in since, so comparing addresses is enough.
    libusb_device** list = nullptr;
    const ssize_t count = libusb_get_device_list(context_, &list);
    if (count < 0)
        return false;
    const bool listed = std::find(list, list + count, device) != list + count;
    libusb_free_device_list(list, 1);
    return listed;
}

std::shared_ptr<LibusbDeviceLibrary::Open> LibusbDeviceLibrary::openAttached(std::int32_t uniqueId)
{
    // What the last enumeration found may be gone: only a device that libusb
    // still lists is opened, else the devices are enumerated afresh. An open
    // that fails for another reason than permission is tried once more on a
    // fresh enumeration: the device may have been plugged in again just now.
    const Found* found = find(uniqueId);
    bool fresh = false;
    if (found == nullptr || !stillListed(found->device)) {
        enumerate();
        fresh = true;
        found = find(uniqueId);
    }
    std::shared_ptr<Open> open = found != nullptr ? openShared(*found) : nullptr;
    if (!open && !fresh && openFailure_ != OpenFailure::NoPermission) {
        lastError_.clear();
        enumerate();
        found = find(uniqueId);
        if (found != nullptr)
            open = openShared(*found);
    }
    if (found == nullptr)
        openFailed("no attached device has the unique ID " + std::to_string(uniqueId) +
                       (lastError_.empty() ? "" : " (" + lastError_ + ")"),
                   OpenFailure::Other);
    return open;
}

std::shared_ptr<LibusbDeviceLibrary::Open> LibusbDeviceLibrary::openShared(const Found& found)
{
    libusb_device_descriptor descriptor{};
    libusb_get_device_descriptor(found.device, &descriptor);
    const std::string name = "the USB device " + idText(descriptor.idVendor, descriptor.idProduct) + " at " + found.location;

    auto open = std::make_shared<Open>();
    open->uniqueId = found.uniqueId;
    int rc = libusb_open(found.device, &open->handle);
    if (rc != LIBUSB_SUCCESS) {
        open->handle = nullptr;
        if (rc == LIBUSB_ERROR_ACCESS)
            openFailed("no permission to open " + name + ": " + permissionFix(), OpenFailure::NoPermission);
        else
            openFailed(name + " cannot be opened (" + errorText(rc) + ")", OpenFailure::Other);
        return nullptr;
    }
    libusb_set_auto_detach_kernel_driver(open->handle, 1);
    rc = libusb_claim_interface(open->handle, settings_.interfaceNumber);
    if (rc != LIBUSB_SUCCESS) {
        openFailed(name + ": interface " + std::to_string(settings_.interfaceNumber) + " cannot be claimed (" +
                       errorText(rc) + (rc == LIBUSB_ERROR_BUSY ? "; another program uses the device" : "") + ")",
                   OpenFailure::Other);
        libusb_close(open->handle);
        return nullptr;
    }

    // The endpoints: from the settings, else the interface's first OUT and
    // IN endpoints; their transfer type from the descriptor.
    libusb_config_descriptor* config = nullptr;
    bool haveOut = false, haveIn = false;
    if (libusb_get_active_config_descriptor(found.device, &config) == LIBUSB_SUCCESS) {
        for (int i = 0; i < config->bNumInterfaces; ++i) {
            const libusb_interface& itf = config->interface[i];
            for (int a = 0; a < itf.num_altsetting; ++a) {
                const libusb_interface_descriptor& alt = itf.altsetting[a];
                if (alt.bInterfaceNumber != settings_.interfaceNumber || alt.bAlternateSetting != 0)
                    continue;
                for (int e = 0; e < alt.bNumEndpoints; ++e) {
                    const libusb_endpoint_descriptor& ep = alt.endpoint[e];
                    const bool in = (ep.bEndpointAddress & LIBUSB_ENDPOINT_IN) != 0;
                    const bool interrupt = (ep.bmAttributes & 0x03U) == LIBUSB_TRANSFER_TYPE_INTERRUPT;
                    const auto& wanted = in ? settings_.inEndpoint : settings_.outEndpoint;
                    bool& have = in ? haveIn : haveOut;
                    if (have || (wanted && *wanted != ep.bEndpointAddress))
                        continue;
                    have = true;
                    if (in) {
                        open->inEndpoint = ep.bEndpointAddress;
                        open->inInterrupt = interrupt;
                        open->inPacketSize = std::max<std::size_t>(ep.wMaxPacketSize & 0x7FFU, 1);
                        open->inPollMs = pollIntervalMs(ep, interrupt, libusb_get_device_speed(found.device));
                    } else {
                        open->outEndpoint = ep.bEndpointAddress;
                        open->outInterrupt = interrupt;
                    }
                }
            }
        }
        libusb_free_config_descriptor(config);
    }
    if (!haveOut || !haveIn) {
        openFailed(name + ": interface " + std::to_string(settings_.interfaceNumber) + " has no " +
                       (haveOut ? "IN" : "OUT") + " endpoint" + " matching the settings",
                   OpenFailure::Other);
        libusb_release_interface(open->handle, settings_.interfaceNumber);
        libusb_close(open->handle);
        return nullptr;
    }
    discardWaitingInput(*open);
    return open;
}

void LibusbDeviceLibrary::discardWaitingInput(Open& open)
{
    // A reply that came after its read had given up stays at the device's
    // IN endpoint, and the next read would take it for the reply to the
    // next request. Nothing of this opening has been sent yet, so whatever
    // waits there now answers nobody.
    std::vector<unsigned char> data(open.inPacketSize);
    const unsigned wait = open.inPollMs + 2;
    for (int i = 0; i < kMostDiscardedPackets; ++i) {
        int transferred = 0;
        const int rc = open.inInterrupt ? libusb_interrupt_transfer(open.handle, open.inEndpoint, data.data(),
                                                                    static_cast<int>(data.size()), &transferred, wait)
                                        : libusb_bulk_transfer(open.handle, open.inEndpoint, data.data(),
                                                               static_cast<int>(data.size()), &transferred, wait);
        if (rc == LIBUSB_ERROR_NO_DEVICE)
            open.gone = true;
        if (rc != LIBUSB_SUCCESS && rc != LIBUSB_ERROR_OVERFLOW)
            return; // nothing more waits (time-out), or the endpoint cannot be read
    }
}

UsbHandle LibusbDeviceLibrary::openDevice(std::int32_t uniqueId)
{
    lastError_.clear();
    openFailure_ = OpenFailure::None;
    std::shared_ptr<Open> open;
    if (auto it = openDevices_.find(uniqueId); it != openDevices_.end())
        open = it->second.lock();
    if (open && open->gone)
        open.reset(); // the device went away under this opening: it is not used again
    if (!open) {
        open = openAttached(uniqueId);
        if (!open) {
            if (openFailure_ == OpenFailure::None)
                openFailure_ = OpenFailure::Other;
            return kInvalidHandle;
        }
        openDevices_[uniqueId] = open;
    }
    ++open->users;
    const UsbHandle handle = nextHandle_;
    nextHandle_ = nextHandle_ == std::numeric_limits<UsbHandle>::max() ? 1 : nextHandle_ + 1;
    handles_[handle] = std::move(open);
    return handle;
}

std::shared_ptr<LibusbDeviceLibrary::Open> LibusbDeviceLibrary::usable(UsbHandle handle)
{
    const auto it = handles_.find(handle);
    if (it == handles_.end() || !it->second || it->second->gone || it->second->handle == nullptr)
        return nullptr;
    return it->second;
}

bool LibusbDeviceLibrary::write(UsbHandle handle, std::span<const std::uint8_t> bytes)
{
    lastError_.clear();
    const auto open = usable(handle);
    if (!open || bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()))
        return false;
    std::vector<unsigned char> data(bytes.begin(), bytes.end());
    int transferred = 0;
    const auto timeout = static_cast<unsigned>(std::max<long long>(1, settings_.writeTimeout.count()));
    const int rc = open->outInterrupt
                       ? libusb_interrupt_transfer(open->handle, open->outEndpoint, data.data(),
                                                   static_cast<int>(data.size()), &transferred, timeout)
                       : libusb_bulk_transfer(open->handle, open->outEndpoint, data.data(),
                                              static_cast<int>(data.size()), &transferred, timeout);
    if (rc == LIBUSB_ERROR_NO_DEVICE)
        open->gone = true;
    if (rc != LIBUSB_SUCCESS) {
        failure("write to device " + std::to_string(open->uniqueId) + " failed (" + errorText(rc) + ")");
        return false;
    }
    return transferred == static_cast<int>(data.size());
}

std::size_t LibusbDeviceLibrary::read(UsbHandle handle, std::span<std::uint8_t> buffer,
                                      std::chrono::milliseconds timeout)
{
    lastError_.clear();
    const auto open = usable(handle);
    if (!open || buffer.empty())
        return 0;
    // Read whole packets: a packet longer than the buffer would overflow it.
    const std::size_t packets = (buffer.size() + open->inPacketSize - 1) / open->inPacketSize;
    std::vector<unsigned char> data(packets * open->inPacketSize);
    int transferred = 0;
    // A time-out of 0 would wait for ever in libusb; a minute is the most.
    const auto wait = static_cast<unsigned>(std::clamp<long long>(timeout.count(), 1, 60000));
    const int rc = open->inInterrupt ? libusb_interrupt_transfer(open->handle, open->inEndpoint, data.data(),
                                                                 static_cast<int>(data.size()), &transferred, wait)
                                     : libusb_bulk_transfer(open->handle, open->inEndpoint, data.data(),
                                                            static_cast<int>(data.size()), &transferred, wait);
    if (rc == LIBUSB_ERROR_NO_DEVICE)
        open->gone = true;
    if (rc != LIBUSB_SUCCESS && rc != LIBUSB_ERROR_TIMEOUT && rc != LIBUSB_ERROR_OVERFLOW)
        failure("read from device " + std::to_string(open->uniqueId) + " failed (" + errorText(rc) + ")");
    const std::size_t n = std::min(buffer.size(), static_cast<std::size_t>(std::max(transferred, 0)));
    std::copy_n(data.begin(), n, buffer.begin());
    return n;
}

void LibusbDeviceLibrary::cancel(UsbHandle)
{
    // Transfers are synchronous and end before the call returns: there is
    // never a read in progress to abandon.
}

void LibusbDeviceLibrary::close(UsbHandle handle)
{
    const auto it = handles_.find(handle);
    if (it == handles_.end())
        return;
    const auto open = it->second;
    handles_.erase(it);
    if (open && --open->users == 0) {
        if (open->handle != nullptr) {
            libusb_release_interface(open->handle, settings_.interfaceNumber);
            libusb_close(open->handle);
            open->handle = nullptr;
        }
        // A newer opening of the same device (this one's device went away)
        // keeps its entry.
        if (const auto entry = openDevices_.find(open->uniqueId);
            entry != openDevices_.end() && (entry->second.expired() || entry->second.lock() == open))
            openDevices_.erase(entry);
    }
}

} // namespace vantrel::platform
