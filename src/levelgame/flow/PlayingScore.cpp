/*
 * Turns the level's score into stars and shows them on a slider. SetProgressBar updates the count
 * and starts a fill tween; when the tween completes, CheckStars resets the marks and starts
 * StarRoutine, which starts an AnimateStar routine for each star not yet shown. The routines share
 * animating_ and starRoutine_ to decide which of them finishes last and clears IsStarAnimate. A
 * star counts as not yet shown while its object is inactive at zero scale, so the code that hides
 * stars and the code that builds them must leave both set.
 */
#include "src/levelgame/flow/PlayingScore.h"

#include <memory>
#include <string>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteCatalogue.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiObjects.h"
#include "engine/ui/UiTweens.h"
#include "src/common/Extends.h"
#include "src/common/LogData.h"
#include "src/common/TextFormat.h"
#include "src/levelgame/flow/Kelvra_LevelHandler.h"
#include "src/playerdata/ServerDataExtension.h"

namespace {

using engine::Vector3;

std::string Num(double v) { return TextFormat::DoubleToShortest(v); }

// Exact comparison is enough here, because Build and CheckStars write a literal zero scale to hide
// a star.
bool IsZeroScale(const engine::GameObject& go) {
  Vector3 s = go.transform().localScale();
  return s.x == 0 && s.y == 0 && s.z == 0;
}

// The star grows from half size, overshoots to 1.25 at 0.3 s and settles at full size at 0.5 s,
// the clip's end.
engine::AnimationClip StarClip() {
  engine::AnimationClip clip("Star", 0.5f);
  clip.Scale(0, Vector3{0.5f, 0.5f, 1})
      .Scale(0.3f, Vector3{1.25f, 1.25f, 1}, engine::Ease::OutBack)
      .Scale(0.5f, Vector3{1, 1, 1}, engine::Ease::InOutQuad);
  return clip;
}

}  // namespace

void PlayingScore::Awake() { instance_ = this; }

void PlayingScore::Start() {}

void PlayingScore::OnDisable() {
  // Routines stop with the object: nothing is left animating.
  animating_ = 0;
  // StarRoutine and AnimateStar clear this flag as they end, so a routine stopped halfway would
  // leave it true.
  IsStarAnimate = false;
}

void PlayingScore::OnDestroy() {
  // A newer bar may have taken the slot in its Awake; destroying the older one must not clear it.
  if (instance_.get() == this) instance_.reset();
}

// Tests run from the highest threshold down. Three stars need a score that reaches the threshold,
// the lower two a score that exceeds it: with 200, 300 and 400, a score of 300 gives 1 star, 301
// gives 2 and 400 gives 3.
int PlayingScore::CountStars(int score, float one, int two, int three) {
  if (score >= three) return 3;
  if (score > two) return 2;
  if (static_cast<float>(score) > one) return 1;
  return 0;
}

int PlayingScore::CountFor(int score) const {
  return CountStars(score, ServerDataExtension::OneStarScore(), ServerDataExtension::TwoStarScore(),
                    ServerDataExtension::ThreeStarScore());
}

void PlayingScore::PositionStars() {
  const float one = ServerDataExtension::OneStarScore();
  const int two = ServerDataExtension::TwoStarScore();
  const int three = ServerDataExtension::ThreeStarScore();
  // Half of the first threshold is added as headroom, so the third mark sits short of the bar's
  // end. With 200, 300 and 400 the maximum is 500 and the fractions are 0.4, 0.6 and 0.8, which on
  // a 600 wide bar puts the marks at 240, 360 and 480.
  const float maxScore = static_cast<float>(three) + one * 0.5f;
  LogData::Log("Score : " + Num(one) + " | " + std::to_string(two) + " | " + std::to_string(three));
  // Guards the divisions below; on this path the slider and the marks stay as they were.
  if (maxScore <= 0) {
    LogData::LogError("MaxScore must be greater than zero!");
    return;
  }
  engine::Slider* bar = ScoreProgressBar.get();
  if (bar) {
    bar->SetMinValue(0);
    bar->SetMaxValue(maxScore);
    bar->SetValue(0);
  }
  const float fractions[3] = {one / maxScore, static_cast<float>(two) / maxScore, static_cast<float>(three) / maxScore};
  LogData::Log("normalized3Star : " + Num(fractions[0]) + ", " + Num(fractions[1]) + ", " + Num(fractions[2]));
  // Without a slider the width stays 0 and the marks all go to x = 0.
  float width = 0;
  if (bar)
    if (auto* rect = dynamic_cast<engine::RectTransform*>(&bar->transform())) width = rect->rect().width;
  float x[3];
  for (int i = 0; i < 3; ++i) x[i] = fractions[i] * width;
  LogData::Log("posX1 : " + Num(x[0]) + ", " + Num(x[1]) + ", " + Num(x[2]));
  for (int i = 0; i < 3; ++i)
    if (engine::RectTransform* idle = StarIdle[i].get())
      idle->SetAnchoredPosition({x[i], idle->anchoredPosition().y});
}

