#pragma once
// Local servers for the HTTP client tests: cpp-httplib on 127.0.0.1 at a free port, a raw TCP
// server that answers garbage, and a self-signed certificate for the TLS server.
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "engine/net/HttpClient.h"

namespace nettest {

// Polls until `done` holds, at most `maxPolls` times with a short sleep between polls.
inline bool PollUntil(engine::HttpClient& client, const std::function<bool()>& done, int maxPolls = 4000) {
  for (int i = 0; i < maxPolls; ++i) {
    client.Poll();
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return false;
}

// Blocks server handlers until released (or a generous bound passes, so nothing hangs forever).
class Gate {
 public:
  void Enter() {
    std::unique_lock lock(mutex_);
    ++arrived_;
    cv_.notify_all();
    cv_.wait_for(lock, std::chrono::seconds(20), [this] { return released_; });
  }
  // Waits until `count` handlers have entered (bounded); true when they did.
  bool WaitForArrivals(int count) {
    std::unique_lock lock(mutex_);
    return cv_.wait_for(lock, std::chrono::seconds(20), [&] { return arrived_ >= count; });
  }
  int Arrived() {
    std::lock_guard lock(mutex_);
    return arrived_;
  }
  void Release() {
    std::lock_guard lock(mutex_);
    released_ = true;
    cv_.notify_all();
  }

 private:
  std::mutex mutex_;
  std::condition_variable cv_;
  int arrived_ = 0;
  bool released_ = false;
};

// Runs `server` on 127.0.0.1 at a free port in its own thread.
class ServerThread {
 public:
  explicit ServerThread(httplib::Server& server) : server_(server) {
    server_.new_task_queue = [] { return new httplib::ThreadPool(16); };
    server_.set_keep_alive_timeout(1);
    port_ = server_.bind_to_any_port("127.0.0.1");
    if (port_ <= 0) return;
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    for (int i = 0; i < 2000 && !server_.is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~ServerThread() {
    server_.stop();
    if (thread_.joinable()) thread_.join();
  }
  int Port() const { return port_; }

 private:
  httplib::Server& server_;
  std::thread thread_;
  int port_ = -1;
};

// Accepts connections on 127.0.0.1 and answers each with `reply` (not HTTP), then closes.
class RawServer {
 public:
  explicit RawServer(std::string reply);
  ~RawServer();
  int Port() const { return port_; }

 private:
  int listenFd_ = -1;
  int port_ = -1;
  std::atomic<bool> stop_{false};
  std::string reply_;
  std::thread thread_;
};

// A free port on 127.0.0.1 with nothing listening on it.
int ClosedPort();

// Writes a self-signed certificate for "localhost" and its key as PEM files into `folder`.
// Returns false when OpenSSL fails.
bool MakeLocalhostCertificate(const std::filesystem::path& folder, std::filesystem::path& certFile,
                              std::filesystem::path& keyFile);

}  // namespace nettest
