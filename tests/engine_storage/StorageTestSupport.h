#pragma once
// Helpers shared by the storage tests: environment overrides and forked children.
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <optional>

#include "support/ScopedEnv.h"
#include <string>

namespace storagetest {

using testsupport::ScopedEnv;

// A forked child running `body` until killed. The child writes one byte to the ready pipe
// through the `ready` callback it is given; the parent waits for it with WaitReady().
class Child {
 public:
  explicit Child(const std::function<void(const std::function<void()>& ready)>& body) {
    int fds[2];
    if (pipe(fds) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      prctl(PR_SET_PDEATHSIG, SIGKILL);
      close(fds[0]);
      int out = fds[1];
      body([out] {
        char c = 'r';
        (void)!write(out, &c, 1);
      });
      _exit(0);
    }
    close(fds[1]);
    readFd_ = fds[0];
  }
  ~Child() {
    Kill();
    if (readFd_ >= 0) close(readFd_);
  }
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  bool Started() const { return pid_ > 0; }
  // Blocks until the child signalled readiness; false when it died first.
  bool WaitReady() {
    char c;
    return readFd_ >= 0 && read(readFd_, &c, 1) == 1;
  }
  // SIGKILL and reap; true when the child died of that signal.
  bool Kill() {
    if (pid_ <= 0) return false;
    kill(pid_, SIGKILL);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
  }

 private:
  pid_t pid_ = -1;
  int readFd_ = -1;
};

}  // namespace storagetest
