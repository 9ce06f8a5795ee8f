#pragma once

// Serves a Simulator to its clients over a Unix-domain SOCK_SEQPACKET
// socket, one message per packet (platform/usb/SimWire.h). One thread and
// poll(): each client is a session of the simulator; a read that finds no
// reply waits, without holding up the other clients, until a reply is
// ready or its time-out is over. A malformed message is answered with
// Refused and changes nothing.
//
// The socket is made readable and writable by its owner only. An existing
// socket at the path is replaced only when nothing listens on it any more;
// any other file there is left alone and listen() fails.

#include "platform/usb/SimWire.h"
#include "simulator/device/Simulator.h"

#include <atomic>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace vantrel::sim {

class SocketServer {
public:
    explicit SocketServer(Simulator& simulator);
    ~SocketServer();
    SocketServer(const SocketServer&) = delete;
    SocketServer& operator=(const SocketServer&) = delete;

    [[nodiscard]] bool listen(const std::filesystem::path& path, std::string& error);

    // Serves until stop().
    void run();
    // Serves what is due, waiting at most maxWait for something to do.
    void serveOnce(Millis maxWait);
    // Ends run(); safe to call from a signal handler or another thread.
    void stop();

    [[nodiscard]] std::size_t clientCount() const { return clients_.size(); }

private:
    struct PendingRead {
        std::uint32_t sequence;
        platform::UsbHandle handle;
        std::size_t maxLength;
        Millis deadline;
    };
    struct Client {
        int fd;
        SessionId session;
        std::optional<PendingRead> read;
        bool dead = false;
    };

    void accept();
    void receive(Client& client);
    void handle(Client& client, std::span<const std::uint8_t> bytes);
    void answerReads();
    void answerRead(Client& client);
    void send(Client& client, std::uint32_t sequence, platform::simwire::Body body);
    void dropDeadClients();
    [[nodiscard]] std::optional<Millis> nextDeadline() const;

    Simulator& simulator_;
    int listenFd_ = -1;
    int wake_[2] = {-1, -1};
    std::atomic<bool> stopped_{false};
    std::filesystem::path path_;
    unsigned long long socketInode_ = 0;
    std::vector<Client> clients_;
};

} // namespace vantrel::sim