void PlayingScore::SetProgressBar(int score) {
  // The count is what the win popup and the tournament read: it follows the score at once.
  const int previous = StarCount;
  StarCount = CountFor(score);
  // Raised before the fill starts, so a reader of the flag during the tween already sees that an
  // animation is coming. Until the tutorial is complete CheckStars plays no stars, so the flag is
  // left alone.
  if (StarCount > previous && ServerDataExtension::IsTutorialComplete()) IsStarAnimate = true;
  // A score that arrives during a fill replaces that fill, so two tweens don't pull the slider
  // towards different values.
  fill_.Kill();
  engine::Slider* bar = ScoreProgressBar.get();
  // There is no tween to wait for without a slider, so the marks are updated immediately.
  if (!bar) {
    CheckStars(score);
    return;
  }
  fill_ = engine::Tweens::DOValue(*bar, static_cast<float>(score), kFillSeconds).OnComplete([this, score] {
    CheckStars(score);
  });
}

bool PlayingScore::StarShown(int i) const {
  const engine::GameObject* star = AnimateStars[i].get();
  return star && star->activeSelf();
}

// Brings marks and animated stars in line with the score, which may also have dropped. Stars
// beyond the count return to the hidden state, so earning them again replays their animation.
void PlayingScore::CheckStars(int score) {
  StarCount = 0;
  // Marks start empty again; StarRoutine fills those of stars already shown, and AnimateStar fills
  // a new one after its animation.
  for (auto& mark : Stars)
    if (mark) mark->sprite = NonStar;
  const int count = CountFor(score);
  StarCount = count;
  for (int i = 0; i < 3; ++i)
    if (i >= count)
      if (engine::GameObject* star = AnimateStars[i].get()) {
        star->transform().SetLocalScale(Vector3{0, 0, 0});
        star->SetActive(false);
      }
  // The old routine works with an outdated count, so it is stopped before a new one starts.
  // AnimateStar routines already running are separate and carry on.
  if (starRoutine_.IsRunning()) {
    StopCoroutine(starRoutine_);
    for (int i = 0; i < count; ++i)
      if (Stars[i]) Stars[i]->sprite = StarShown(i) ? Star : NonStar;
  }
  if (ServerDataExtension::IsTutorialComplete())
    starRoutine_ = StartCoroutine(StarRoutine(count));
  else
    IsStarAnimate = false;
}

engine::Routine PlayingScore::StarRoutine(int count) {
  IsStarAnimate = true;
  for (int i = 0; i < count; ++i) {
    engine::GameObject* star = AnimateStars[i].get();
    // Stars already shown get their mark without a delay. Going from 1 star to 2, star 0 is filled
    // at once and star 1 waits kStarDelay before it plays.
    if (star && !star->activeSelf() && IsZeroScale(*star)) {
      co_await engine::WaitRealSeconds{kStarDelay};
      StartCoroutine(AnimateStar(i));
    } else if (Stars[i]) {
      Stars[i]->sprite = Star;
    }
  }
  // If stars are still playing, the last AnimateStar clears the flag instead.
  if (animating_ == 0) IsStarAnimate = false;
}

engine::Routine PlayingScore::AnimateStar(int i) {
  engine::Ref<engine::GameObject> star = AnimateStars[i];
  if (!star) co_return;
  ++animating_;
  star->SetActive(true);
  star->transform().SetLocalScale(Vector3{kAnimatedStarScale, kAnimatedStarScale, kAnimatedStarScale});
  // Shared with the completion callback, so the flag stays valid even if this routine is stopped
  // before the callback runs. It starts true, so a star without a player is not waited for.
  auto done = std::make_shared<bool>(true);
  if (auto* player = star->GetComponent<engine::SkeletonAnimation>()) {
    // Stars made by Build already have the clip; others receive it here.
    if (!player->HasAnimation("Star")) player->AddAnimation(StarClip());
    // Matches the real-time waits, so the stars play even when game time is scaled or stopped.
    player->SetUnscaledTime(true);
    *done = !player->SetAnimation(0, "Star", false, [done] { *done = true; });
  }
  while (!*done && star) co_await engine::NextFrame{};
  if (Stars[i]) Stars[i]->sprite = Star;
  if (engine::RectTransform* idle = StarIdle[i].get(); idle && idle->childCount() > 0)
    Veskato::Extends::OnClick(idle->GetChild(0), -0.2f);
  --animating_;
  // The last star to finish ends the animation a moment later.
  if (animating_ == 0 && !starRoutine_.IsRunning()) {
    co_await engine::WaitRealSeconds{kStarSettle};
    // Checked again because another star may have started during the wait.
    if (animating_ == 0 && !starRoutine_.IsRunning()) IsStarAnimate = false;
  }
}

