#include "platform/usb/SimClientUsb.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace vantrel::platform {

namespace wire = simwire;
using Clock = std::chrono::steady_clock;

SimClientUsb::SimClientUsb(std::string socketPath, std::chrono::milliseconds answerMargin)
    : path_(std::move(socketPath)), margin_(answerMargin)
{
}

SimClientUsb::~SimClientUsb() { disconnect(); }

bool SimClientUsb::connectIfNeeded()
{
    if (fd_ >= 0)
        return true;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path_.empty() || path_.size() >= sizeof address.sun_path) {
        lastError_ = "device simulator socket path \"" + path_ + "\" is empty or longer than " +
                     std::to_string(sizeof address.sun_path - 1) + " characters";
        return false;
    }
    std::memcpy(address.sun_path, path_.c_str(), path_.size() + 1);
    // Connecting without blocking: a simulator that stopped taking new
    // clients makes the connection fail at once instead of hanging.
    const int fd = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) {
        lastError_ = std::string("cannot make a socket for the device simulator: ") + std::strerror(errno);
        return false;
    }
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        lastError_ = "device simulator not reachable at " + path_ + ": " + std::strerror(errno) +
                     " (is vantrel-devsim running with --socket " + path_ + "?)";
        ::close(fd);
        return false;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    fd_ = fd;
    ++connection_;
    return true;
}

void SimClientUsb::disconnect()
{
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
}

bool SimClientUsb::post(wire::Body request, std::uint32_t& sequence)
{
    if (!connectIfNeeded())
        return false;
    sequence = ++sequence_;
    const auto bytes = wire::encode(wire::Message{sequence, std::move(request)});
    ssize_t sent = -1;
    do {
        sent = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    } while (sent < 0 && errno == EINTR);
    if (sent != static_cast<ssize_t>(bytes.size())) {
        lastError_ = "device simulator at " + path_ + " went away: " + std::strerror(errno);
        disconnect();
        return false;
    }
    return true;
}

std::optional<wire::Body> SimClientUsb::call(wire::Body request, std::chrono::milliseconds answerWithin)
{
    std::uint32_t sequence = 0;
    if (!post(std::move(request), sequence))
        return std::nullopt;

    const auto deadline = Clock::now() + answerWithin;
    std::vector<std::uint8_t> buffer(wire::kMaxMessageSize + 1);
    while (true) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        pollfd p{fd_, POLLIN, 0};
        const int ready = ::poll(&p, 1, static_cast<int>(std::max<long long>(0, left.count())));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0) {
            lastError_ = "device simulator at " + path_ + " did not answer within " +
                         std::to_string(answerWithin.count()) + " ms";
            return std::nullopt;
        }
        const ssize_t n = ::recv(fd_, buffer.data(), buffer.size(), 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            lastError_ = "device simulator at " + path_ + " went away";
            disconnect();
            return std::nullopt;
        }
        auto decoded = wire::decode(std::span(buffer).first(static_cast<std::size_t>(n)));
        if (!decoded.message) {
            lastError_ = "device simulator at " + path_ + " sent a message that was refused: " + decoded.error;
            continue; // a refused message answers nothing; wait for ours
        }
        if (decoded.message->sequence != sequence)
            continue; // the late answer of an earlier call
        if (const auto* refused = std::get_if<wire::Refused>(&decoded.message->body)) {
            lastError_ = "device simulator refused the request: " + refused->reason;
            return std::nullopt;
        }
        return std::move(decoded.message->body);
    }
}

const SimClientUsb::Remote* SimClientUsb::remote(UsbHandle handle) const
{
    const auto it = handles_.find(handle);
    if (it == handles_.end() || it->second.connection != connection_ || fd_ < 0)
        return nullptr;
    return &it->second;
}

