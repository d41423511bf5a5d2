/*
 * Tests the HTTP client against small servers that run inside the test process on the loopback
 * address. A request is started with Get or PostForm and moves on while the test polls the client,
 * and completion callbacks run from Poll alone. A gate shared with the server handlers holds
 * answers back, so tests can act on a request that is known to be in flight. Further tests cover
 * refused URLs and headers, broken answers, the installed current client, URL encoding, and TLS
 * with a certificate made for the test.
 */
#include <gtest/gtest.h>

#include <vector>

#include "NetTestSupport.h"
#include "engine/net/HttpClient.h"
#include "engine/net/UrlEncode.h"
#include "support/TempDir.h"

namespace {
using engine::HttpClient;
using engine::HttpOutcome;
using engine::HttpRequest;
using nettest::PollUntil;

// What the echo handler last received. The handler writes it on a server thread while the test
// reads it on its own, so both sides take the mutex.
struct Received {
  std::mutex mutex;
  std::string method;
  std::string body;
  std::string contentType;
  std::string extra;
};

class HttpClientTest : public ::testing::Test {
 protected:
  httplib::Server server;
  Received received;
  // Handlers block in Enter until the test calls Release, and Arrived tells how many have come
  // that far.
  nettest::Gate gate;
  // A plain int that the server threads read, so a test must set it before it starts its first
  // request.
  int barrierCount = 0;
  std::unique_ptr<nettest::ServerThread> thread;
  HttpClient client;

  void SetUp() override {
    server.Post("/echo", [this](const httplib::Request& req, httplib::Response& res) {
      std::lock_guard lock(received.mutex);
      received.method = req.method;
      received.body = req.body;
      received.contentType = req.get_header_value("Content-Type");
      received.extra = req.get_header_value("X-Extra");
      res.set_content("ok", "text/plain");
    });
    server.Get("/hello", [](const httplib::Request&, httplib::Response& res) { res.set_content("hi", "text/plain"); });
    server.Get(R"(/status/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
      res.status = std::stoi(req.matches[1]);
      // A 204 answer carries no body, so no content is set for it.
      if (res.status != 204) res.set_content("nope", "text/plain");
    });
    server.Get("/hang", [this](const httplib::Request&, httplib::Response& res) {
      gate.Enter();
      res.set_content("late", "text/plain");
    });
    server.Get("/barrier", [this](const httplib::Request&, httplib::Response& res) {
      gate.Enter();
      // Decided only after the gate has opened: "together" means that at least barrierCount
      // requests had arrived by then.
      res.set_content(gate.Arrived() >= barrierCount ? "together" : "alone", "text/plain");
    });
    thread = std::make_unique<nettest::ServerThread>(server);
    // A fatal failure in SetUp keeps the test body from running against a server that has no port.
    ASSERT_GT(thread->Port(), 0);
  }

  // The client goes first (declared last), closing its connections, then the server thread.
  void TearDown() override { gate.Release(); }

  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(thread->Port()) + path; }
};

TEST_F(HttpClientTest, PostsOrderedFormFieldsWithTheGivenHeaders) {
  int calls = 0;
  auto request = client.PostForm(Url("/echo"), {{"userId", "a b&c=d"}, {"score", "12"}, {"\xC3\xBC", "x+y"}},
                                 {{"Content-Type", "application/json"}, {"X-Extra", "v1"}});
  request->SetOnComplete([&](HttpRequest& r) {
    ++calls;
    EXPECT_TRUE(r.IsDone());
  });
  ASSERT_TRUE(PollUntil(client, [&] { return calls > 0; }));
  EXPECT_TRUE(request->Succeeded());
  EXPECT_EQ(request->Outcome(), HttpOutcome::Success);
  EXPECT_EQ(request->Status(), 200);
  EXPECT_EQ(request->Body(), "ok");
  EXPECT_EQ(request->Error(), "");
  std::lock_guard lock(received.mutex);
  EXPECT_EQ(received.method, "POST");
  // A space becomes %20 and not a plus sign, while & and = inside a value are escaped so that they
  // cannot split the field. Names are encoded like values, and the fields keep their order.
  EXPECT_EQ(received.body, "userId=a%20b%26c%3Dd&score=12&%C3%BC=x%2By");
  // The caller's content type replaces the default one, though the body is still encoded as a
  // form.
  EXPECT_EQ(received.contentType, "application/json");
  EXPECT_EQ(received.extra, "v1");
  // More polls after the end must not run the callback again.
  for (int i = 0; i < 5; ++i) client.Poll();
  EXPECT_EQ(calls, 1);
}

