#pragma once
// The score update of a won level to the tournament backend: a plain form post of "userId" and
// "score" (the level's stars). Owned by the level's interface: destroying it abandons a running
// post without calling back.
#include <functional>
#include <memory>
#include <string>

namespace engine {
class HttpRequest;
}

class TournamentScoreUpdate {
 public:
  using Completion = std::function<void(bool success)>;
  using Answer = std::function<void(const std::string& body)>;

  TournamentScoreUpdate();
  ~TournamentScoreUpdate();
  TournamentScoreUpdate(const TournamentScoreUpdate&) = delete;
  TournamentScoreUpdate& operator=(const TournamentScoreUpdate&) = delete;

  // Posts the stars; when the post ends `completion` runs first, then `answer` with the body.
  // An empty `url` (no backend) sends nothing and completes at once as a failure.
  void Post(const std::string& url, const std::string& userId, int stars, Completion completion, Answer answer);
  bool IsRunning() const;

 private:
  std::shared_ptr<engine::HttpRequest> request_;
};
