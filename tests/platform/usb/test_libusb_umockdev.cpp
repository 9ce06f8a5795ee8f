// The libusb backend against an emulated USB device: umockdev builds the
// device in sysfs and /dev, and answers the kernel's usbdevfs ioctls that
// libusb issues; behind the device's endpoints sits the device simulator.
// So a request goes through LibusbDeviceLibrary, libusb and the usbdevfs
// interface, and the simulator's firmware answers it.
//
// Over it, the link and the device choice: a device that this user may not
// open, and a device unplugged and plugged in again.
//
// Runs under umockdev-wrapper (see CMakeLists.txt); skipped without it.

// Before any Qt header: GLib names a field "signals", a word Qt defines.
#include <umockdev.h>

#include "core/config/MemoryListControl.h"
#include "core/devicechoice/DeviceChoice.h"
#include "core/link/MultiUsb.h"
#include "core/requests/DeviceRequests.h"
#include "core/version/Version.h"
#include "platform/usb/LibusbDeviceLibrary.h"
#include "simulator/device/Simulator.h"
#include "tests/core/devicechoice/ChoiceDoubles.h"
#include "tests/simulator/SimTestSupport.h"
#include "tests/support/PassThroughTranslator.h"
#include "tests/support/UnprivilegedChild.h"
#include "tests/support/VirtualClock.h"

#include <gtest/gtest.h>

#include <linux/ioctl.h>
#include <linux/usbdevice_fs.h>
#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <deque>
#include <filesystem>
#include <mutex>

namespace vantrel::platform {
namespace {

using namespace std::chrono_literals;
using sim::test::Bytes;
using sim::test::hexText;
using sim::test::request;

// One emulated device: its usbdevfs ioctls served from the simulator.
class EmulatedDevice {
public:
    explicit EmulatedDevice(std::string serial) : serial_(std::move(serial))
    {
        std::string error;
        simulator_ = sim::Simulator::create(time_, {sim::DeviceSetup{}}, {}, error);
        session_ = simulator_->openSession();
        handle_ = simulator_->open(session_, 1);
    }
    ~EmulatedDevice()
    {
        for (auto* list : {&done_, &waitingIn_})
            for (auto* urb : *list)
                umockdev_ioctl_data_unref(urb);
    }

    static gboolean onIoctl(UMockdevIoctlBase*, UMockdevIoctlClient* client, gpointer self)
    {
        return static_cast<EmulatedDevice*>(self)->handle(client);
    }

    int writes() const { return writes_; }
    std::vector<std::string> unknown() const { return unknown_; }

private:
    gboolean handle(UMockdevIoctlClient* client)
    {
        std::lock_guard lock(mutex_);
        const gulong request = umockdev_ioctl_client_get_request(client);
        UMockdevIoctlData* arg = umockdev_ioctl_client_get_arg(client);
        switch (request) {
        case USBDEVFS_GET_CAPABILITIES: {
            UMockdevIoctlData* caps = umockdev_ioctl_data_resolve(arg, 0, sizeof(guint32), nullptr);
            const guint32 value = USBDEVFS_CAP_BULK_CONTINUATION | USBDEVFS_CAP_NO_PACKET_SIZE_LIM |
                                  USBDEVFS_CAP_REAP_AFTER_DISCONNECT | USBDEVFS_CAP_ZERO_PACKET;
            std::memcpy(caps->data, &value, sizeof value);
            umockdev_ioctl_data_unref(caps);
            umockdev_ioctl_client_complete(client, 0, 0);
            return TRUE;
        }
        case USBDEVFS_GETDRIVER: // no kernel driver holds the interface,
        case USBDEVFS_IOCTL:     // so there is none to detach or attach
            umockdev_ioctl_client_complete(client, -1, ENODATA);
            return TRUE;
        case USBDEVFS_CLAIMINTERFACE:
        case USBDEVFS_RELEASEINTERFACE:
        case USBDEVFS_DISCONNECT_CLAIM:
        case USBDEVFS_CLEAR_HALT:
            umockdev_ioctl_client_complete(client, 0, 0);
            return TRUE;
        case USBDEVFS_SUBMITURB:
            submit(client, arg);
            return TRUE;
        case USBDEVFS_REAPURB:
        case USBDEVFS_REAPURBNDELAY:
            reap(client, arg);
            return TRUE;
        case USBDEVFS_DISCARDURB:
            discard(client, arg);
            return TRUE;
        default:
            unknown_.push_back(std::to_string(request));
            return FALSE;
        }
    }