TEST_F(HttpClientTest, FormContentTypeByDefault) {
  auto request = client.PostForm(Url("/echo"), {{"k", "v"}});
  ASSERT_TRUE(PollUntil(client, [&] { return request->IsDone(); }));
  EXPECT_TRUE(request->Succeeded());
  std::lock_guard lock(received.mutex);
  EXPECT_EQ(received.contentType, "application/x-www-form-urlencoded");
  EXPECT_EQ(received.body, "k=v");
}

TEST_F(HttpClientTest, StatusCodesDecideSuccess) {
  struct Case {
    std::string path;
    HttpOutcome outcome;
    int status;
    std::string body;
  };
  const Case cases[] = {
      {"/hello", HttpOutcome::Success, 200, "hi"},
      {"/status/204", HttpOutcome::Success, 204, ""},
      {"/status/404", HttpOutcome::HttpError, 404, "nope"},
      {"/status/500", HttpOutcome::HttpError, 500, "nope"},
  };
  for (const auto& c : cases) {
    auto request = client.Get(Url(c.path));
    ASSERT_TRUE(PollUntil(client, [&] { return request->IsDone(); })) << c.path;
    EXPECT_EQ(request->Outcome(), c.outcome) << c.path;
    EXPECT_EQ(request->Succeeded(), c.outcome == HttpOutcome::Success) << c.path;
    EXPECT_EQ(request->Status(), c.status) << c.path;
    EXPECT_EQ(request->Body(), c.body) << c.path;
    // The error text is empty exactly when the request succeeded. An HTTP error still keeps its
    // status and body.
    EXPECT_EQ(request->Error().empty(), c.outcome == HttpOutcome::Success) << c.path;
  }
  auto missing = client.Get(Url("/status/404"));
  ASSERT_TRUE(PollUntil(client, [&] { return missing->IsDone(); }));
  EXPECT_EQ(missing->Error(), "HTTP 404");
}

TEST_F(HttpClientTest, AbortMidRequestEndsAtOnceAndCallsBackOnce) {
  int calls = 0;
  auto request = client.Get(Url("/hang"));
  request->SetOnComplete([&](HttpRequest&) { ++calls; });
  // Waits until the handler has been entered, so the abort meets a request that the server is
  // already working on.
  ASSERT_TRUE(PollUntil(client, [&] { return gate.Arrived() == 1; }));
  EXPECT_FALSE(request->IsDone());
  request->Abort();
  // The abort takes effect without a Poll: state, outcome and active count change at once, and
  // only the callback waits.
  EXPECT_TRUE(request->IsDone());
  EXPECT_EQ(request->Outcome(), HttpOutcome::Aborted);
  EXPECT_FALSE(request->Succeeded());
  EXPECT_EQ(client.ActiveCount(), 0u);
  EXPECT_EQ(calls, 0) << "callbacks run from Poll only";
  for (int i = 0; i < 5; ++i) client.Poll();
  EXPECT_EQ(calls, 1);
  // Aborting a finished request changes nothing and does not queue a second callback.
  request->Abort();
  client.Poll();
  EXPECT_EQ(calls, 1);
}

TEST_F(HttpClientTest, DroppingARunningRequestCleansUp) {
  bool called = false;
  auto request = client.Get(Url("/hang"));
  request->SetOnComplete([&](HttpRequest&) { called = true; });
  ASSERT_TRUE(PollUntil(client, [&] { return gate.Arrived() == 1; }));
  // This was the caller's only handle, and dropping it ends the transfer at once, without an abort
  // or a poll.
  request.reset();
  EXPECT_EQ(client.ActiveCount(), 0u);
  // Lets the late answer go out. The polls that follow give it a chance to arrive, and the
  // callback must still not run.
  gate.Release();
  for (int i = 0; i < 20; ++i) client.Poll();
  EXPECT_FALSE(called);
}

TEST_F(HttpClientTest, ClosingTheClientEndsRunningRequests) {
  // A separate client, so that it can be destroyed while its request is running and the handle is
  // still held.
  auto other = std::make_unique<HttpClient>();
  auto request = other->Get(Url("/hang"));
  ASSERT_TRUE(PollUntil(*other, [&] { return gate.Arrived() == 1; }));
  other.reset();
  EXPECT_TRUE(request->IsDone());
  EXPECT_EQ(request->Outcome(), HttpOutcome::TransportError);
  EXPECT_EQ(request->Error(), "HTTP client closed");
  // The request has outlived its client. These two calls have no result to check, but they must
  // not reach into the client that is gone.
  request->Abort();
  request->SetOnComplete([](HttpRequest&) {});
}

TEST_F(HttpClientTest, TransportTimeoutIsABackstop) {
  EXPECT_EQ(client.TransportTimeout(), HttpClient::kDefaultTimeout);
  // Set before the request starts. The handler stays blocked for the whole test, so only the
  // timeout can end this request.
  client.SetTransportTimeout(std::chrono::milliseconds(300));
  auto request = client.Get(Url("/hang"));
  ASSERT_TRUE(PollUntil(client, [&] { return request->IsDone(); }));
  EXPECT_EQ(request->Outcome(), HttpOutcome::TransportError);
  EXPECT_NE(request->Error().find("timed out"), std::string::npos) << request->Error();
}

