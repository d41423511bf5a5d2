#pragma once
// Analytics service. LocalAnalyticsSink appends each event as one JSON line to a file in the
// data folder ({"name":..,"params":{..},"userId":..}) and keeps an in-memory record that tests
// read. Callers pass no secrets: ids arrive already redacted.
#include <cstddef>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace engine {

struct AnalyticsParameter {
  std::string key;
  std::variant<std::string, double> value;  // text, or a typed number ("value" of ad revenue)
};

struct AnalyticsEvent {
  std::string name;
  std::vector<AnalyticsParameter> params;
  // Text of the first parameter named `key` (numbers in shortest form); nullopt when absent.
  std::optional<std::string> Param(const std::string& key) const;
};

class AnalyticsSink {
 public:
  virtual ~AnalyticsSink() = default;
  virtual void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& params) = 0;
  virtual void SetUserId(const std::string& id) = 0;
};

class LocalAnalyticsSink : public AnalyticsSink {
 public:
  static constexpr const char* kFileName = "analytics_events.jsonl";
  // A file past this size is moved to "<name>.1" before the next line.
  static constexpr std::size_t kMaxFileBytes = 4u << 20;

  // `file` empty: kFileName in the current data folder (looked up at each write).
  explicit LocalAnalyticsSink(std::filesystem::path file = {});

  void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& params) override;
  void SetUserId(const std::string& id) override;

  std::vector<AnalyticsEvent> Events() const;
  // Events with this name, in order.
  std::vector<AnalyticsEvent> EventsNamed(const std::string& name) const;
  std::vector<std::string> EventNames() const;
  std::string UserId() const;
  void Clear();
  // Switches the file off (memory only) or on.
  void SetFileEnabled(bool on);
  std::filesystem::path FilePath() const;

 private:
  void Append(const std::string& line);
  mutable std::mutex mutex_;
  std::filesystem::path file_;
  bool fileEnabled_ = true;
  std::vector<AnalyticsEvent> events_;
  std::string userId_;
};

}  // namespace engine
