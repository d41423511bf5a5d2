/*
 * Appends JSON text piece by piece to one string, with a single flag telling whether the next
 * member or element needs a comma before it. Opening an object or array sets the flag, and closing
 * one clears it so that a following sibling gets its comma. No stack of open levels is kept, so
 * callers must balance the begin and end calls themselves.
 */
#include "src/playerdata/JsonTextWriter.h"

#include <charconv>
#include <nlohmann/json.hpp>

#include "engine/crypto/Cipher.h"

void JsonTextWriter::Separator() {
  if (!first_) text_ += ',';
  first_ = false;
}

// Writes no comma itself: an object used as a member's value needs Key first, and one inside an
// array needs BeginArrayItem first.
void JsonTextWriter::BeginObject() {
  text_ += '{';
  first_ = true;
}

void JsonTextWriter::EndObject() {
  text_ += '}';
  first_ = false;
}

void JsonTextWriter::BeginArray(std::string_view key) {
  Key(key);
  text_ += '[';
  first_ = true;
}

void JsonTextWriter::BeginArrayItem() {
  if (!first_) text_ += ',';
  first_ = true;
}

void JsonTextWriter::EndArray() {
  text_ += ']';
  first_ = false;
}

void JsonTextWriter::Key(std::string_view key) {
  Separator();
  String(key);
  text_ += ':';
}

void JsonTextWriter::Field(std::string_view key, std::string_view value) {
  Key(key);
  String(value);
}

void JsonTextWriter::Field(std::string_view key, std::int64_t value) {
  Key(key);
  // The longest value, -9223372036854775808, takes 20 characters. to_chars adds no terminator, so
  // the end pointer marks where the digits stop.
  char buf[24];
  auto end = std::to_chars(buf, buf + sizeof buf, value).ptr;
  text_.append(buf, end);
}

void JsonTextWriter::Field(std::string_view key, bool value) {
  Key(key);
  text_ += value ? "true" : "false";
}

void JsonTextWriter::String(std::string_view value) {
  if (!engine::IsValidUtf8(value)) {
    // Rare: let the library replace the bad bytes exactly as a document dump would.
    text_ += nlohmann::ordered_json(std::string(value)).dump(-1, ' ', false,
                                                            nlohmann::ordered_json::error_handler_t::replace);
    // The library's dump already includes the surrounding quotes.
    return;
  }
  static constexpr char kHex[] = "0123456789abcdef";
  text_ += '"';
  for (char ch : value) {
    // As a signed char, a UTF-8 byte from 0x80 up would be negative and pass the control-character
    // test below.
    const auto c = static_cast<unsigned char>(ch);
    switch (c) {
      case '"': text_ += "\\\""; break;
      case '\\': text_ += "\\\\"; break;
      case '\b': text_ += "\\b"; break;
      case '\f': text_ += "\\f"; break;
      case '\n': text_ += "\\n"; break;
      case '\r': text_ += "\\r"; break;
      case '\t': text_ += "\\t"; break;
      default:
        if (c < 0x20) {
          text_ += "\\u00";
          text_ += kHex[c >> 4];
          text_ += kHex[c & 0xF];
        } else {
          text_ += ch;
        }
    }
  }
  text_ += '"';
}
