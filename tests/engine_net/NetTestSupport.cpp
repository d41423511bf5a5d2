/*
 * Opens loopback sockets and writes a short-lived TLS key and certificate for tests.
 * ListenLoopback gets a kernel-chosen port, which RawServer serves from its own thread and
 * ClosedPort gives up again at once. An atomic flag set in RawServer's destructor ends that
 * thread. The certificate function shares no state with the sockets: it builds everything in
 * memory, then writes two PEM files.
 */
#include "NetTestSupport.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>

namespace nettest {
namespace {
// The zeroed address asks for port 0, so the kernel picks a free one and only getsockname, after
// bind, can tell which. On failure `port` keeps the caller's value.
int ListenLoopback(int& port) {
  int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof addr;
  if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || listen(fd, 16) != 0 ||
      getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
    close(fd);
    return -1;
  }
  port = ntohs(addr.sin_port);
  return fd;
}
}  // namespace

RawServer::RawServer(std::string reply) : reply_(std::move(reply)) {
  listenFd_ = ListenLoopback(port_);
  if (listenFd_ < 0) return;
  thread_ = std::thread([this] {
    // The 20 ms poll timeout lets the loop see stop_ soon; a blocking accept could hold up the
    // destructor's join forever.
    while (!stop_) {
      pollfd p{listenFd_, POLLIN, 0};
      if (poll(&p, 1, 20) <= 0) continue;
      int conn = accept(listenFd_, nullptr, nullptr);
      if (conn < 0) continue;
      char buffer[4096];
      pollfd c{conn, POLLIN, 0};
      // Waits up to 2 s for a request and drops what it reads; the reply goes out even if nothing
      // came.
      if (poll(&c, 1, 2000) > 0) (void)!recv(conn, buffer, sizeof buffer, 0);
      (void)!send(conn, reply_.data(), reply_.size(), MSG_NOSIGNAL);
      close(conn);
    }
  });
}

RawServer::~RawServer() {
  // The thread uses listenFd_ until it ends, so the descriptor is closed only after the join.
  stop_ = true;
  if (thread_.joinable()) thread_.join();
  if (listenFd_ >= 0) close(listenFd_);
}

int ClosedPort() {
  int port = -1;
  int fd = ListenLoopback(port);
  if (fd >= 0) close(fd);
  return port;
}

bool MakeLocalhostCertificate(const std::filesystem::path& folder, std::filesystem::path& certFile,
                              std::filesystem::path& keyFile) {
  EVP_PKEY* key = EVP_EC_gen("P-256");
  X509* cert = X509_new();
  bool ok = key && cert;
  if (ok) {
    // The field counts from zero: 2 means X.509 v3, the version that may carry extensions.
    X509_set_version(cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
    X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert), 24 * 3600);
    X509_set_pubkey(cert, key);
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("localhost"), -1, -1,
                               0);
    X509_set_issuer_name(cert, name);
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
    const std::pair<int, const char*> extensions[] = {{NID_basic_constraints, "critical,CA:TRUE"},
                                                      {NID_key_usage, "critical,digitalSignature,keyCertSign"},
                                                      {NID_subject_alt_name, "DNS:localhost"}};
    for (const auto& [nid, value] : extensions) {
      X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
      ok = ok && ext && X509_add_ext(cert, ext, -1) == 1;
      // X509_add_ext stores a copy, so the extension is freed here whether or not it was added.
      X509_EXTENSION_free(ext);
    }
    // Signing comes last because the signature covers all fields and extensions set above.
    ok = ok && X509_sign(cert, key, EVP_sha256()) > 0;
  }
  certFile = folder / "cert.pem";
  keyFile = folder / "key.pem";
  if (ok) {
    FILE* f = std::fopen(certFile.c_str(), "w");
    ok = f && PEM_write_X509(f, cert) == 1;
    if (f) std::fclose(f);
  }
  if (ok) {
    FILE* f = std::fopen(keyFile.c_str(), "w");
    ok = f && PEM_write_PrivateKey(f, key, nullptr, nullptr, 0, nullptr, nullptr) == 1;
    if (f) std::fclose(f);
  }
  X509_free(cert);
  EVP_PKEY_free(key);
  return ok;
}

}  // namespace nettest