engine::Vector3 PlayingScore::GetEndPosition() const {
  if (engine::Slider* bar = ScoreProgressBar.get())
    if (engine::RectTransform* handle = bar->handleRect.get()) return handle->position();
  return transform().position();
}

PlayingScore* PlayingScore::Build(engine::Transform* parent) {
  using engine::Vector2;
  // Without a render system the sprites stay null and the bar is still built.
  const engine::SpriteCatalogue* art = nullptr;
  if (auto* render = engine::RenderSystem::TryGet()) art = &render->sprites();
  auto sprite = [art](const char* name) { return art ? art->Get(name) : nullptr; };
  auto rectOf = [](engine::GameObject* go) -> engine::RectTransform& {
    return static_cast<engine::RectTransform&>(go->transform());
  };

  engine::GameObject* root = engine::CreateUiObject("ScoreBar", parent);
  rectOf(root).SetSizeDelta({600, 40});
  auto* self = root->AddComponent<PlayingScore>();
  self->Star = sprite("Star");
  self->NonStar = sprite("StarOutline");

  engine::GameObject* sliderGo = engine::CreateUiObject("Slider", &root->transform());
  rectOf(sliderGo).SetSizeDelta({600, 24});
  // With the pivot on its left edge, the slider extends to the right from -300, half of its 600
  // width.
  rectOf(sliderGo).SetPivot({0, 0.5f});
  rectOf(sliderGo).SetAnchoredPosition({-300, 0});
  auto* back = sliderGo->AddComponent<engine::Image>();
  back->color = engine::Color{0.1f, 0.1f, 0.1f, 0.6f};
  engine::GameObject* fill = engine::CreateUiObject("Fill", &sliderGo->transform());
  rectOf(fill).SetSizeDelta({0, 0});  // the slider's anchors give its size
  fill->AddComponent<engine::Image>()->color = engine::Color{1.0f, 0.8f, 0.2f, 1};
  engine::GameObject* handle = engine::CreateUiObject("Handle", &sliderGo->transform());
  rectOf(handle).SetSizeDelta({8, 32});
  auto* slider = sliderGo->AddComponent<engine::Slider>();
  slider->fillRect = &rectOf(fill);
  slider->handleRect = &rectOf(handle);
  // Display only: the value comes from code, not from the player's touch.
  slider->interactable = false;
  self->ScoreProgressBar = slider;

  for (int i = 0; i < 3; ++i) {
    engine::GameObject* idle = engine::CreateUiObject("StarIdle" + std::to_string(i), &sliderGo->transform());
    // Anchored to the slider's left edge, so the x values from PositionStars are distances from
    // the bar's start.
    rectOf(idle).SetAnchorMin({0, 0.5f});
    rectOf(idle).SetAnchorMax({0, 0.5f});
    rectOf(idle).SetSizeDelta({56, 56});
    // Must stay the first child: AnimateStar passes GetChild(0) to Extends::OnClick.
    engine::GameObject* mark = engine::CreateUiObject("Star", &idle->transform());
    rectOf(mark).SetSizeDelta({56, 56});
    auto* image = mark->AddComponent<engine::Image>();
    image->sprite = self->NonStar;
    engine::GameObject* animated = engine::CreateUiObject("AnimateStar", &idle->transform());
    rectOf(animated).SetSizeDelta({72, 72});
    animated->AddComponent<engine::Image>()->sprite = self->Star;
    animated->AddComponent<engine::SkeletonAnimation>()->AddAnimation(StarClip());
    // Zero scale together with inactive is what StarRoutine reads as a star still to be played.
    animated->transform().SetLocalScale(Vector3{0, 0, 0});
    animated->SetActive(false);
    self->StarIdle[i] = &rectOf(idle);
    self->Stars[i] = image;
    self->AnimateStars[i] = animated;
  }
  return self;
}
