// Which URLs a request may go to: the same answers with a network transport and without one.
#include <gtest/gtest.h>

#include <string>

#include "engine/net/HttpClient.h"

namespace {

// `allowed` means CheckUrl returns an empty reason; `loopback` is the flag it should report
// through its pointer.
struct UrlCase {
  const char* url;
  bool allowed;
  bool loopback;
};

TEST(UrlRules, HttpsAnywhereAndPlainHttpOnlyToLoopbackHosts) {
  const UrlCase cases[] = {
      {"https://example.com/x", true, false},
      {"HTTPS://Example.COM", true, false},
      {"https://user@host.example/path?q=1#f", true, false},
      {"http://127.0.0.1:8080/login", true, true},
      {"http://127.9.9.9/", true, true},
      {"http://localhost/", true, true},
      {"http://LocalHost:9/", true, true},
      {"http://[::1]:9/", true, true},
      {"http://example.com@127.0.0.1/", true, true},
      {"http://example.com/", false, false},
      {"http://127.0.0.1@example.com/", false, false},
      {"http://128.0.0.1/", false, false},
      {"http://localhost.example.com/", false, false},
      {"http://[::2]/", false, false},
      {"http://[::ffff:8.8.8.8]/", false, false},
      {"ftp://127.0.0.1/", false, true},
      {"file:///etc/passwd", false, false},
      {"not a url", false, false},
      {"", false, false},
      {"https://", false, false},
  };
  for (const UrlCase& c : cases) {
    // Starts as the opposite of the expected answer, so a flag that CheckUrl never sets fails the
    // comparison.
    bool loopback = !c.loopback;
    const std::string why = engine::HttpClient::CheckUrl(c.url, &loopback);
    EXPECT_EQ(why.empty(), c.allowed) << c.url << ": " << why;
    if (c.allowed || c.loopback) {
      EXPECT_EQ(loopback, c.loopback) << c.url;
    }
  }
  EXPECT_NE(engine::HttpClient::CheckUrl("http://example.com/").find("loopback"), std::string::npos);
}

}  // namespace
