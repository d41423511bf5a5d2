#pragma once
// Compact JSON text built by appending, for records saved often: the same text as
// nlohmann::ordered_json::dump() with invalid UTF-8 replaced, without building a document first.
#include <cstdint>
#include <string>
#include <string_view>

class JsonTextWriter {
 public:
  void BeginObject();
  void EndObject();
  void BeginArray(std::string_view key);
  void BeginArrayItem();  // before each array element after the first is written
  void EndArray();
  void Key(std::string_view key);
  void Field(std::string_view key, std::string_view value);
  void Field(std::string_view key, const std::string& value) { Field(key, std::string_view(value)); }
  void Field(std::string_view key, const char* value) { Field(key, std::string_view(value)); }
  void Field(std::string_view key, std::int64_t value);
  void Field(std::string_view key, std::int32_t value) { Field(key, static_cast<std::int64_t>(value)); }
  void Field(std::string_view key, bool value);

  std::string& text() { return text_; }

 private:
  void Separator();
  void String(std::string_view value);
  std::string text_;
  bool first_ = true;
};