    static usbdevfs_urb* urbOf(UMockdevIoctlData* data) { return reinterpret_cast<usbdevfs_urb*>(data->data); }

    // The test and the emulation share one address space: the URB's buffer
    // is the caller's own memory.
    static unsigned char* bufferOf(UMockdevIoctlData* data)
    {
        return static_cast<unsigned char*>(urbOf(data)->buffer);
    }

    void finish(UMockdevIoctlData* data, int status, int length)
    {
        urbOf(data)->status = status;
        urbOf(data)->actual_length = length;
        done_.push_back(data);
    }

    void submit(UMockdevIoctlClient* client, UMockdevIoctlData* arg)
    {
        UMockdevIoctlData* data = umockdev_ioctl_data_resolve(arg, 0, sizeof(usbdevfs_urb), nullptr);
        usbdevfs_urb* urb = urbOf(data);
        const int length = urb->buffer_length;
        unsigned char* buffer = bufferOf(data);
        if (urb->type == USBDEVFS_URB_TYPE_CONTROL) {
            finish(data, 0, controlTransfer(buffer, length));
        } else if ((urb->endpoint & 0x80U) == 0) {
            ++writes_;
            const bool ok = simulator_->write(session_, handle_,
                                              std::span(buffer, static_cast<std::size_t>(length)));
            finish(data, ok ? 0 : -EPIPE, ok ? length : 0);
        } else {
            waitingIn_.push_back(data);
        }
        deliverReplies();
        umockdev_ioctl_client_complete(client, 0, 0);
    }

    // GET_DESCRIPTOR of a string: the language list, then the serial number.
    int controlTransfer(unsigned char* buffer, int length)
    {
        const unsigned char type = buffer[3];
        const unsigned char index = buffer[2];
        if (buffer[0] != 0x80 || buffer[1] != 6 || type != 3)
            return 0;
        Bytes descriptor;
        if (index == 0) {
            descriptor = {4, 3, 0x09, 0x04};
        } else {
            descriptor = {static_cast<std::uint8_t>(2 + 2 * serial_.size()), 3};
            for (char c : serial_) {
                descriptor.push_back(static_cast<std::uint8_t>(c));
                descriptor.push_back(0);
            }
        }
        const int n = std::min(static_cast<int>(descriptor.size()), length - 8);
        std::memcpy(buffer + 8, descriptor.data(), static_cast<std::size_t>(n));
        return n;
    }

    void deliverReplies()
    {
        while (!waitingIn_.empty() && simulator_->replyReadyAt(session_, handle_)) {
            UMockdevIoctlData* data = waitingIn_.front();
            waitingIn_.pop_front();
            const auto length = static_cast<std::size_t>(urbOf(data)->buffer_length);
            const std::size_t n = simulator_->read(session_, handle_, std::span(bufferOf(data), length));
            finish(data, 0, static_cast<int>(n));
        }
    }

    void reap(UMockdevIoctlClient* client, UMockdevIoctlData* arg)
    {
        if (done_.empty()) {
            umockdev_ioctl_client_complete(client, -1, EAGAIN);
            return;
        }
        UMockdevIoctlData* data = done_.front();
        done_.pop_front();
        UMockdevIoctlData* pointer = umockdev_ioctl_data_resolve(arg, 0, sizeof(gpointer), nullptr);
        umockdev_ioctl_data_set_ptr(pointer, 0, data);
        umockdev_ioctl_data_unref(pointer);
        umockdev_ioctl_data_unref(data);
        umockdev_ioctl_client_complete(client, 0, 0);
    }

    void discard(UMockdevIoctlClient* client, UMockdevIoctlData* arg)
    {
        const auto address = reinterpret_cast<gulong>(*reinterpret_cast<void**>(arg->data));
        const auto it = std::find_if(waitingIn_.begin(), waitingIn_.end(),
                                     [&](UMockdevIoctlData* d) { return d->client_addr == address; });
        if (it == waitingIn_.end()) {
            umockdev_ioctl_client_complete(client, -1, EINVAL);
            return;
        }
        UMockdevIoctlData* data = *it;
        waitingIn_.erase(it);
        finish(data, -ENOENT, 0);
        umockdev_ioctl_client_complete(client, 0, 0);
    }

