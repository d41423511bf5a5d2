#pragma once
// The checks every HTTP transport makes before a request may leave: hosts, schemes and header fields.
#include <string>
#include <string_view>

#include "engine/net/HttpClient.h"

namespace engine::http_rules {

std::string Lower(std::string_view text);
// "localhost", 127.0.0.0/8 or [::1] (any case).
bool IsLoopbackHost(std::string_view host);
// Empty when a request of this (lower-case) scheme may go to a host that is or isn't loopback; otherwise why not.
std::string CheckScheme(const std::string& scheme, bool loopback);
// Empty when `url` may be requested; otherwise why not. `loopback` tells whether its host is one.
// Each transport parses the URL its own way (defined beside it).
std::string CheckUrlParts(const std::string& url, bool& loopback);
// Empty when every name is a token and no value holds CR, LF or NUL; otherwise why not.
std::string CheckHeaders(const HttpFields& headers);

}  // namespace engine::http_rules
