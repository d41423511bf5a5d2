#pragma once
// Tolerant reading of JSON records, one field at a time: an absent key, a null, or a value of
// the wrong type keeps the field's current value, and nothing here throws a JSON error.
// Each record's from_json calls these with the rules of its file format.
#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

using Json = nlohmann::ordered_json;

struct JsonField {
  // Which JSON numbers an integer or enum field takes.
  enum class Numbers {
    Any,       // any number; a fraction is cut toward zero; a value outside the field's range is refused
    Integers,  // integers only ("7", not "7.0" or "7e0")
  };
  // What a list key that is absent, null or not an array does to the list.
  enum class MissingList {
    Empties,  // the list reads as empty
    Keeps,    // the list keeps its entries
  };

  // Reads j[key] into `field`. Texts, bools and numbers take only their own JSON type; a record
  // takes only an object, read by the record's from_json into a copy of the field.
  template <class T>
  static void Read(const Json& j, const char* key, T& field, Numbers numbers) {
    if (!j.is_object()) return;
    auto it = j.find(key);
    if (it == j.end() || it->is_null()) return;
    try {
      if constexpr (std::is_same_v<T, std::string>) {
        if (it->is_string()) field = it->template get<std::string>();
      } else if constexpr (std::is_same_v<T, bool>) {
        if (it->is_boolean()) field = it->template get<bool>();
      } else if constexpr (std::is_enum_v<T>) {
        std::underlying_type_t<T> value{};
        if (ReadInteger(*it, value, numbers)) field = static_cast<T>(value);
      } else if constexpr (std::is_integral_v<T>) {
        ReadInteger(*it, field, numbers);
      } else if constexpr (std::is_floating_point_v<T>) {
        if (it->is_number()) field = it->template get<T>();
      } else {
        if (!it->is_object()) return;
        T value = field;
        it->get_to(value);
        field = std::move(value);
      }
    } catch (const Json::exception&) {
      // A value of the wrong shape keeps the current one.
    }
  }

  // Reads the array j[key] into `list`, replacing its entries; entries that are not objects are
  // skipped.
  template <class T>
  static void ReadList(const Json& j, const char* key, std::vector<T>& list, MissingList missing) {
    auto it = j.is_object() ? j.find(key) : j.end();
    if (it == j.end() || !it->is_array()) {
      if (missing == MissingList::Empties) list.clear();
      return;
    }
    std::vector<T> out;
    for (const auto& item : *it) {
      if (!item.is_object()) continue;
      T value{};
      item.get_to(value);
      out.push_back(std::move(value));
    }
    list = std::move(out);
  }

  template <class T>
  static Json ToArray(const std::vector<T>& list) {
    Json a = Json::array();
    for (const auto& v : list) a.push_back(Json(v));
    return a;
  }

 private:
  template <class I>
  static bool ReadInteger(const Json& v, I& out, Numbers numbers) {
    if (v.is_number_unsigned()) {
      // A whole number out of the field's range is refused like a fraction out of range.
      const auto value = v.template get<std::uint64_t>();
      if (value > static_cast<std::uint64_t>(std::numeric_limits<I>::max())) return false;
      out = static_cast<I>(value);
      return true;
    }
    if (v.is_number_integer()) {
      const auto value = v.template get<std::int64_t>();
      if constexpr (std::is_signed_v<I>) {
        if (value < static_cast<std::int64_t>(std::numeric_limits<I>::min()) ||
            value > static_cast<std::int64_t>(std::numeric_limits<I>::max()))
          return false;
      } else {
        if (value < 0 || static_cast<std::uint64_t>(value) > std::numeric_limits<I>::max()) return false;
      }
      out = static_cast<I>(value);
      return true;
    }
    if (numbers == Numbers::Integers || !v.is_number_float()) return false;
    // Converting a float whose whole part does not fit is undefined: such a value is refused.
    const double whole = std::trunc(v.template get<double>());
    constexpr double kLow = static_cast<double>(std::numeric_limits<I>::min());
    constexpr double kEnd = static_cast<double>(std::numeric_limits<I>::max() / 2 + 1) * 2.0;
    if (!(whole >= kLow && whole < kEnd)) return false;
    out = static_cast<I>(whole);
    return true;
  }
};
