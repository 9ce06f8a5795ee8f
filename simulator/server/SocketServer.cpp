#include "simulator/server/SocketServer.h"

#include "platform/usb/SimWire.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>

namespace vantrel::sim {

namespace wire = platform::simwire;

SocketServer::SocketServer(Simulator& simulator) : simulator_(simulator)
{
    if (::pipe2(wake_, O_CLOEXEC | O_NONBLOCK) != 0)
        wake_[0] = wake_[1] = -1;
}

SocketServer::~SocketServer()
{
    for (auto& c : clients_) {
        ::close(c.fd);
        simulator_.closeSession(c.session);
    }
    if (listenFd_ >= 0) {
        ::close(listenFd_);
        // Remove the socket only while it is still the one this server made.
        struct stat st {};
        if (::lstat(path_.c_str(), &st) == 0 && S_ISSOCK(st.st_mode) && st.st_ino == socketInode_)
            ::unlink(path_.c_str());
    }
    for (int fd : wake_)
        if (fd >= 0)
            ::close(fd);
}

bool SocketServer::listen(const std::filesystem::path& path, std::string& error)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string text = path.string();
    if (text.empty() || text.size() >= sizeof address.sun_path) {
        error = "socket path \"" + text + "\" is empty or longer than " + std::to_string(sizeof address.sun_path - 1) +
                " characters";
        return false;
    }
    if (wake_[0] < 0) {
        error = std::string("cannot make a pipe: ") + std::strerror(errno);
        return false;
    }
    std::memcpy(address.sun_path, text.c_str(), text.size() + 1);

