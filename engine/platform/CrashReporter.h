#pragma once
// Crash-report keys. LocalCrashReporter keeps them in memory (nothing leaves the machine) and
// logs only redacted values.
#include <map>
#include <string>

namespace engine {

class CrashReporter {
 public:
  virtual ~CrashReporter() = default;
  virtual void SetCustomKey(const std::string& key, const std::string& value) = 0;
  virtual void SetUserId(const std::string& id) = 0;
};

class LocalCrashReporter : public CrashReporter {
 public:
  void SetCustomKey(const std::string& key, const std::string& value) override;
  void SetUserId(const std::string& id) override;
  const std::map<std::string, std::string>& CustomKeys() const { return keys_; }
  const std::string& UserId() const { return userId_; }

 private:
  std::map<std::string, std::string> keys_;
  std::string userId_;
};

}  // namespace engine
