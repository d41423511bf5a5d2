/*
 * Prints lines to stderr and forwards them to the attached sinks, with Write as the common path.
 * One mutex guards the sink list, the ids and the stderr level.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <mutex>
#include <vector>

namespace engine::Log {
namespace {
struct Sinks {
  std::mutex mutex;
  std::vector<std::pair<int, std::function<void(LogLevel, std::string_view)>>> list;
  int nextId = 1;
  LogLevel stderrLevel = LogLevel::Info;
};
// Built on first use, so logging also works during static initialization.
Sinks& sinks() {
  static Sinks s;
  return s;
}
}  // namespace

void Write(LogLevel level, std::string_view msg) {
  auto& s = sinks();
  // Sinks run from a copy after the lock is released, so a sink may itself log or remove sinks
  // without deadlock. A sink removed meanwhile can still get this line.
  std::vector<std::function<void(LogLevel, std::string_view)>> copy;
  {
    std::lock_guard lock(s.mutex);
    if (level >= s.stderrLevel) {
      const char* tag = level == LogLevel::Info ? "" : level == LogLevel::Warning ? "warning: " : "error: ";
      std::fprintf(stderr, "%s%.*s\n", tag, static_cast<int>(msg.size()), msg.data());
    }
    for (auto& [id, fn] : s.list) copy.push_back(fn);
  }
  for (auto& fn : copy) fn(level, msg);
}

void Info(std::string_view msg) { Write(LogLevel::Info, msg); }
void Warning(std::string_view msg) { Write(LogLevel::Warning, msg); }
void Error(std::string_view msg) { Write(LogLevel::Error, msg); }

int AddSink(std::function<void(LogLevel, std::string_view)> sink) {
  auto& s = sinks();
  std::lock_guard lock(s.mutex);
  int id = s.nextId++;
  s.list.emplace_back(id, std::move(sink));
  return id;
}

void RemoveSink(int id) {
  auto& s = sinks();
  std::lock_guard lock(s.mutex);
  std::erase_if(s.list, [id](auto& p) { return p.first == id; });
}

void SetStderrLevel(LogLevel level) {
  auto& s = sinks();
  std::lock_guard lock(s.mutex);
  s.stderrLevel = level;
}

std::string Redact(std::string_view secret) {
  // Short values are masked whole: "abc" gives "***", while "abcdefgh" gives "****efgh".
  if (secret.size() <= 4) return std::string(secret.size(), '*');
  return "****" + std::string(secret.substr(secret.size() - 4));
}

}  // namespace engine::Log
