/*
 * Checks the single-instance helpers: reading the port from the JSON record of a running instance,
 * naming the guard, and creating the session lock file and its errors. Each test stands alone and
 * calls the helpers directly.
 */
#include "shell/single_instance.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>

#include "platform/files.h"
#include "platform/session_lock.h"
#include "support.h"

namespace verhulzen {
namespace {
namespace fs = std::filesystem;

// A JSON record paired with the port it should give, or nullopt for none.
struct PoortGeval {
  const char* record;
  std::optional<long long> poort;
};

TEST(SingleInstance, ReadsThePortAsTheHandOverAcceptsIt) {
  // Numbers are truncated, not range-checked (8080.9 gives 8080, -3 and 70000 stay as they are),
  // and strings are trimmed of blanks. A string with a sign or letters, an empty string, a number
  // too large, or no port key gives nullopt.
  const PoortGeval gevallen[] = {
      {R"({"pid": 1, "port": 51234, "profiel": "/p"})", 51234},
      {R"({"port": "  8080 "})", 8080},
      {R"({"port": 8080.9})", 8080},
      {R"({"port": -3})", -3},
      {R"({"port": 0})", 0},
      {R"({"port": 70000})", 70000},
      {R"({"port": "80a"})", std::nullopt},
      {R"({"port": ""})", std::nullopt},
      {R"({"port": "-80"})", std::nullopt},
      {R"({"port": 123456789012345678901234567890})", std::nullopt},
      {R"({"pid": 4})", std::nullopt},
  };
  for (const auto& geval : gevallen) {
    const auto record = read_json(geval.record);
    ASSERT_TRUE(record) << geval.record;
    EXPECT_EQ(poort_uit_record(*record), geval.poort) << geval.record;
  }
}

// A top level that is not an object, or a port that is null, an array or an object, throws instead
// of giving nullopt.
TEST(SingleInstance, ARecordOfAnotherShapeIsAnUnhandledError) {
  for (const char* record :
       {"[1, 2]", "42", R"({"port": null})", R"({"port": [8080]})", R"({"port": {"n": 1}})"}) {
    const auto json = read_json(record);
    ASSERT_TRUE(json) << record;
    EXPECT_THROW(poort_uit_record(*json), std::runtime_error) << record;
  }
}

// The name changes only once PAKKET is set; STORE alone leaves it as it was.
TEST(SingleInstance, NamesTheGuardAfterThePackageIdentityAlone) {
  Config config;
  EXPECT_EQ(guard_naam(config), "Local\\DrovelVerhulzen");
  config.STORE = true;
  EXPECT_EQ(guard_naam(config), "Local\\DrovelVerhulzen");
  config.PAKKET = "Drovel.Verhulzen_abc";
  EXPECT_EQ(guard_naam(config), "Local\\DrovelVerhulzen-Store");
}

TEST(SingleInstance, TheSessionLockIsHeldOncePerNameInTheRuntimeFolderElseTheDataFolder) {
  const testing::TempDir runtime;
  const testing::TempDir data;
  // Runs once with XDG_RUNTIME_DIR set and once without; the second round uses another name so
  // that the first round's lock does not answer for it.
  for (const bool met_runtime : {true, false}) {
    if (met_runtime) {
      // NOLINTNEXTLINE(concurrency-mt-unsafe)
      ASSERT_EQ(setenv("XDG_RUNTIME_DIR", runtime.path().c_str(), 1), 0);
    } else {
      unsetenv("XDG_RUNTIME_DIR");  // NOLINT(concurrency-mt-unsafe)
    }
    const std::string naam = std::string("Local\\VerhulzenProef") + (met_runtime ? "" : "-2");
    const auto eerste = platform::create_session_lock(naam, data.path());
    EXPECT_NE(eerste.handle, 0);
    EXPECT_FALSE(eerste.already_exists);
    EXPECT_TRUE(platform::create_session_lock(naam, data.path()).already_exists);
    // A name with "-Store" is a separate lock.
    EXPECT_FALSE(platform::create_session_lock(naam + "-Store", data.path()).already_exists);
    const fs::path map = met_runtime ? runtime.path() : data.path();
    // substr(6) drops the six characters "Local\", so the lock file is named, for example,
    // VerhulzenProef.lock.
    EXPECT_TRUE(fs::exists(map / (naam.substr(6) + ".lock"))) << map;
  }
}

TEST(SingleInstance, WithoutAUsableLockTheProgramStopsWithAMessage) {
  const testing::TempDir data;
  unsetenv("XDG_RUNTIME_DIR");  // NOLINT(concurrency-mt-unsafe)
  try {
    // A data folder that does not exist must raise UnusableLocation with the full message.
    platform::create_session_lock("Local\\VerhulzenProef", data.path() / "ontbreekt");
    ADD_FAILURE() << "a lock in a folder that is missing";
  } catch (const platform::UnusableLocation& fout) {
    EXPECT_EQ(std::string(fout.what()),
              "De vergrendeling " + (data.path() / "ontbreekt" / "VerhulzenProef.lock").string() +
                  " kan niet worden aangemaakt: een map op dat pad bestaat niet. Zonder "
                  "vergrendeling zou Drovel Verhulzen twee keer tegelijk kunnen draaien; daarom "
                  "start het niet.");
  }
  // Only root can give a file to another owner, so the rest is skipped otherwise.
  if (::geteuid() != 0) GTEST_SKIP() << "only root can leave a file of another user";
  // Another user could hold the lock of a file that is theirs.
  data.write("VerhulzenProef.lock", "");
  // Hands the lock file to another user id, so that this process is not its owner.
  ASSERT_EQ(::chown((data.path() / "VerhulzenProef.lock").c_str(), 65534, 65534), 0);
  EXPECT_THROW(platform::create_session_lock("Local\\VerhulzenProef", data.path()),
               platform::UnsafeLocation);
}

}  // namespace
}  // namespace verhulzen
