#pragma once
// The score update of a won level to the tournament backend: a form post of "userId" and "score"
// (the level's stars). Its answer is decrypted and its "status" checked like every tournament
// answer. Owned by the level's interface: destroying it abandons a running post without calling
// back.
#include <chrono>
#include <functional>
#include <memory>
#include <string>

namespace engine {
class HttpRequest;
}

class TournamentScoreUpdate {
 public:
  using Completion = std::function<void(bool success)>;
  using Answer = std::function<void(bool success, const std::string& text)>;

  TournamentScoreUpdate();
  ~TournamentScoreUpdate();
  TournamentScoreUpdate(const TournamentScoreUpdate&) = delete;
  TournamentScoreUpdate& operator=(const TournamentScoreUpdate&) = delete;

  // Posts the stars; when the post ends `completion` runs first, then `answer` with the plain
  // answer (or the error text). An empty `url` (no backend) sends nothing and completes at once as a
  // failure. A post still unanswered after `timeout` ends as a transport failure.
  static constexpr std::chrono::milliseconds kTimeout{10000};
  void Post(const std::string& url, const std::string& userId, int stars, Completion completion, Answer answer,
            std::chrono::milliseconds timeout = kTimeout);
  bool IsRunning() const;

 private:
  std::shared_ptr<engine::HttpRequest> request_;
};
