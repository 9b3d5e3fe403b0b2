// Whose process holds a loopback socket, as Windows' TCP table and the process's
// access token tell it (under Wine here, as far as Wine names the processes).
#include "platform/socket_owner.h"

#include <windows.h>
#include <gtest/gtest.h>
#include <winsock2.h>

#include <asio.hpp>
#include <chrono>
#include <string>
#include <thread>

namespace verhulzen {
namespace {

const asio::ip::address_v4 kLoopback = asio::ip::make_address_v4("127.0.0.1");

bool under_wine() {
  return GetProcAddress(GetModuleHandleW(L"ntdll"), "wine_get_version") != nullptr;
}

struct Listener {
  asio::io_context context;
  asio::ip::tcp::acceptor acceptor{context, {kLoopback, 0}};
  std::uint16_t port() const { return acceptor.local_endpoint().port(); }
};

TEST(WindowsSocketOwner, AConnectionOfThisProcessIsItsUsersUntilItsEndIsClosed) {
  Listener listener;
  asio::ip::tcp::socket client(listener.context);
  client.connect({kLoopback, listener.port()});
  asio::ip::tcp::socket accepted = listener.acceptor.accept();
  // As a client does before the server looks: Wine names the process of a socket
  // only once that process has used it.
  asio::write(client, asio::buffer("GET / HTTP/1.0\r\n\r\n"));
  EXPECT_TRUE(platform::peer_is_own_user(static_cast<std::intptr_t>(accepted.native_handle())));
  client.close();
  EXPECT_FALSE(platform::peer_is_own_user(static_cast<std::intptr_t>(accepted.native_handle())));
}

// Under Wine a program of the host is no Windows process: the table names none for it.
TEST(WindowsSocketOwner, AConnectionThatNoProcessOfOursHoldsIsNotOurs) {
  if (!under_wine()) GTEST_SKIP() << "another user's process cannot be started here";
  Listener listener;
  std::wstring command =
      L"Z:\\usr\\bin\\curl -s -m 20 http://127.0.0.1:" + std::to_wstring(listener.port()) + L"/";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  ASSERT_TRUE(CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                             &startup, &process));
  asio::ip::tcp::socket accepted = listener.acceptor.accept();
  char request[1];
  asio::read(accepted, asio::buffer(request));  // curl has sent
  EXPECT_FALSE(platform::peer_is_own_user(static_cast<std::intptr_t>(accepted.native_handle())));
  accepted.close();
  WaitForSingleObject(process.hProcess, 30000);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
}

TEST(WindowsSocketOwner, ThePortListensAsOursOnlyInTheProcessThatHoldsIt) {
  Listener listener;
  const auto self = static_cast<std::uint32_t>(GetCurrentProcessId());
  EXPECT_FALSE(platform::listens_as_own_user(self + 4, listener.port())) << "another process id";
  const std::uint16_t port = listener.port();
  if (under_wine()) {
    // Wine names no process for a listening socket: only the refusals can be tested.
    EXPECT_FALSE(platform::listens_as_own_user(self, port));
  } else {
    EXPECT_TRUE(platform::listens_as_own_user(self, port));
  }
  listener.acceptor.close();
  EXPECT_FALSE(platform::listens_as_own_user(self, port)) << "no longer listening";
}

}  // namespace
}  // namespace verhulzen
