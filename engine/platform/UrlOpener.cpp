/*
 * Checks a link against strict rules and passes it to the desktop's opener or a replacement
 * launcher. Open relies on IsAllowed, which tests length, characters and escapes before it looks
 * at the scheme. Web links then need a plain authority, and file links must resolve to a regular
 * file under the local root. The launcher and the root are process-wide and share one mutex, held
 * just long enough to copy or set them.
 */
#include "engine/platform/UrlOpener.h"

#include <cctype>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string_view>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "engine/core/Log.h"

extern char** environ;

namespace engine {

namespace {
std::mutex gMutex;
std::function<bool(const std::string&)> gLauncher;
std::string gLocalRoot;

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The decoded path of a "file://" link; nothing for a malformed escape or a NUL byte.
std::optional<std::string> DecodeFilePath(std::string_view url) {
  std::string_view rest = url.substr(7);
  std::string out;
  for (size_t i = 0; i < rest.size(); ++i) {
    if (rest[i] != '%') {
      out.push_back(rest[i]);
      continue;
    }
    if (i + 2 >= rest.size()) return std::nullopt;
    int hi = HexValue(rest[i + 1]), lo = HexValue(rest[i + 2]);
    if (hi < 0 || lo < 0) return std::nullopt;
    // For example "%20" gives 2 * 16 + 0 = 32, a space.
    char c = static_cast<char>(hi * 16 + lo);
    if (c == '\0') return std::nullopt;
    out.push_back(c);
    i += 2;
  }
  return out;
}

bool IsLocalFileAllowed(std::string_view url) {
  std::string root;
  {
    // Copied so that the file system calls below run without the lock.
    std::lock_guard lock(gMutex);
    root = gLocalRoot;
  }
  if (root.empty()) return false;
  auto path = DecodeFilePath(url);
  if (!path || path->empty() || (*path)[0] != '/') return false;
  std::error_code ec;
  // Resolves symbolic links and ".." and fails if the path doesn't exist. The root gets the same
  // treatment, so two real paths are compared.
  auto file = std::filesystem::canonical(*path, ec);
  if (ec || !std::filesystem::is_regular_file(file, ec)) return false;
  auto base = std::filesystem::canonical(root, ec);
  if (ec) return false;
  // Compares whole path elements. Under /data/docs, the file /data/docs/a.pdf gives "a.pdf" and
  // passes, while /data/docs2/a.pdf gives "../docs2/a.pdf" and is refused, though a plain prefix
  // test would accept it.
  auto rel = file.lexically_relative(base);
  return !rel.empty() && *rel.begin() != "..";
}

// True means the opener process was started, not that it managed to show the link. Its exit status
// is discarded.
bool SpawnXdgOpen(const std::string& url) {
  pid_t pid = 0;
  std::string prog = "xdg-open";
  char* argv[] = {prog.data(), const_cast<char*>(url.c_str()), nullptr};
  int rc = posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ);
  if (rc != 0) return false;
  std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();  // reap it, no zombie
  return true;
}
}  // namespace

namespace {
// The cast matters: a negative char, as non-ASCII bytes are where char is signed, is undefined
// behaviour for the ctype functions.
bool IsHex(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }

// Characters a URL may hold unencoded (RFC 3986), less '$' and '\'' which the desktop opener's
// shell script could act on.
bool IsUrlChar(char c) {
  if (std::isalnum(static_cast<unsigned char>(c))) return true;
  return std::string_view("-._~:/?#[]@!&()*+,;=%").find(c) != std::string_view::npos;
}

// "host", "host:port" or "[v6]:port", before the first '/', '?' or '#'.
bool IsAuthority(std::string_view a) {
  if (a.empty()) return false;
  std::string_view host = a;
  std::string_view port;
  if (a.front() == '[') {
    auto close = a.find(']');
    if (close == std::string_view::npos || close == 1) return false;
    for (char c : a.substr(1, close - 1))
      if (!IsHex(c) && c != ':' && c != '.') return false;
    auto rest = a.substr(close + 1);
    if (!rest.empty() && rest.front() != ':') return false;
    port = rest.empty() ? rest : rest.substr(1);
    host = {};
  } else if (auto colon = a.find(':'); colon != std::string_view::npos) {
    host = a.substr(0, colon);
    port = a.substr(colon + 1);
    // Refuses a port without a host, such as ":80".
    if (host.empty()) return false;
  }
  // User information is refused too: in "user@host" the '@' fails here.
  for (char c : host)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '-') return false;
  // Refuses "host:", where the colon makes the sizes differ but no port follows. Bracketed
  // addresses are exempt because host was cleared for them, so their sizes always differ.
  if (a.size() != host.size() && port.empty() && a.front() != '[') return false;
  if (port.size() > 5) return false;
  for (char c : port)
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  return true;
}
}  // namespace

bool UrlOpener::IsAllowed(std::string_view url) {
  if (url.size() > kMaxLength) return false;
  for (std::size_t i = 0; i < url.size(); ++i) {
    if (!IsUrlChar(url[i])) return false;  // controls, NUL, spaces, non-ASCII, quotes, backticks, '$'
    // An escape needs two hex digits after it: in "a%4" the '%' is at 1, and 1 + 2 reaches the
    // size 3, so the link is refused.
    if (url[i] == '%' && (i + 2 >= url.size() || !IsHex(url[i + 1]) || !IsHex(url[i + 2]))) return false;
  }
  std::string scheme;
  // Lower-cased because schemes ignore case: "HTTPS" counts as "https".
  for (char c : url.substr(0, url.find(':'))) scheme += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // "mailto:" alone is 7 characters, so at least one more must follow.
  if (scheme == "mailto") return url.size() > 7;
  if (scheme == "file") return IsLocalFileAllowed(url);
  if (scheme != "http" && scheme != "https") return false;
  auto rest = url.substr(scheme.size() + 1);
  if (rest.substr(0, 2) != "//") return false;
  rest.remove_prefix(2);
  return IsAuthority(rest.substr(0, rest.find_first_of("/?#")));
}

bool UrlOpener::Open(std::string_view url) {
  if (!IsAllowed(url)) {
    Log::Warning("UrlOpener: refused a link that is not http, https, mailto or a local document");
    return false;
  }
  std::function<bool(const std::string&)> launcher;
  {
    std::lock_guard lock(gMutex);
    // Called from a copy, outside the lock, so a launcher may itself call SetLauncher or
    // SetLocalRoot without a deadlock.
    launcher = gLauncher;
  }
  std::string u(url);
  return launcher ? launcher(u) : SpawnXdgOpen(u);
}

void UrlOpener::SetLocalRoot(const std::string& root) {
  std::lock_guard lock(gMutex);
  gLocalRoot = root;
}

std::string UrlOpener::FileUrl(std::string_view path) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out = "file://";
  for (char ch : path) {
    // Unsigned, so that bytes from 0x80 up give a valid table index: 0xC3 becomes "%C3".
    auto c = static_cast<unsigned char>(ch);
    bool keep = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
                c == '_' || c == '~' || c == '/';
    if (keep) {
      out.push_back(ch);
    } else {
      out.push_back('%');
      out.push_back(kHex[c >> 4]);
      out.push_back(kHex[c & 0x0f]);
    }
  }
  return out;
}

void UrlOpener::SetLauncher(std::function<bool(const std::string&)> launcher) {
  std::lock_guard lock(gMutex);
  gLauncher = std::move(launcher);
}

}  // namespace engine
