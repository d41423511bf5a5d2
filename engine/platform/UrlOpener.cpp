#include "engine/platform/UrlOpener.h"

#include <cctype>
#include <mutex>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "engine/core/Log.h"

extern char** environ;

namespace engine {

namespace {
std::mutex gMutex;
std::function<bool(const std::string&)> gLauncher;

bool SpawnXdgOpen(const std::string& url) {
  pid_t pid = 0;
  std::string prog = "xdg-open";
  char* argv[] = {prog.data(), const_cast<char*>(url.c_str()), nullptr};
  int rc = posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ);
  if (rc != 0) return false;
  std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();  // reap it, no zombie
  return true;
}
}  // namespace

bool UrlOpener::IsAllowed(std::string_view url) {
  auto lower = [](std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
  };
  std::string l = lower(url.substr(0, 8));
  if (url.find_first_of(" \t\r\n") != std::string_view::npos) return false;
  return l.starts_with("http://") || l.starts_with("https://") || l.starts_with("mailto:");
}

bool UrlOpener::Open(std::string_view url) {
  if (!IsAllowed(url)) {
    Log::Warning("UrlOpener: refused a link that is not http, https or mailto");
    return false;
  }
  std::function<bool(const std::string&)> launcher;
  {
    std::lock_guard lock(gMutex);
    launcher = gLauncher;
  }
  std::string u(url);
  return launcher ? launcher(u) : SpawnXdgOpen(u);
}

void UrlOpener::SetLauncher(std::function<bool(const std::string&)> launcher) {
  std::lock_guard lock(gMutex);
  gLauncher = std::move(launcher);
}

}  // namespace engine