    std::mutex mutex_;
    std::string serial_;
    sim::VirtualTimeSource time_;
    std::unique_ptr<sim::Simulator> simulator_;
    sim::SessionId session_ = 0;
    UsbHandle handle_ = kInvalidHandle;
    std::deque<UMockdevIoctlData*> waitingIn_;
    std::deque<UMockdevIoctlData*> done_;
    int writes_ = 0;
    std::vector<std::string> unknown_;
};

class LibusbUmockdev : public ::testing::Test {
protected:
    static constexpr const char* kDevPath = "/devices/pci0000:00/usb1/1-3";
    static constexpr const char* kSysPath = "/sys/devices/pci0000:00/usb1/1-3";

    void SetUp() override
    {
        testbed = umockdev_testbed_new();
        if (!umockdev_in_mock_environment())
            GTEST_SKIP() << "not running under umockdev-wrapper";
        handler = umockdev_ioctl_base_new();
        g_signal_connect(handler, "handle-ioctl", G_CALLBACK(EmulatedDevice::onIoctl), &device);
        plugIn(2);
    }
    void TearDown() override
    {
        if (handler != nullptr)
            g_object_unref(handler);
        if (testbed != nullptr)
            g_object_unref(testbed);
    }

    static std::string node(int address)
    {
        char path[32];
        std::snprintf(path, sizeof path, "/dev/bus/usb/001/%03d", address);
        return path;
    }

    // Device 1209:2a50 at port 3 of bus 1, with this bus address; serial
    // number string 3, which sysfs shows as well; one configuration with
    // interface 0 and two interrupt endpoints, 0x01 OUT and 0x81 IN, of 64
    // bytes. As the kernel does, an "add" event tells that it came.
    void plugIn(int address)
    {
        GError* error = nullptr;
        const std::string dev = node(address);
        ASSERT_TRUE(umockdev_testbed_attach_ioctl(testbed, dev.c_str(), handler, &error));
        const std::string description = std::string("P: ") + kDevPath + "\n"
                                        "N: " + dev.substr(5) + "\n"
                                        "E: SUBSYSTEM=usb\n"
                                        "E: DEVTYPE=usb_device\n"
                                        "E: DEVNAME=" + dev + "\n"
                                        "E: BUSNUM=001\n"
                                        "E: DEVNUM=" + dev.substr(dev.size() - 3) + "\n"
                                        "A: busnum=1\\n\n"
                                        "A: devnum=" + std::to_string(address) + "\\n\n"
                                        "A: speed=12\\n\n"
                                        "A: bConfigurationValue=1\\n\n"
                                        "A: serial=240117\\n\n"
                                        "H: descriptors=12011001000000080912502a0001000003010902"
                                        "200001010080320904000002ff0000000705010340000107058103400001\n";
        ASSERT_TRUE(umockdev_testbed_add_from_string(testbed, description.c_str(), &error))
            << (error != nullptr ? error->message : "");
        umockdev_testbed_uevent(testbed, kSysPath, "add");
        address_ = address;
    }

    void unplug()
    {
        umockdev_testbed_uevent(testbed, kSysPath, "remove");
        umockdev_testbed_remove_device(testbed, kSysPath);
        GError* error = nullptr;
        ASSERT_TRUE(umockdev_testbed_detach_ioctl(testbed, node(address_).c_str(), &error));
    }

    [[nodiscard]] std::filesystem::path root() const
    {
        gchar* dir = umockdev_testbed_get_root_dir(testbed);
        std::filesystem::path path(dir);
        g_free(dir);
        return path;
    }

