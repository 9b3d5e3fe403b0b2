// Linux tells who holds a socket in its socket tables. Asked through
// NETLINK_SOCK_DIAG for the one socket of an address pair (the kernel looks it up
// as it would for an arriving packet), it gives that socket's user and its inode;
// /proc/net/tcp and tcp6 hold the same, but only by reading the whole table as
// text. The inode is 0 once no process holds the socket (closed, waiting out its
// time, or left behind by a process that ended), and the kernel then names root as
// its user: such a socket is nobody's here.
#include "platform/socket_owner.h"

#include <arpa/inet.h>
#include <linux/inet_diag.h>
#include <linux/netlink.h>
#include <linux/sock_diag.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

namespace verhulzen::platform {
namespace {

struct SocketEntry {
  uid_t uid;
  std::uint32_t inode;
  int state;
};

class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }

 private:
  int fd_;
};

// Whether an address of the kernel's answer is the IPv4 address `address`. An IPv6
// socket that connects to an IPv4 address (as dual-stack clients do) is found by
// its IPv4 addresses but answers as IPv6, with them in their mapped form ::ffff:a.b.c.d.
bool is_address(const std::uint32_t (&answered)[4], int family, std::uint32_t address) {
  if (family == AF_INET) return answered[0] == address;
  return family == AF_INET6 && answered[0] == 0 && answered[1] == 0 &&
         answered[2] == htonl(0xFFFF) && answered[3] == address;
}

// The TCP socket whose own address is `local` and whose peer is `remote` (0.0.0.0:0
// for a listening socket).
std::optional<SocketEntry> find_socket(const sockaddr_in& local, const sockaddr_in& remote) {
  const Descriptor netlink(::socket(AF_NETLINK, SOCK_DGRAM | SOCK_CLOEXEC, NETLINK_SOCK_DIAG));
  if (netlink.get() < 0) return std::nullopt;

  struct {
    nlmsghdr header;
    inet_diag_req_v2 request;
  } message{};
  message.header.nlmsg_len = sizeof message;
  message.header.nlmsg_type = SOCK_DIAG_BY_FAMILY;
  message.header.nlmsg_flags = NLM_F_REQUEST;
  message.request.sdiag_family = AF_INET;
  message.request.sdiag_protocol = IPPROTO_TCP;
  message.request.idiag_states = ~0U;
  inet_diag_sockid& id = message.request.id;
  id.idiag_sport = local.sin_port;
  id.idiag_dport = remote.sin_port;
  id.idiag_src[0] = local.sin_addr.s_addr;
  id.idiag_dst[0] = remote.sin_addr.s_addr;
  id.idiag_cookie[0] = INET_DIAG_NOCOOKIE;
  id.idiag_cookie[1] = INET_DIAG_NOCOOKIE;

  sockaddr_nl kernel{};
  kernel.nl_family = AF_NETLINK;
  if (::sendto(netlink.get(), &message, sizeof message, 0, reinterpret_cast<sockaddr*>(&kernel),
               sizeof kernel) != static_cast<ssize_t>(sizeof message)) {
    return std::nullopt;
  }
  // The kernel has queued its answer before the send returns.
  alignas(nlmsghdr) char answer[8192];
  const ssize_t n = ::recv(netlink.get(), answer, sizeof answer, MSG_DONTWAIT);
  const auto* header = reinterpret_cast<const nlmsghdr*>(answer);
  if (n < 0 || !NLMSG_OK(header, static_cast<std::size_t>(n)) ||
      header->nlmsg_type != SOCK_DIAG_BY_FAMILY ||
      header->nlmsg_len < NLMSG_LENGTH(sizeof(inet_diag_msg))) {
    return std::nullopt;  // an error: no such socket
  }
  const auto* found = static_cast<const inet_diag_msg*>(NLMSG_DATA(header));
  // Only the socket asked for: without an exact match the kernel may name a listener.
  if (found->id.idiag_sport != id.idiag_sport || found->id.idiag_dport != id.idiag_dport ||
      !is_address(found->id.idiag_src, found->idiag_family, id.idiag_src[0]) ||
      !is_address(found->id.idiag_dst, found->idiag_family, id.idiag_dst[0])) {
    return std::nullopt;
  }
  return SocketEntry{found->idiag_uid, found->idiag_inode, found->idiag_state};
}

bool held_by_own_user(const std::optional<SocketEntry>& entry) {
  return entry && entry->inode != 0 && entry->uid == ::geteuid();
}

// Whether one of the process's descriptors is the socket with that inode.
bool holds_socket(std::uint32_t pid, std::uint32_t inode) {
  const std::string wanted = "socket:[" + std::to_string(inode) + "]";
  std::error_code error;
  for (std::filesystem::directory_iterator it("/proc/" + std::to_string(pid) + "/fd", error), end;
       !error && it != end; it.increment(error)) {
    std::error_code unreadable;
    if (std::filesystem::read_symlink(it->path(), unreadable).native() == wanted) return true;
  }
  return false;
}

}  // namespace

bool peer_is_own_user(std::intptr_t socket) {
  sockaddr_in local{};
  sockaddr_in peer{};
  socklen_t local_length = sizeof local;
  socklen_t peer_length = sizeof peer;
  const int fd = static_cast<int>(socket);
  if (::getsockname(fd, reinterpret_cast<sockaddr*>(&local), &local_length) != 0 ||
      ::getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &peer_length) != 0 ||
      local.sin_family != AF_INET || peer.sin_family != AF_INET) {
    return false;
  }
  // Seen from the other end, its own address is our peer's.
  return held_by_own_user(find_socket(peer, local));
}

bool listens_as_own_user(std::uint32_t pid, std::uint16_t port) {
  sockaddr_in local{};
  local.sin_family = AF_INET;
  local.sin_port = htons(port);
  local.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  const auto entry = find_socket(local, sockaddr_in{});
  return held_by_own_user(entry) && entry->state == TCP_LISTEN && holds_socket(pid, entry->inode);
}

}  // namespace verhulzen::platform