TEST_F(HttpClientTest, ConcurrentRequestsAreInFlightTogether) {
  barrierCount = 6;
  std::vector<std::shared_ptr<HttpRequest>> requests;
  for (int i = 0; i < barrierCount; ++i) requests.push_back(client.Get(Url("/barrier")));
  // Every request must reach the server before any is answered.
  ASSERT_TRUE(PollUntil(client, [&] { return gate.Arrived() == barrierCount; }));
  // Opened only after all six requests have arrived, so each handler counts six and answers
  // "together". A client that sent them one at a time would never get past the wait above.
  gate.Release();
  ASSERT_TRUE(PollUntil(client, [&] {
    for (auto& r : requests) {
      if (!r->IsDone()) return false;
    }
    return true;
  }));
  for (auto& r : requests) {
    EXPECT_TRUE(r->Succeeded()) << r->Error();
    EXPECT_EQ(r->Body(), "together");
  }
}

TEST_F(HttpClientTest, CallbacksMayStartAndDropRequests) {
  std::shared_ptr<HttpRequest> first = client.Get(Url("/hello"));
  std::shared_ptr<HttpRequest> second;
  // Starts a request from inside Poll and drops the handle of the one being reported. The client
  // therefore has to keep that request, and the callback stored in it, alive until the callback
  // returns.
  first->SetOnComplete([&](HttpRequest& r) {
    EXPECT_EQ(r.Body(), "hi");
    second = client.Get(Url("/status/404"));
    first.reset();  // the last handle of the request being reported
  });
  ASSERT_TRUE(PollUntil(client, [&] { return second && second->IsDone(); }));
  EXPECT_FALSE(first);
  EXPECT_EQ(second->Status(), 404);
  int late = 0;
  second->SetOnComplete([&](HttpRequest&) { ++late; });
  client.Poll();
  client.Poll();
  EXPECT_EQ(late, 1) << "a callback set after the end runs on the next Poll";
}

TEST(HttpClientRefusal, NonLoopbackHttpAndOtherSchemesFailAtOnce) {
  HttpClient client;
  const char* urls[] = {
      "http://example.com/",
      "http://10.0.0.1/",
      "http://localhost.example.com/",
      "http://128.0.0.1/",
      "http://[::2]/",
      "http://[::ffff:8.8.8.8]/",
      "ftp://127.0.0.1/",
      "file:///etc/passwd",
      "not a url",
      "",
      "https://",
  };
  for (const char* url : urls) {
    int calls = 0;
    auto request = client.PostForm(url, {{"a", "b"}});
    // The request is already over when PostForm returns, so a callback set afterwards must still
    // be delivered by the next Poll.
    request->SetOnComplete([&](HttpRequest&) { ++calls; });
    EXPECT_TRUE(request->IsDone()) << url;
    EXPECT_EQ(request->Outcome(), HttpOutcome::Refused) << url;
    EXPECT_FALSE(request->Error().empty()) << url;
    client.Poll();
    EXPECT_EQ(calls, 1) << url;
  }
  auto plain = client.Get("http://example.com/");
  EXPECT_NE(plain->Error().find("loopback"), std::string::npos) << plain->Error();
  EXPECT_EQ(client.ActiveCount(), 0u);
}

TEST(HttpClientRefusal, HeadersWithLineBreaksAreRefused) {
  HttpClient client;
  // The line break would end this header and turn the rest of the value into a header of its own.
  auto request = client.PostForm("http://127.0.0.1:1/", {}, {{"X-A", "v\r\nX-Injected: 1"}});
  EXPECT_EQ(request->Outcome(), HttpOutcome::Refused);
  // A header name may not contain a space. Both outcomes are read without a Poll, so the refusal
  // happens within the call.
  auto badName = client.PostForm("http://127.0.0.1:1/", {}, {{"Bad Name", "v"}});
  EXPECT_EQ(badName->Outcome(), HttpOutcome::Refused);
}

TEST(HttpClientTransport, LoopbackHostsAreAllowedOverHttp) {
  HttpClient client;
  int port = nettest::ClosedPort();
  ASSERT_GT(port, 0);
  // The whole 127 range counts as loopback, as does the IPv6 form in brackets. Nothing answers on
  // the port, so a transport error, and not a refusal, shows that the URL was accepted and a
  // connection was tried.
  for (std::string host : {"127.0.0.1", "localhost", "127.0.0.2", "[::1]"}) {
    auto request = client.Get("http://" + host + ":" + std::to_string(port) + "/");
    ASSERT_TRUE(PollUntil(client, [&] { return request->IsDone(); })) << host;
    EXPECT_EQ(request->Outcome(), HttpOutcome::TransportError) << host << ": " << request->Error();
  }
}