    EmulatedDevice device{"240117"};
    UMockdevTestbed* testbed = nullptr;
    UMockdevIoctlBase* handler = nullptr;
    int address_ = 0;
};

// Message boxes, recorded and answered Ok; usable in a child process, where
// no test assertion may run.
class RecordingPrompter final : public services::Prompter {
public:
    services::MessageResult message(const QString& text, const QString&, services::MessageButtons,
                                    services::MessageIcon) override
    {
        texts.push_back(text.toStdString());
        return services::MessageResult::Ok;
    }
    std::vector<std::string> texts;
};

// The version request of the link, as the device choice sends it.
bool version(core::MultiUsb& link, std::int32_t id)
{
    core::TrameReponse reply;
    return link.echangeUSB(id, core::trameVersion(), 16, reply, 9, QStringLiteral("Vantrel Absent"), true, QString());
}

TEST_F(LibusbUmockdev, ListsTheDeviceByItsSerialNumberAndExchangesARequest)
{
    LibusbDeviceLibrary usb(LibusbSettings{});
    ASSERT_EQ(usb.deviceCount(), 1) << usb.lastError();
    EXPECT_EQ(usb.deviceUniqueId(0), 240117);

    const auto out = usb.openDevice(240117);
    const auto in = usb.openDevice(240117);
    ASSERT_GT(out, 0) << usb.lastError();
    ASSERT_GT(in, 0) << usb.lastError();
    ASSERT_TRUE(usb.write(out, request({protocol::CMD_VERSION}))) << usb.lastError();
    Bytes reply(11);
    ASSERT_EQ(usb.read(in, reply, 500ms), 11U) << usb.lastError();
    EXPECT_EQ(hexText(reply), "F0 02 0C 47 00 01 7C 01 03 CD EF");

    // A request the device does not answer: the read ends at its time-out.
    Bytes bad = request({protocol::CMD_VERSION});
    bad[15] ^= 1;
    ASSERT_TRUE(usb.write(out, bad));
    EXPECT_EQ(usb.read(in, reply, 50ms), 0U);
    usb.close(in);
    usb.close(out);
    EXPECT_EQ(device.writes(), 2);
    EXPECT_TRUE(device.unknown().empty()) << "unhandled ioctl " << device.unknown().front();
}

// The link opens the device afresh for every attempt. A reply that nobody
// read before the handles closed (it came after the read's time-out) waits
// in the device's endpoint; it must not be taken for the reply to the next
// request, which would put the byte of one EEPROM address at another.
TEST_F(LibusbUmockdev, AReplyLeftUnreadWhenTheDeviceClosedDoesNotAnswerTheNextRequest)
{
    LibusbDeviceLibrary usb(LibusbSettings{});
    ASSERT_EQ(usb.deviceCount(), 1) << usb.lastError();

    auto out = usb.openDevice(240117);
    auto in = usb.openDevice(240117);
    ASSERT_GT(in, 0) << usb.lastError();
    ASSERT_TRUE(usb.write(out, request({protocol::CMD_LIT_EEPROM, 16, 0})));
    usb.close(in);
    usb.close(out);

    out = usb.openDevice(240117);
    in = usb.openDevice(240117);
    ASSERT_GT(in, 0) << usb.lastError();
    ASSERT_TRUE(usb.write(out, request({protocol::CMD_LIT_EEPROM, 17, 0})));
    Bytes reply(4);
    ASSERT_EQ(usb.read(in, reply, 500ms), 4U) << usb.lastError();
    // Serial number 240001 = 0x0003A981: 0x81 at 16, 0xA9 at 17.
    EXPECT_EQ(hexText(reply), hexText(sim::frameWithCrc(Bytes{protocol::CMD_LIT_EEPROM, 0xA9})));
    EXPECT_EQ(usb.read(in, reply, 50ms), 0U) << "a second reply is waiting";
    usb.close(in);
    usb.close(out);
}

TEST_F(LibusbUmockdev, OtherIdsAreNotListed)
{
    LibusbSettings settings;
    settings.ids = {{0x1209, 0x2A51}};
    LibusbDeviceLibrary usb(settings);
    EXPECT_EQ(usb.deviceCount(), 0);
}

// The user who runs the tests here is root, whom no file mode stops; the
// part that must be refused runs in a child process as nobody. nobody must
// reach the testbed (its files, the sockets of the emulation, and the
// events socket it makes in the testbed's folder) but not the device node.
class LibusbUmockdevUnprivileged : public LibusbUmockdev {
protected:
    void SetUp() override
    {
        LibusbUmockdev::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        namespace fs = std::filesystem;
        const fs::path dir = root();
        if (geteuid() == 0) {
            if (getpwnam("nobody") == nullptr)
                GTEST_SKIP() << "no user nobody to drop to";
            fs::permissions(dir, fs::perms::all | fs::perms::sticky_bit);
            for (const auto& entry : fs::recursive_directory_iterator(dir)) {
                const fs::file_status status = entry.symlink_status();
                if (fs::is_symlink(status))
                    continue;
                fs::perms add = fs::perms::others_read | fs::perms::group_read;
                if (fs::is_directory(status))
                    add |= fs::perms::others_exec | fs::perms::group_exec;
                if (fs::is_socket(status))
                    add |= fs::perms::others_write | fs::perms::group_write;
                fs::permissions(entry.path(), add, fs::perm_options::add);
            }
        }
        fs::permissions(dir / node(2).substr(1), fs::perms::none);
    }
};

// A device that the system lists but that this user may not open: it keeps
// its unique ID (its serial number, from sysfs), and the link fails each
// request as a time-out, telling the user once what to do about it.
TEST_F(LibusbUmockdevUnprivileged, ADeviceThisUserMayNotOpenIsReportedOnceWithTheUdevRule)
{
    const std::string report = test::inUnprivilegedChild([] {
        LibusbDeviceLibrary usb(LibusbSettings{});
        core::ConnectionState state;
        test::VirtualClock clock;
        RecordingPrompter boxes;
        core::MultiUsb link(usb, state, clock, boxes);
        std::string out = "listed " + std::to_string(usb.deviceCount()) + ", unique ID " +
                          std::to_string(usb.deviceUniqueId(0)) + "\n";
        for (int request = 1; request <= 3; ++request) {
            const bool ok = version(link, usb.deviceUniqueId(0));
            out += "request " + std::to_string(request) + (ok ? ": answered" : ": failed") +
                   (state.timeOut ? ", time-out" : "") + ", boxes " + std::to_string(boxes.texts.size()) + "\n";
        }
        for (const std::string& text : boxes.texts)
            out += "box: " + text + "\n";
        return out;
    });
    EXPECT_EQ(report, "listed 1, unique ID 240117\n"
                      "request 1: failed, time-out, boxes 1\n"
                      "request 2: failed, time-out, boxes 1\n"
                      "request 3: failed, time-out, boxes 1\n"
                      "box: Vantrel cannot be opened: access denied.\n"
                      "No permission to open the USB device 1209:2a50 at usb:1-3: " +
                          LibusbDeviceLibrary::permissionFix() + "\n");
    EXPECT_EQ(device.writes(), 0);
}

// Unplugged and plugged in again, the device is another libusb device, at
// the next bus address or at the same one: the next request reaches it with
// the unique ID chosen before, and the next scan lists it.
TEST_F(LibusbUmockdev, ADeviceUnpluggedAndPluggedInAgainAnswersTheNextRequestAndScan)
{
    LibusbDeviceLibrary usb(LibusbSettings{});
    core::ConnectionState state;
    test::VirtualClock clock;
    RecordingPrompter boxes;
    core::MultiUsb link(usb, state, clock, boxes);
    link.setReadTimeout(100ms); // the scan's old-firmware probe gets no answer
    ASSERT_EQ(usb.deviceCount(), 1) << usb.lastError();
    state.usbID = usb.deviceUniqueId(0);
    ASSERT_TRUE(version(link, state.usbID)) << usb.lastError();

    unplug();
    EXPECT_FALSE(version(link, state.usbID));
    EXPECT_EQ(boxes.texts, std::vector<std::string>{"Vantrel Absent (Time Out)"});

    plugIn(3);
    EXPECT_TRUE(version(link, state.usbID)) << usb.lastError();
    unplug();
    plugIn(3);
    EXPECT_TRUE(version(link, state.usbID)) << usb.lastError();
    EXPECT_EQ(boxes.texts.size(), 1U);

    test::PassThroughTranslator translator;
    const services::Texts texts(translator, [] { return QStringLiteral("English"); });
    core::DeviceRequests requests(link, texts, clock);
    core::config::MemoryListControl liste;
    test::RecordingControls controls;
    test::RecordingCursor cursor;
    test::RecordingFirmware firmware;
    core::DeviceChoice choice(link, requests, clock, boxes, texts, liste, controls, firmware, cursor, {});
    choice.rechercheAppareils(false);
    ASSERT_EQ(liste.count(), 1);
    EXPECT_EQ(liste.itemText(0), QStringLiteral("Vantrel : (12) 2.71     BL V 103-->240001"));
    EXPECT_EQ(choice.rows().at(0).uniqueId, 240117);
    EXPECT_EQ(boxes.texts.size(), 1U);
    EXPECT_TRUE(device.unknown().empty()) << "unhandled ioctl " << device.unknown().front();
}

} // namespace
} // namespace vantrel::platform
