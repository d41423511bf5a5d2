#include "src/levelgame/flow/TournamentScoreUpdate.h"

#include <utility>

#include "engine/net/HttpClient.h"
#include "engine/net/HttpRequest.h"

TournamentScoreUpdate::TournamentScoreUpdate() = default;
TournamentScoreUpdate::~TournamentScoreUpdate() = default;

void TournamentScoreUpdate::Post(const std::string& url, const std::string& userId, int stars, Completion completion,
                                 Answer answer) {
  if (url.empty()) {  // no backend: nothing is sent
    if (completion) completion(false);
    if (answer) answer("no backend address");
    return;
  }
  request_ = engine::HttpClient::Current().PostForm(url, {{"userId", userId}, {"score", std::to_string(stars)}});
  request_->SetOnComplete([completion = std::move(completion), answer = std::move(answer)](engine::HttpRequest& r) {
    if (completion) completion(r.Succeeded());
    if (answer) answer(r.Succeeded() ? r.Body() : r.Error());
  });
}

bool TournamentScoreUpdate::IsRunning() const { return request_ && !request_->IsDone(); }