    struct stat st {};
    if (::lstat(text.c_str(), &st) == 0) {
        if (!S_ISSOCK(st.st_mode)) {
            error = text + " exists and is not a socket; it is left alone";
            return false;
        }
        const int probe = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
        const bool alive = probe >= 0 && ::connect(probe, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
        if (probe >= 0)
            ::close(probe);
        if (alive) {
            error = "another device simulator is already listening on " + text;
            return false;
        }
        ::unlink(text.c_str()); // a socket left behind by a simulator that is gone
    }

    listenFd_ = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (listenFd_ < 0) {
        error = std::string("cannot make a socket: ") + std::strerror(errno);
        return false;
    }
    const mode_t oldMask = ::umask(0077); // the socket is its owner's only
    const int bound = ::bind(listenFd_, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    const int bindErrno = errno;
    ::umask(oldMask);
    if (bound != 0 || ::listen(listenFd_, 16) != 0) {
        error = text + ": " + std::strerror(bound != 0 ? bindErrno : errno);
        ::close(listenFd_);
        listenFd_ = -1;
        return false;
    }
    path_ = path;
    if (::lstat(text.c_str(), &st) == 0)
        socketInode_ = st.st_ino;
    return true;
}

void SocketServer::run()
{
    while (!stopped_.load())
        serveOnce(Millis(3'600'000));
}

void SocketServer::stop()
{
    stopped_.store(true);
    if (wake_[1] >= 0) {
        const char byte = 1;
        [[maybe_unused]] const ssize_t n = ::write(wake_[1], &byte, 1);
    }
}

std::optional<Millis> SocketServer::nextDeadline() const
{
    std::optional<Millis> next = simulator_.nextEvent();
    auto consider = [&](std::optional<Millis> t) {
        if (t && (!next || *t < *next))
            next = t;
    };
    for (const auto& c : clients_) {
        if (!c.read)
            continue;
        consider(c.read->deadline);
        consider(simulator_.replyReadyAt(c.session, c.read->handle));
    }
    return next;
}

void SocketServer::serveOnce(Millis maxWait)
{
    simulator_.tick();
    answerReads();
    dropDeadClients();

    Millis wait = maxWait;
    if (const auto next = nextDeadline())
        wait = std::clamp(*next - simulator_.time().now(), Millis(0), maxWait);

    std::vector<pollfd> fds;
    fds.push_back({wake_[0], POLLIN, 0});
    fds.push_back({listenFd_, POLLIN, 0});
    for (const auto& c : clients_)
        fds.push_back({c.fd, POLLIN, 0});
    const int ready = ::poll(fds.data(), static_cast<nfds_t>(fds.size()), static_cast<int>(wait.count()));
    if (ready > 0) {
        if ((fds[0].revents & POLLIN) != 0) {
            char drain[64];
            while (::read(wake_[0], drain, sizeof drain) > 0) {
            }
        }
        // Clients first, in the order of fds (accept() may add to clients_).
        for (std::size_t i = 2; i < fds.size(); ++i) {
            Client& c = clients_[i - 2];
            if ((fds[i].revents & POLLIN) != 0)
                receive(c);
            else if ((fds[i].revents & (POLLHUP | POLLERR | POLLNVAL)) != 0)
                c.dead = true;
        }
        if ((fds[1].revents & POLLIN) != 0)
            accept();
    }
    simulator_.tick();
    answerReads();
    dropDeadClients();
}

void SocketServer::accept()
{
    while (true) {
        const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0)
            return;
        clients_.push_back(Client{fd, simulator_.openSession(), std::nullopt, false});
    }
}

void SocketServer::receive(Client& client)
{
    // One message per packet; a packet longer than any message is refused
    // whole (MSG_TRUNC gives its real length).
    std::uint8_t buffer[wire::kMaxMessageSize + 1];
    while (!client.dead) {
        const ssize_t n = ::recv(client.fd, buffer, sizeof buffer, MSG_DONTWAIT | MSG_TRUNC);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return;
        if (n <= 0) {
            client.dead = true;
            return;
        }
        const auto size = std::min(static_cast<std::size_t>(n), sizeof buffer);
        if (static_cast<std::size_t>(n) > wire::kMaxMessageSize) {
            send(client, wire::peekSequence(std::span(buffer, size)).value_or(0),
                 wire::Refused{"message of " + std::to_string(n) + " bytes, longer than any message"});
            continue;
        }
        handle(client, std::span(buffer, size));
    }
}

void SocketServer::handle(Client& client, std::span<const std::uint8_t> bytes)
{
    auto decoded = wire::decode(bytes);
    if (!decoded.message) {
        send(client, wire::peekSequence(bytes).value_or(0), wire::Refused{decoded.error});
        return;
    }
    const std::uint32_t sequence = decoded.message->sequence;
    const SessionId session = client.session;
    auto& body = decoded.message->body;
    if (client.read) {
        // One call at a time: a client that asks again while its read
        // waits has given up on it.
        answerRead(client);
    }
    if (std::holds_alternative<wire::ListDevices>(body)) {
        send(client, sequence, wire::DeviceList{simulator_.presentDevices()});
    } else if (const auto* open = std::get_if<wire::Open>(&body)) {
        send(client, sequence, wire::Opened{simulator_.open(session, open->uniqueId)});
    } else if (const auto* write = std::get_if<wire::Write>(&body)) {
        send(client, sequence, wire::Written{simulator_.write(session, write->handle, write->data)});
    } else if (const auto* read = std::get_if<wire::Read>(&body)) {
        client.read = PendingRead{sequence, read->handle, read->maxLength,
                                  simulator_.time().now() + Millis(read->timeoutMs)};
        const auto ready = simulator_.replyReadyAt(session, read->handle);
        if (read->timeoutMs == 0 || (ready && *ready <= simulator_.time().now()))
            answerRead(client);
    } else if (const auto* cancel = std::get_if<wire::Cancel>(&body)) {
        simulator_.cancel(session, cancel->handle); // not answered
    } else if (const auto* close = std::get_if<wire::Close>(&body)) {
        simulator_.close(session, close->handle); // not answered
    } else if (const auto* control = std::get_if<wire::Control>(&body)) {
        const auto result = simulator_.control(control->text);
        send(client, sequence, wire::ControlReply{result.ok, result.text});
    } else {
        send(client, sequence, wire::Refused{"not a request of a client"});
    }
}

void SocketServer::answerRead(Client& client)
{
    if (!client.read)
        return;
    const PendingRead r = *client.read;
    client.read.reset();
    std::vector<std::uint8_t> data(std::max<std::size_t>(r.maxLength, 1));
    const std::size_t n = r.maxLength == 0 ? 0 : simulator_.read(client.session, r.handle, data);
    data.resize(n);
    send(client, r.sequence, wire::ReadData{std::move(data)});
}

void SocketServer::answerReads()
{
    const Millis now = simulator_.time().now();
    for (auto& c : clients_) {
        if (!c.read || c.dead)
            continue;
        const auto ready = simulator_.replyReadyAt(c.session, c.read->handle);
        if ((ready && *ready <= now) || c.read->deadline <= now)
            answerRead(c);
    }
}

void SocketServer::send(Client& client, std::uint32_t sequence, wire::Body body)
{
    if (client.dead)
        return;
    const auto bytes = wire::encode(wire::Message{sequence, std::move(body)});
    ssize_t n = -1;
    do {
        n = ::send(client.fd, bytes.data(), bytes.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
    } while (n < 0 && errno == EINTR);
    // A client that does not take its answers is dropped rather than
    // allowed to hold up the others.
    if (n != static_cast<ssize_t>(bytes.size()))
        client.dead = true;
}

void SocketServer::dropDeadClients()
{
    for (auto& c : clients_)
        if (c.dead) {
            ::close(c.fd);
            simulator_.closeSession(c.session);
        }
    std::erase_if(clients_, [](const Client& c) { return c.dead; });
}

} // namespace vantrel::sim
