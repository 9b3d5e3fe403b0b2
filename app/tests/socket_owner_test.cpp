// Whose process holds the other end of a loopback connection, and the listening
// socket of a port, as the kernel's socket tables tell it (Linux).
#include "platform/socket_owner.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <asio.hpp>
#include <cstdint>

namespace verhulzen {
namespace {

constexpr uid_t kNobody = 65534;
const asio::ip::address_v4 kLoopback = asio::ip::make_address_v4("127.0.0.1");

struct Listener {
  asio::io_context context;
  asio::ip::tcp::acceptor acceptor{context, {kLoopback, 0}};
  std::uint16_t port() const { return acceptor.local_endpoint().port(); }
};

// A process of user nobody that listens on a port of its own and connects to
// `port`, sending one byte, and holds both until the object goes.
class ProcessOfAnotherUser {
 public:
  explicit ProcessOfAnotherUser(std::uint16_t port) {
    int told[2];
    int held[2];
    if (::pipe(told) != 0 || ::pipe(held) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(told[0]);
      ::close(held[1]);
      run(port, told[1], held[0]);
    }
    ::close(told[1]);
    ::close(held[0]);
    hold_ = held[1];
    if (::read(told[0], &port_, sizeof port_) != sizeof port_) port_ = 0;
    ::close(told[0]);
  }
  ProcessOfAnotherUser(const ProcessOfAnotherUser&) = delete;
  ProcessOfAnotherUser& operator=(const ProcessOfAnotherUser&) = delete;
  ~ProcessOfAnotherUser() {
    ::close(hold_);
    if (pid_ > 0) ::waitpid(pid_, nullptr, 0);
  }
  pid_t pid() const { return pid_; }
  // Its own listening port; 0 when it could not become nobody or connect.
  std::uint16_t port() const { return port_; }

 private:
  // Only system calls: the child of a process with threads.
  [[noreturn]] static void run(std::uint16_t port, int tell, int hold) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    std::uint16_t own = 0;
    // A socket is the user's that its process had when it made it.
    int listener = -1;
    int connection = -1;
    if (::setgroups(0, nullptr) == 0 && ::setresgid(kNobody, kNobody, kNobody) == 0 &&
        ::setresuid(kNobody, kNobody, kNobody) == 0 &&
        (listener = ::socket(AF_INET, SOCK_STREAM, 0)) >= 0 &&
        (connection = ::socket(AF_INET, SOCK_STREAM, 0)) >= 0 &&
        ::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::listen(listener, 1) == 0 &&
        ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
      own = ntohs(address.sin_port);
      address.sin_port = htons(port);
      if (::connect(connection, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
          ::write(connection, "x", 1) != 1) {
        own = 0;
      }
    }
    if (::write(tell, &own, sizeof own) != sizeof own) ::_exit(1);
    char until_closed = 0;
    while (::read(hold, &until_closed, 1) > 0) {
    }
    ::_exit(0);
  }

  pid_t pid_ = -1;
  int hold_ = -1;
  std::uint16_t port_ = 0;
};

TEST(SocketOwner, AConnectionOfThisProcessIsItsUsersUntilItsEndIsClosed) {
  // The client's own address, and the address it connects to: an IPv6 socket
  // (as dual-stack clients open) reaches the IPv4 server through the mapped address.
  const struct {
    const char* name;
    asio::ip::tcp::endpoint from;
    asio::ip::address to;
  } clients[] = {
      {"IPv4", {asio::ip::tcp::v4(), 0}, kLoopback},
      {"from 127.0.0.2", {asio::ip::make_address_v4("127.0.0.2"), 0}, kLoopback},
      {"IPv6 to the mapped address",
       {asio::ip::tcp::v6(), 0},
       asio::ip::make_address_v6(asio::ip::v4_mapped, kLoopback)},
  };
  for (const auto& c : clients) {
    Listener listener;
    asio::ip::tcp::socket client(listener.context, c.from.protocol());
    client.bind(c.from);
    client.connect({c.to, listener.port()});
    asio::ip::tcp::socket accepted = listener.acceptor.accept();
    EXPECT_TRUE(platform::peer_is_own_user(accepted.native_handle())) << c.name;
    // Closed, the other end is held by no process, and the kernel names root for it.
    client.close();
    EXPECT_FALSE(platform::peer_is_own_user(accepted.native_handle())) << c.name;
  }
}

TEST(SocketOwner, AConnectionFromAProcessOfAnotherUserIsNotOurs) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root can start a process of another user";
  Listener listener;
  const ProcessOfAnotherUser stranger(listener.port());
  ASSERT_NE(stranger.port(), 0) << "the process of nobody did not connect";
  asio::ip::tcp::socket accepted = listener.acceptor.accept();
  EXPECT_FALSE(platform::peer_is_own_user(accepted.native_handle()));
  // Its own port is its, not ours, although its process is alive and listening.
  EXPECT_FALSE(
      platform::listens_as_own_user(static_cast<std::uint32_t>(stranger.pid()), stranger.port()));
}

TEST(SocketOwner, ThePortListensAsOursOnlyInTheProcessThatHoldsIt) {
  Listener listener;
  const auto self = static_cast<std::uint32_t>(::getpid());
  EXPECT_TRUE(platform::listens_as_own_user(self, listener.port()));
  // Another process of this user, that listens nowhere.
  EXPECT_FALSE(
      platform::listens_as_own_user(static_cast<std::uint32_t>(::getppid()), listener.port()));
  const std::uint16_t closed = listener.port();
  listener.acceptor.close();
  EXPECT_FALSE(platform::listens_as_own_user(self, closed));
}

}  // namespace
}  // namespace verhulzen
