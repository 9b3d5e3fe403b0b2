/*
 * Runs the local server: an acceptor on an ephemeral loopback port, driven by an io_context on its
 * own accept thread. Each accepted socket becomes an Arriving entry in arriving_, and read_head
 * reads it without blocking until HeadScan reports a complete head or the peer closes. A partial
 * head waits through async_wait under a single deadline. hand_over then gives the socket and the
 * bytes read to ConnectionThreads, whose callback runs the owner check and a Handler; drop closes
 * a connection instead. The acceptor, pause_ and arriving_ are touched only on the accept thread.
 */
#include "http/server.h"

#include <array>
#include <chrono>
#include <cstdio>
#include <system_error>

#include "http/handler.h"
#include "http/http_request.h"

namespace verhulzen {

namespace {

// How long a thread that has served a connection waits for the next one.
constexpr std::chrono::seconds kThreadIdle{10};

}  // namespace

// The state of one connection while its head arrives. `place` is its own iterator into arriving_
// for constant-time removal, and `timed` tells whether the deadline has been armed.
struct Server::Arriving {
  Arriving(asio::ip::tcp::socket s, asio::io_context& context)
      : socket(std::move(s)), deadline(context) {}
  asio::ip::tcp::socket socket;
  asio::steady_timer deadline;
  std::string received;
  HeadScan scan;
  bool timed = false;
  std::list<std::shared_ptr<Arriving>>::iterator place;
};

// The system picks the free port while binding, so no other program can take it
// between choosing and listening.
Server::Server(const Config& config, const ServerLimits& limits, OwnUserCheck from_own_user)
    : config_(std::make_shared<const Config>(config)),
      limits_(limits),
      web_folder_(std::make_shared<const std::optional<platform::WebFolder>>(
          platform::WebFolder::open(config.WEB_DIR))),
      context_(std::make_shared<asio::io_context>()),
      acceptor_(*context_, asio::ip::tcp::endpoint(asio::ip::make_address_v4("127.0.0.1"), 0)),
      pause_(*context_),
      port_(acceptor_.local_endpoint().port()),
      threads_(ConnectionThreads::create(
          [config = config_, folder = web_folder_, limits, from_own_user](Accepted accepted) {
            // The callback holds the config and folder by shared_ptr, not through `this`, so a
            // thread still serving keeps them alive after the Server has gone.
            try {
              // Checked on the raw socket before any of the request is parsed.
              const bool own = from_own_user(accepted.socket.native_handle());
              Connection connection(std::move(accepted.socket), limits.timeouts,
                                    std::move(accepted.received), accepted.peer_closed);
              Handler(connection, *config, *folder, limits.ocr_wait).serve(own);
            } catch (const std::system_error& failure) {
              std::fprintf(stderr, "verhulzen: connection dropped: %s\n", failure.what());
            }
          },
          {limits.threads, limits.waiting, kThreadIdle})) {
  // Queued before run starts, so io_context::run has work and does not return at once.
  accept_next();
  accept_thread_ = std::thread([this] { context_->run(); });
}

Server::~Server() { shutdown(); }

// Accepting may fail for a while when the system lacks descriptors or memory.
void Server::accept_next() {
  acceptor_.async_accept([this](const std::error_code& error, asio::ip::tcp::socket socket) {
    // Closing the acceptor completes the pending accept with an error; checking is_open keeps it
    // from being re-armed.
    if (!acceptor_.is_open()) return;  // shut down
    // Returns before accept_next, so the only re-arm comes from accept_later's timer.
    if (error) return accept_later();
    std::error_code failed;
    // Non-blocking, so read_some returns would_block instead of stalling the accept thread; a
    // socket that fails this is closed when it goes out of scope.
    socket.non_blocking(true, failed);
    if (!failed) {
      // At the limit the earliest arrival still waiting is closed: with waiting = 512, the 513th
      // connection pushes out the oldest.
      if (arriving_.size() >= limits_.waiting) drop(arriving_.front());
      auto arriving = std::make_shared<Arriving>(std::move(socket), *context_);
      arriving->place = arriving_.insert(arriving_.end(), arriving);
      read_head(arriving);  // most clients have sent their request by now
    }
    accept_next();
  });
}

// The head's deadline runs from the first wait: most requests need none.
void Server::wait_for_head(const std::shared_ptr<Arriving>& arriving) {
  // Armed once only, so the limit covers the whole head however many waits it takes.
  if (!arriving->timed) {
    arriving->timed = true;
    arriving->deadline.expires_after(limits_.timeouts.head);
    arriving->deadline.async_wait(
        [this, weak = std::weak_ptr(arriving)](const std::error_code& cancelled) {
          // The lock fails once the entry has been handed over or dropped; a cancelled deadline
          // completes with an error and does nothing.
          if (auto late = weak.lock(); late && !cancelled) drop(late);
        });
  }
  arriving->socket.async_wait(asio::socket_base::wait_read,
                              [this, weak = std::weak_ptr(arriving)](const std::error_code& error) {
                                const auto ready = weak.lock();
                                if (!ready) return;
                                if (error) return drop(ready);
                                read_head(ready);
                              });
}

void Server::read_head(const std::shared_ptr<Arriving>& arriving) {
  std::array<char, 16384> chunk;  // NOLINT(*-member-init): filled by the read
  for (;;) {
    // Caps received at MAX_HEAD + 1 bytes: each read takes the smaller of that remaining room and
    // 16384.
    const std::size_t room = MAX_HEAD + 1 - arriving->received.size();
    std::error_code error;
    const std::size_t n =
        arriving->socket.read_some(asio::buffer(chunk.data(), std::min(room, chunk.size())), error);
    // End of stream hands over whatever was received, flagged so the connection knows the peer has
    // stopped sending.
    if (error == asio::error::eof) return hand_over(arriving, true);
    if (would_block(error)) return wait_for_head(arriving);
    if (error) return drop(arriving);
    arriving->received.append(chunk.data(), n);
    // Bytes past the head, such as the start of a body, stay in received and go along with it.
    if (arriving->scan.complete(arriving->received)) return hand_over(arriving, false);
  }
}

void Server::hand_over(const std::shared_ptr<Arriving>& arriving, bool peer_closed) {
  // Cancelled so its handler completes with an error instead of dropping a connection that now
  // belongs to a thread.
  if (arriving->timed) arriving->deadline.cancel();
  Accepted accepted{context_, std::move(arriving->socket), std::move(arriving->received),
                    peer_closed};
  // Removed from the list first; the caller's reference keeps the entry alive through the move.
  arriving_.erase(arriving->place);
  try {
    // When every thread is busy and the queue is full, the connection closes here.
    threads_->serve(std::move(accepted));
  } catch (const std::system_error& failure) {
    std::fprintf(stderr, "verhulzen: connection dropped: %s\n", failure.what());
  }
}

void Server::drop(
    std::shared_ptr<Arriving> arriving) {  // NOLINT(performance-unnecessary-value-param):
                                           // kept alive while its entry goes
  std::error_code ignored;
  if (arriving->timed) arriving->deadline.cancel();
  // Close errors are ignored; pending waits complete with errors and find the weak pointer gone.
  arriving->socket.close(ignored);
  arriving_.erase(arriving->place);
}

void Server::accept_later() {
  pause_.expires_after(std::chrono::milliseconds(100));
  pause_.async_wait([this](const std::error_code& error) {
    if (!error && acceptor_.is_open()) accept_next();
  });
}

void Server::shutdown() {
  // After the first call the thread has been joined and is no longer joinable, so repeat calls, as
  // from the destructor, return here.
  if (!accept_thread_.joinable()) return;
  // Posted because only the accept thread touches the acceptor, pause_ and arriving_. Clearing
  // arriving_ destroys the entries, closing their sockets, and once no work is left run returns so
  // the join below can end.
  asio::post(*context_, [this] {
    std::error_code ignored;
    acceptor_.close(ignored);
    pause_.cancel();
    arriving_.clear();
  });
  accept_thread_.join();
  threads_->end_waiting();
}

StartedServer start_server(const Config& config, const ServerLimits& limits,
                           OwnUserCheck from_own_user) {
  auto server = std::make_unique<Server>(config, limits, from_own_user);
  // Read before the pointer is moved into the result.
  const std::uint16_t port = server->port();
  return {std::move(server), port};
}

}  // namespace verhulzen
