/*
 * Decides from text alone, with no name lookup, whether a host is loopback, a scheme is permitted
 * and header fields are well formed. The transport feeds the loopback result and the lower-cased
 * scheme into the scheme check. The scheme and header checks return an empty string for success,
 * and otherwise a reason that ends up as the refused request's error.
 */
#include "engine/net/HttpRules.h"

#include <arpa/inet.h>

#include <algorithm>
#include <cctype>

namespace engine::http_rules {

std::string Lower(std::string_view text) {
  std::string out(text);
  // tolower is undefined for negative values, so bytes above 0x7F go through unsigned char first.
  for (auto& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

bool IsLoopbackHost(std::string_view name) {
  const std::string host = Lower(name);
  if (host == "localhost") return true;
  if (host.size() > 2 && host.front() == '[' && host.back() == ']') {
    in6_addr a6{};
    return inet_pton(AF_INET6, host.substr(1, host.size() - 2).c_str(), &a6) == 1 && IN6_IS_ADDR_LOOPBACK(&a6);
  }
  in_addr a4{};
  return inet_pton(AF_INET, host.c_str(), &a4) == 1 && (ntohl(a4.s_addr) >> 24) == 127;
}

std::string CheckScheme(const std::string& scheme, bool loopback) {
  if (scheme == "http") return loopback ? "" : "plain http is only allowed to loopback hosts; use https";
  if (scheme != "https") return "unsupported scheme '" + scheme + "'";
  return {};
}

namespace {
bool IsTokenChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) ||
         std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
}
}  // namespace

std::string CheckHeaders(const HttpFields& headers) {
  for (const auto& [name, value] : headers) {
    if (name.empty() || !std::all_of(name.begin(), name.end(), IsTokenChar)) return "invalid header name";
    // The length 3 is explicit because the set contains a NUL, at which a plain C string would
    // end.
    if (value.find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos)
      return "invalid value of header " + name;
  }
  return {};
}

}  // namespace engine::http_rules