int SimClientUsb::deviceCount()
{
    lastError_.clear();
    const auto answer = call(wire::ListDevices{}, margin_);
    const auto* list = answer ? std::get_if<wire::DeviceList>(&*answer) : nullptr;
    if (list == nullptr)
        return 0;
    return static_cast<int>(list->ids.size());
}

std::int32_t SimClientUsb::deviceUniqueId(int index)
{
    lastError_.clear();
    const auto answer = call(wire::ListDevices{}, margin_);
    const auto* list = answer ? std::get_if<wire::DeviceList>(&*answer) : nullptr;
    if (list == nullptr || index < 0 || static_cast<std::size_t>(index) >= list->ids.size())
        return 0;
    return list->ids[static_cast<std::size_t>(index)];
}

UsbHandle SimClientUsb::openDevice(std::int32_t uniqueId)
{
    lastError_.clear();
    const auto answer = call(wire::Open{uniqueId}, margin_);
    const auto* opened = answer ? std::get_if<wire::Opened>(&*answer) : nullptr;
    if (opened == nullptr || opened->handle <= 0)
        return kInvalidHandle;
    const UsbHandle handle = nextHandle_;
    nextHandle_ = nextHandle_ == std::numeric_limits<UsbHandle>::max() ? 1 : nextHandle_ + 1;
    handles_[handle] = Remote{connection_, opened->handle};
    return handle;
}

bool SimClientUsb::write(UsbHandle handle, std::span<const std::uint8_t> bytes)
{
    lastError_.clear();
    const Remote* r = remote(handle);
    if (r == nullptr || bytes.size() > wire::kMaxData)
        return false;
    const auto answer = call(wire::Write{r->handle, {bytes.begin(), bytes.end()}}, margin_);
    const auto* written = answer ? std::get_if<wire::Written>(&*answer) : nullptr;
    return written != nullptr && written->ok;
}

std::size_t SimClientUsb::read(UsbHandle handle, std::span<std::uint8_t> buffer, std::chrono::milliseconds timeout)
{
    lastError_.clear();
    const Remote* r = remote(handle);
    if (r == nullptr || buffer.empty())
        return 0;
    const auto wait = std::clamp<std::chrono::milliseconds::rep>(timeout.count(), 0, wire::kMaxTimeoutMs);
    const auto want = std::min(buffer.size(), wire::kMaxData);
    const auto answer = call(wire::Read{r->handle, static_cast<std::uint16_t>(want), static_cast<std::uint32_t>(wait)},
                             std::chrono::milliseconds(wait) + margin_);
    const auto* data = answer ? std::get_if<wire::ReadData>(&*answer) : nullptr;
    if (data == nullptr)
        return 0;
    if (data->data.size() > want) {
        lastError_ = "device simulator answered a read with more bytes than asked for";
        return 0;
    }
    std::copy(data->data.begin(), data->data.end(), buffer.begin());
    return data->data.size();
}

void SimClientUsb::cancel(UsbHandle handle)
{
    const Remote* r = remote(handle);
    std::uint32_t sequence = 0;
    if (r != nullptr)
        (void)post(wire::Cancel{r->handle}, sequence);
}

void SimClientUsb::close(UsbHandle handle)
{
    const Remote* r = remote(handle);
    std::uint32_t sequence = 0;
    if (r != nullptr)
        (void)post(wire::Close{r->handle}, sequence);
    handles_.erase(handle);
}

std::optional<SimClientUsb::ControlAnswer> SimClientUsb::control(const std::string& command)
{
    lastError_.clear();
    if (command.size() > wire::kMaxText) {
        lastError_ = "control command longer than " + std::to_string(wire::kMaxText) + " characters";
        return std::nullopt;
    }
    const auto answer = call(wire::Control{command}, margin_);
    const auto* reply = answer ? std::get_if<wire::ControlReply>(&*answer) : nullptr;
    if (reply == nullptr)
        return std::nullopt;
    return ControlAnswer{reply->ok, reply->text};
}

} // namespace vantrel::platform
