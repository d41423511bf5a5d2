// Which links may leave the game: well-formed http, https and mailto URLs of plain ASCII only.
#include <gtest/gtest.h>

#include <string>

#include "engine/platform/UrlOpener.h"

namespace {

TEST(UrlOpener, AcceptsOnlyWellFormedLinks) {
  using namespace std::string_literals;
  struct Case {
    // A std::string can hold a zero byte. The row with \0 uses the s suffix to keep its full
    // length; as a plain C string it would end at "ok" and look like a well-formed link.
    std::string url;
    bool allowed;
  };
  // The refused port is above 65535, and "%zz" and "%4" lack two hex digits after the percent
  // sign. The last row adds kMaxLength letters to a 20 character prefix, so only its length is
  // wrong.
  const Case cases[] = {
      {"https://example.com/privacy", true},
      {"HTTP://Example.com:8080/a?b=c&d=%20e#top", true},
      {"https://[::1]:443/", true},
      {"mailto:support@example.com?subject=Fennick%20help", true},
      {"https://example.com/a(b)*,;=~_.-+!@", true},
      {"https://example.com/$(id)", false},
      {"https://example.com/`id`", false},
      {"https://example.com/'quoted'", false},
      {"https://example.com/\"x\"", false},
      {"https://example.com/a b", false},
      {"https://example.com/\x01", false},
      {"https://example.com/\x7f", false},
      {"https://example.com/\xE2\x80\xAE"
       "gpj.exe",
       false},  // right-to-left override
      {"https://example.com/ok\0; rm -rf ~"s, false},
      {"https://example.com/%zz", false},
      {"https://example.com/%4", false},
      {"https://", false},
      {"https:///path", false},
      {"https://host:/x", false},
      {"https://host:99999999/x", false},
      {"https://user@host/", false},
      {"https:example.com", false},
      {"mailto:", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"", false},
      {"https://example.com/" + std::string(engine::UrlOpener::kMaxLength, 'a'), false},
  };
  // Printing the URL tells which row failed, as all rows share this one line.
  for (const auto& c : cases) EXPECT_EQ(engine::UrlOpener::IsAllowed(c.url), c.allowed) << c.url;
}

}  // namespace
