// How Windows tells whose process holds a socket: its TCP table names, for every
// connection and listening socket, the id of the process that holds it
// (GetExtendedTcpTable with the owning process). The other end of a connection we
// accepted is the row whose own address is our peer's and whose remote address is
// ours. That process's user is the user of its access token (OpenProcess with the
// least right that allows it, OpenProcessToken, GetTokenInformation(TokenUser)),
// compared with this process's own user (EqualSid). A process of another user
// cannot be opened that way at all, which counts as not ours too.
//
// The server listens on IPv4 only, so the IPv4 table holds every connection to it.
// Wine names a process only for a socket whose process has used it itself (our
// peer has sent its request by then), leaves out a connection whose client has
// closed its sending side, and names no process for a listening socket.
#include "platform/socket_owner.h"

#include <winsock2.h>
// After winsock2.h, which they need.
#include <windows.h>
#include <iphlpapi.h>

#include <functional>
#include <optional>
#include <vector>

namespace verhulzen::platform {
namespace {

class Handle {
 public:
  explicit Handle(HANDLE handle) : handle_(handle) {}
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  ~Handle() {
    if (handle_ != nullptr) CloseHandle(handle_);
  }
  HANDLE get() const { return handle_; }
  HANDLE* out() { return &handle_; }

 private:
  HANDLE handle_;
};

// The user of a process's access token, as the bytes of a TOKEN_USER.
std::optional<std::vector<DWORD>> token_user(HANDLE process) {
  Handle token(nullptr);
  if (!OpenProcessToken(process, TOKEN_QUERY, token.out())) return std::nullopt;
  DWORD size = 0;
  GetTokenInformation(token.get(), TokenUser, nullptr, 0, &size);
  if (size == 0) return std::nullopt;
  std::vector<DWORD> user(size / sizeof(DWORD) + 1);  // DWORD-aligned, as the SID in it needs
  if (!GetTokenInformation(token.get(), TokenUser, user.data(),
                           static_cast<DWORD>(user.size() * sizeof(DWORD)), &size)) {
    return std::nullopt;
  }
  return user;
}

PSID sid_of(const std::vector<DWORD>& user) {
  return reinterpret_cast<const TOKEN_USER*>(user.data())->User.Sid;
}

bool process_of_own_user(DWORD pid) {
  static const std::optional<std::vector<DWORD>> own = token_user(GetCurrentProcess());
  if (!own || pid == 0) return false;
  const Handle process(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid));
  if (process.get() == nullptr) return false;
  const auto user = token_user(process.get());
  return user && EqualSid(sid_of(*user), sid_of(*own));
}

// The process that holds the first row of the IPv4 TCP table of `kind` that
// `matches`; nullopt when none does.
std::optional<DWORD> owner_in_tcp_table(
    TCP_TABLE_CLASS kind, const std::function<bool(const MIB_TCPROW_OWNER_PID&)>& matches) {
  std::vector<DWORD> table;
  DWORD size = 0;
  DWORD result = ERROR_INSUFFICIENT_BUFFER;
  // The table may grow between asking its size and reading it.
  for (int attempt = 0; result == ERROR_INSUFFICIENT_BUFFER && attempt < 8; ++attempt) {
    table.resize(size / sizeof(DWORD) + 64);
    size = static_cast<DWORD>(table.size() * sizeof(DWORD));
    result = GetExtendedTcpTable(table.data(), &size, FALSE, AF_INET, kind, 0);
  }
  if (result != NO_ERROR) return std::nullopt;
  const auto* rows = reinterpret_cast<const MIB_TCPTABLE_OWNER_PID*>(table.data());
  for (DWORD i = 0; i < rows->dwNumEntries; ++i) {
    if (matches(rows->table[i])) return rows->table[i].dwOwningPid;
  }
  return std::nullopt;
}

// The table keeps each port in network order in the low 16 bits.
bool same_port(DWORD in_table, u_short port) { return static_cast<u_short>(in_table) == port; }

}  // namespace

bool peer_is_own_user(std::intptr_t socket) {
  sockaddr_in local{};
  sockaddr_in peer{};
  int local_length = sizeof local;
  int peer_length = sizeof peer;
  const auto s = static_cast<SOCKET>(socket);
  if (getsockname(s, reinterpret_cast<sockaddr*>(&local), &local_length) != 0 ||
      getpeername(s, reinterpret_cast<sockaddr*>(&peer), &peer_length) != 0 ||
      local.sin_family != AF_INET || peer.sin_family != AF_INET) {
    return false;
  }
  const auto owner = owner_in_tcp_table(TCP_TABLE_OWNER_PID_CONNECTIONS, [&](const auto& row) {
    return row.dwLocalAddr == peer.sin_addr.s_addr && same_port(row.dwLocalPort, peer.sin_port) &&
           row.dwRemoteAddr == local.sin_addr.s_addr && same_port(row.dwRemotePort, local.sin_port);
  });
  return owner && process_of_own_user(*owner);
}

bool listens_as_own_user(std::uint32_t pid, std::uint16_t port) {
  const auto owner = owner_in_tcp_table(TCP_TABLE_OWNER_PID_LISTENER, [&](const auto& row) {
    return row.dwLocalAddr == htonl(INADDR_LOOPBACK) && same_port(row.dwLocalPort, htons(port));
  });
  return owner && *owner == pid && process_of_own_user(pid);
}

}  // namespace verhulzen::platform
