// The named lock of the user's logon session behind the single-instance guard.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace verhulzen::platform {

// What creating the session's named lock gave: the handle (0 when it could not
// be created) and whether another process of the session already held the name.
struct SessionLock {
  std::intptr_t handle = 0;
  bool already_exists = false;
};

// Creates the lock named `name` in the session-local namespace ("Local\" and
// the product name). The handle is held for the rest of the process and is
// never inherited by a child; the system lets go of the name when the last
// process holding it ends, however it ends. When another process holds the name,
// nothing is held, so that asking again takes it once that process has ended.
// Where the system has no such namespace (POSIX), the lock is a file in the
// session's runtime folder, else in `own_folder`, a folder of this user alone:
// anywhere else another user could take it first. A lock file that cannot be made
// throws UnusableLocation, one of another user UnsafeLocation (platform/files.h):
// the program never runs without its guard.
SessionLock create_session_lock(const std::string& name, const std::filesystem::path& own_folder);

}  // namespace verhulzen::platform