TEST(HttpClientTransport, GarbageAnswerIsATransportError) {
  // The answer does not start with an HTTP status line, so the request must fail as a transport
  // error without any status being taken from it.
  nettest::RawServer raw("\x01\x02 this is not HTTP at all\r\n\r\n");
  ASSERT_GT(raw.Port(), 0);
  HttpClient client;
  auto request = client.PostForm("http://127.0.0.1:" + std::to_string(raw.Port()) + "/", {{"a", "1"}});
  ASSERT_TRUE(PollUntil(client, [&] { return request->IsDone(); }));
  EXPECT_EQ(request->Outcome(), HttpOutcome::TransportError);
  EXPECT_FALSE(request->Error().empty());
}

TEST(HttpClientCurrent, InstalledClientIsCurrentUntilDestroyed) {
  HttpClient& builtIn = HttpClient::Current();
  {
    // The inner scope ends the installed client's life. Its destructor has to withdraw it, or
    // Current would go on returning a reference to a destroyed object.
    HttpClient mine;
    HttpClient::SetCurrent(&mine);
    EXPECT_EQ(&HttpClient::Current(), &mine);
  }
  EXPECT_EQ(&HttpClient::Current(), &builtIn);
}

TEST(UrlEncode, KeepsUnreservedOnly) {
  EXPECT_EQ(engine::UrlEncode("AZaz09-._~"), "AZaz09-._~");
  EXPECT_EQ(engine::UrlEncode(" +&=/?%#\n"), "%20%2B%26%3D%2F%3F%25%23%0A");
  // Works on bytes and not on characters, so one letter of two UTF-8 bytes gives two escapes.
  EXPECT_EQ(engine::UrlEncode("\xC3\xA9"), "%C3%A9");
  // Fields keep their order, a repeated name is kept twice, and an empty value still gets its
  // equals sign.
  EXPECT_EQ(engine::FormEncode({{"a", "1"}, {"b c", ""}, {"a", "2"}}), "a=1&b%20c=&a=2");
  EXPECT_EQ(engine::FormEncode({}), "");
}

// TLS verification against a local server with a self-signed certificate for "localhost".
class HttpsTest : public ::testing::Test {
 protected:
  testsupport::TempDir dir;
  std::filesystem::path cert;
  std::filesystem::path key;
  // Declared before thread, which refers to this server and so has to be gone first. TearDown also
  // ends the thread explicitly.
  std::unique_ptr<httplib::SSLServer> server;
  std::unique_ptr<nettest::ServerThread> thread;

  void SetUp() override {
    ASSERT_TRUE(nettest::MakeLocalhostCertificate(dir.path(), cert, key));
    server = std::make_unique<httplib::SSLServer>(cert.c_str(), key.c_str());
    ASSERT_TRUE(server->is_valid());
    server->Get("/hello", [](const httplib::Request&, httplib::Response& res) { res.set_content("hi", "text/plain"); });
    thread = std::make_unique<nettest::ServerThread>(*server);
    ASSERT_GT(thread->Port(), 0);
  }
  void TearDown() override { thread.reset(); }

  std::shared_ptr<HttpRequest> Fetch(HttpClient& client, const std::string& host) {
    auto request = client.Get("https://" + host + ":" + std::to_string(thread->Port()) + "/hello");
    // Uses EXPECT because the fatal ASSERT form returns without a value and does not compile in a
    // function that returns one.
    EXPECT_TRUE(PollUntil(client, [&] { return request->IsDone(); }));
    return request;
  }
};

TEST_F(HttpsTest, UntrustedCertificateIsRejected) {
  HttpClient client;
  // No CA file has been set, so nothing vouches for the self-signed certificate.
  auto request = Fetch(client, "localhost");
  EXPECT_EQ(request->Outcome(), HttpOutcome::TransportError) << request->Error();
}

TEST_F(HttpsTest, TrustedCertificateWorksOnlyForItsHostName) {
  HttpClient client;
  // The certificate signed itself, so the same file also serves as the authority to trust.
  client.SetCaFile(cert.string());
  auto good = Fetch(client, "localhost");
  EXPECT_TRUE(good->Succeeded()) << good->Error();
  EXPECT_EQ(good->Body(), "hi");
  // Server and trusted certificate are the same as before. Only the name differs, and the
  // certificate was made for "localhost".
  auto wrongName = Fetch(client, "127.0.0.1");
  EXPECT_EQ(wrongName->Outcome(), HttpOutcome::TransportError) << "host name not verified";
}

}  // namespace
