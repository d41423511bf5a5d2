/*
 * Sends a level's stars as a form post and reports the result through two callbacks. Post starts
 * the request and keeps it in request_, which IsRunning reads; the completion handler decodes the
 * answer once and passes the same outcome to both callbacks.
 */
#include "src/levelgame/flow/TournamentScoreUpdate.h"

#include <utility>

#include "engine/net/HttpClient.h"
#include "engine/net/HttpRequest.h"
#include "src/backend/APIManager.h"

TournamentScoreUpdate::TournamentScoreUpdate() = default;
TournamentScoreUpdate::~TournamentScoreUpdate() = default;

void TournamentScoreUpdate::Post(const std::string& url, const std::string& userId, int stars, Completion completion,
                                 Answer answer, std::chrono::milliseconds timeout) {
  // Here both callbacks run before Post returns, so a caller must be ready for them at once.
  if (url.empty()) {  // no backend: nothing is sent
    if (completion) completion(false);
    if (answer) answer(false, "no backend address");
    return;
  }
  // The client's time-out applies to the requests started while it is set.
  engine::HttpClient& client = engine::HttpClient::Current();
  // The client is shared, so its usual time-out is put back right after the post starts; otherwise
  // later requests would inherit this one.
  const std::chrono::milliseconds usual = client.TransportTimeout();
  client.SetTransportTimeout(timeout);
  request_ = client.PostForm(url, {{"userId", userId}, {"score", std::to_string(stars)}});
  client.SetTransportTimeout(usual);
  request_->SetOnComplete([completion = std::move(completion), answer = std::move(answer)](engine::HttpRequest& r) {
    const APIManager::Outcome outcome = APIManager::ReadAnswer(r);
    if (completion) completion(outcome.success);
    if (answer) answer(outcome.success, outcome.text);
  });
}

// False before the first post and again once the request is done, although request_ still holds
// it.
bool TournamentScoreUpdate::IsRunning() const { return request_ && !request_->IsDone(); }
