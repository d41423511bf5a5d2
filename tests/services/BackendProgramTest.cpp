// fennick-backend as the program: started on a free loopback port with a database file, it
// answers the game's login encrypted with the configured cipher, stops on SIGTERM, and after a
// restart on the same file finds the same account.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

#include "engine/crypto/CipherSettings.h"
#include "engine/net/HttpClient.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"

// POSIX leaves it to the program to declare this. It is handed to posix_spawn so the child
// inherits the current environment.
extern char** environ;

namespace {
using json = nlohmann::json;

// The program with its stdout on a pipe; its first line names the address.
class Program {
 public:
  // Starts the child with its output going into the pipe. If the pipe can't be made, pid_ stays -1
  // and out_ null, and the other methods turn that into an empty line or -1.
  explicit Program(const std::vector<std::string>& args) {
    int fds[2];
    if (pipe(fds) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    std::vector<std::string> all{FENNICK_BACKEND_BINARY};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // argv holds pointers into the strings of all, so all must not change from here until the
    // spawn has returned.
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    // The parent's copy of the write end must go. While it is open, reading never reaches end of
    // file, and FirstLine() would block forever on a program that exits without printing.
    close(fds[1]);
    out_ = fdopen(fds[0], "r");
  }
  ~Program() {
    // Ends and reaps the child even when a failed ASSERT leaves the test early.
    Stop();
    if (out_) fclose(out_);
  }
  // The first line of output ("... listening on http://127.0.0.1:P ...").
  std::string FirstLine() {
    char line[512] = {};
    if (!out_ || !fgets(line, sizeof line, out_)) return {};
    return line;
  }
  // SIGTERM, then the exit status.
  int Stop() {
    // Also guards kill(): a pid of 0 or -1 would signal a whole group of processes instead of one
    // child.
    if (pid_ <= 0) return -1;
    kill(pid_, SIGTERM);
    int status = 0;
    waitpid(pid_, &status, 0);
    // Makes a second call harmless. The destructor calls Stop() again, and by then the old pid may
    // belong to another process.
    pid_ = -1;
    // A child killed by the signal itself gives -1, so a result of 0 proves that the program
    // handled SIGTERM and exited normally.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

 private:
  pid_t pid_ = -1;
  FILE* out_ = nullptr;
};

// Cuts the address out of the first line, from its scheme up to the next space. Without a scheme
// the result is empty, which the caller's prefix check reports.
std::string BaseUrl(const std::string& line) {
  auto at = line.find("http://");
  if (at == std::string::npos) return {};
  auto end = line.find(' ', at);
  return line.substr(at, end - at);
}

// Sends the form and returns the decrypted answer. A failed request or undecryptable body gives a
// null json, and text that isn't JSON gives a discarded one, so nothing is thrown here.
json Post(const std::string& url, const engine::HttpFields& fields, const engine::Cipher& cipher) {
  engine::HttpClient client;
  auto request = client.PostForm(url, fields, {{"Content-Type", "application/json"}});
  // The request advances while the client is polled. 4000 rounds of 2 ms bound the wait at roughly
  // 8 seconds.
  for (int i = 0; i < 4000 && !request->IsDone(); ++i) {
    client.Poll();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  client.Poll();
  if (!request->Succeeded()) return json();
  auto plain = cipher.Decrypt(request->Body());
  return plain ? json::parse(*plain, nullptr, false) : json();
}

TEST(BackendProgram, ServesTheLoginAndKeepsTheAccountAcrossARestart) {
  testsupport::TempDir dir("fennick-backend-program");
  // A cipher of its own through the settings the game reads too.
  engine::CipherSettings cipher = engine::CipherSettings::Shipped();
  cipher.fileKey = "abcdefghijklmnopqrstuvwxyz012345";
  // Must be set before a Program is constructed, since the child gets its environment at the
  // moment it is spawned. It stays in force for the restart as well.
  testsupport::ScopedEnv key(engine::CipherSettings::kKeyEnv, cipher.fileKey.c_str());
  const std::string db = (dir.path() / "backend.db").string();
  const engine::HttpFields login{{"deviceId", "device-p"},
                                 {"gid", ""},
                                 {"userName", ""},
                                 {"loginType", "guest"},
                                 {"platform", "Linux"},
                                 {"isGameDataChanged", "true"},
                                 {"gameData", R"({"CurrentData":{"CurrentLevelIndex":5}})"}};
  std::string uniqueId;
  {
    // Port 0 lets the system choose a free port, so the real one is known just from the first line
    // of output.
    Program backend({"--port", "0", "--db", db, "--tournament-length", "600"});
    const std::string url = BaseUrl(backend.FirstLine());
    ASSERT_EQ(url.rfind("http://127.0.0.1:", 0), 0u) << url;
    json first = Post(url + "/users/login", login, cipher.FileCipher());
    ASSERT_EQ(first["status"], "Success") << first.dump();
    EXPECT_EQ(first["data"]["isNewUser"], true);
    uniqueId = first["data"]["uniqueId"];
    json board = Post(url + "/analytics/purchaseHistory",
                      {{"userId", first["data"]["_id"].get<std::string>()}, {"isRewardCollected", "false"}},
                      cipher.TournamentCipher());
    // 600 is the length given on the command line, which shows that the option reaches the
    // tournament answer.
    EXPECT_EQ(board["data"]["tournament"]["totalTime"], 600);
    // An orderly exit is checked before the same database file is opened by a second process.
    EXPECT_EQ(backend.Stop(), 0);
  }
  // The new process shares nothing with the first but the file and the environment, and it may
  // listen on a different port.
  Program backend({"--port", "0", "--db", db});
  const std::string url = BaseUrl(backend.FirstLine());
  json again = Post(url + "/users/login", login, cipher.FileCipher());
  // The same device id must now be recognised, with the unique id handed out before the restart.
  EXPECT_EQ(again["data"]["isNewUser"], false);
  EXPECT_EQ(again["data"]["uniqueId"], uniqueId);
  EXPECT_EQ(again["data"]["gameData"]["CurrentData"]["CurrentLevelIndex"], 5);
}

TEST(BackendProgram, RefusesADatabaseItCannotOpen) {
  testsupport::TempDir dir("fennick-backend-program-bad");
  // A directory is passed where a database file is expected, so opening it fails.
  Program backend({"--port", "0", "--db", dir.str()});
  EXPECT_EQ(backend.FirstLine(), "");
  // The child ends by itself here. The signal has no effect on an exited child that hasn't been
  // waited for, and waitpid() still returns its own status, 1.
  EXPECT_EQ(backend.Stop(), 1);
}

}  // namespace
