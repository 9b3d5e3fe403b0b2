// POSIX side of the session lock: an flock on a file in the user's runtime
// folder, else in the data folder. The kernel drops the lock with the last
// descriptor, so a killed instance never leaves a guard behind.
#include "platform/session_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>

#include "platform/environment.h"
#include "platform/error_in_dutch.h"
#include "platform/files.h"

namespace verhulzen::platform {
namespace fs = std::filesystem;

namespace {

constexpr std::string_view kSessionNamespace = "Local\\";

// Both are this user's alone. A folder of our own under /tmp, as used before, could
// be made first by another user, and then the program had no guard.
fs::path lock_folder(const fs::path& own_folder) {
  if (auto runtime = environment_variable("XDG_RUNTIME_DIR"); runtime && !runtime->empty()) {
    return *runtime;
  }
  return own_folder;
}

}  // namespace

SessionLock create_session_lock(const std::string& name, const fs::path& own_folder) {
  std::string_view file_name = name;
  if (file_name.substr(0, kSessionNamespace.size()) == kSessionNamespace) {
    file_name.remove_prefix(kSessionNamespace.size());
  }
  const fs::path path = lock_folder(own_folder) / (std::string(file_name) + ".lock");
  const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) {
    const std::string why = error_in_dutch(errno);
    throw UnusableLocation("De vergrendeling " + path.string() +
                           " kan niet worden aangemaakt: " + why +
                           ". Zonder vergrendeling zou Drovel Verhulzen twee keer tegelijk kunnen "
                           "draaien; daarom start het niet.");
  }
  struct stat info {};
  if (fstat(fd, &info) != 0 || info.st_uid != geteuid()) {
    close(fd);
    throw UnsafeLocation(private_file_problem(path).value_or("Het bestand " + path.string() +
                                                             " kan niet worden gebruikt."));
  }
  // Whoever may open the file can take the lock; the umask may have left others that.
  fchmod(fd, 0600);
  if (flock(fd, LOCK_EX | LOCK_NB) == 0) return {fd, false};
  const bool held = errno == EWOULDBLOCK;
  close(fd);
  if (!held) {
    throw UnusableLocation("De vergrendeling " + path.string() + " kan niet worden gebruikt.");
  }
  return {0, true};
}

}  // namespace verhulzen::platform
