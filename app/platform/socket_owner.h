// Whose process holds a loopback socket: the server answers only its own user,
// although every user of the machine can reach its port, and a second start hands
// over only to an instance of its own user.
#pragma once

#include <cstdint>

namespace verhulzen::platform {

// Whether the other end of `socket`, a TCP connection accepted on 127.0.0.1, is a
// socket that a process of this user holds. False when it cannot be told: the
// other end has been closed (then no process holds it), or the system names
// nobody for it.
bool peer_is_own_user(std::intptr_t socket);

// Whether the process `pid` runs as this user and holds the socket that listens
// for TCP connections on 127.0.0.1:`port`.
bool listens_as_own_user(std::uint32_t pid, std::uint16_t port);

}  // namespace verhulzen::platform
