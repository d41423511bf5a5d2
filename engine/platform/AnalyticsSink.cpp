/*
 * Records analytics events twice: as JSON lines on disk and as a list in memory. LogEvent builds
 * the JSON, takes the mutex to store the event and read the user id, and hands the text to Append
 * after releasing it. The query methods return copies made under the same mutex, so a caller's
 * result does not change as later events arrive. A file that cannot be opened costs the line on
 * disk, while the memory record still has the event.
 */
#include "engine/platform/AnalyticsSink.h"

#include <fcntl.h>
#include <unistd.h>

#include <charconv>
#include <nlohmann/json.hpp>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/storage/DataFolder.h"

namespace engine {

namespace {
std::string NumberText(double v) {
  // The shortest form of a double needs at most 24 characters, so 32 are enough and the result
  // needs no error check. 0.5 gives "0.5" and 3.0 gives "3".
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}
}  // namespace

std::optional<std::string> AnalyticsEvent::Param(const std::string& key) const {
  for (const auto& p : params) {
    if (p.key != key) continue;
    if (auto* s = std::get_if<std::string>(&p.value)) return *s;
    return NumberText(std::get<double>(p.value));
  }
  return std::nullopt;
}

LocalAnalyticsSink::LocalAnalyticsSink(std::filesystem::path file) : file_(std::move(file)) {}

void LocalAnalyticsSink::LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& params) {
  nlohmann::ordered_json line;
  line["name"] = name;
  nlohmann::ordered_json p = nlohmann::ordered_json::object();
  for (const auto& param : params) {
    if (auto* s = std::get_if<std::string>(&param.value))
      p[param.key] = *s;
    else
      p[param.key] = std::get<double>(param.value);
  }
  line["params"] = std::move(p);
  std::string text;
  {
    // Append and FilePath lock this non-recursive mutex again, so the block must end before Append
    // is called.
    std::lock_guard lock(mutex_);
    events_.push_back({name, params});
    if (!userId_.empty()) line["userId"] = userId_;
  }
  // Invalid UTF-8 in a value must not stop the record: replace it in the file.
  text = line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
  Append(text);
}

void LocalAnalyticsSink::SetUserId(const std::string& id) {
  std::lock_guard lock(mutex_);
  userId_ = id;
}

std::vector<AnalyticsEvent> LocalAnalyticsSink::Events() const {
  std::lock_guard lock(mutex_);
  return events_;
}

std::vector<AnalyticsEvent> LocalAnalyticsSink::EventsNamed(const std::string& name) const {
  std::lock_guard lock(mutex_);
  std::vector<AnalyticsEvent> out;
  for (const auto& e : events_)
    if (e.name == name) out.push_back(e);
  return out;
}

std::vector<std::string> LocalAnalyticsSink::EventNames() const {
  std::lock_guard lock(mutex_);
  std::vector<std::string> out;
  for (const auto& e : events_) out.push_back(e.name);
  return out;
}

std::string LocalAnalyticsSink::UserId() const {
  std::lock_guard lock(mutex_);
  return userId_;
}

void LocalAnalyticsSink::Clear() {
  std::lock_guard lock(mutex_);
  // The file and the user id stay.
  events_.clear();
}

void LocalAnalyticsSink::SetFileEnabled(bool on) {
  std::lock_guard lock(mutex_);
  fileEnabled_ = on;
}

std::filesystem::path LocalAnalyticsSink::FilePath() const {
  std::lock_guard lock(mutex_);
  return file_.empty() ? DataFolder::Path() / kFileName : file_;
}

void LocalAnalyticsSink::Append(const std::string& line) {
  std::filesystem::path path;
  {
    std::lock_guard lock(mutex_);
    if (!fileEnabled_) return;
  }
  path = FilePath();
  std::error_code ec;
  // A missing file sets ec and skips the move. The limit is 4194304 bytes: a file of exactly that
  // size still grows, one byte more moves it, replacing an earlier ".1".
  auto size = std::filesystem::file_size(path, ec);
  if (!ec && size > kMaxFileBytes) std::filesystem::rename(path, path.string() + ".1", ec);
  int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return;  // analytics never breaks the game
  std::string data = line + "\n";
  const char* p = data.data();
  std::size_t left = data.size();
  while (left > 0) {
    // write may take only part of the data, so the loop goes on from the first unwritten byte.
    ssize_t n = ::write(fd, p, left);
    if (n <= 0) break;
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  ::close(fd);
}

}  // namespace engine
