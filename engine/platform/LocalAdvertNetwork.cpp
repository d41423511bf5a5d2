/*
 * Simulates an advertising service in process: a call updates the shared State at once, and its
 * answer is posted through a ServiceThread as an event that runs later. A load takes its outcome
 * from a script queue or a random draw and moves a per-unit slot from loading to ready; a show
 * spends a ready slot and opens a placard whose callbacks post the reward, click and hide events.
 * Banners keep records of their own, from creation through loading to showing. Posted jobs and
 * widget callbacks hold the State weakly, so answers due after the network is gone are dropped.
 */
#include "engine/platform/LocalAdvertNetwork.h"

#include <fstream>
#include <random>
#include <sstream>
#include <utility>

#include "engine/core/Core.h"
#include "engine/platform/AdvertPlacard.h"
#include "engine/platform/ServiceThread.h"

namespace engine {

namespace {

template <class T>
void Read(const nlohmann::json& j, const char* key, T& out) {
  // An absent key leaves `out` as the caller filled it, which is how FromJson keeps its base
  // values.
  auto it = j.find(key);
  if (it == j.end()) return;
  try {
    // get throws on a value of the wrong kind before the assignment happens, so "fillRate": "high"
    // logs a warning and leaves the old rate. Integers and floating-point numbers convert into
    // each other.
    out = it->template get<T>();
  } catch (const std::exception&) {
    Log::Warning(std::string("Advert settings: '") + key + "' has the wrong type; kept " + "the default.");
  }
}

std::optional<nlohmann::json> ReadJsonFile(const std::filesystem::path& path) {
  std::error_code ec;
  // A missing file is normal and gives no warning. The error_code overload keeps a failing file
  // system query from throwing.
  if (path.empty() || !std::filesystem::exists(path, ec)) return std::nullopt;
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  // With exceptions turned off, a parse error yields a discarded value. A file that is empty or
  // cannot be opened gives empty text and ends up the same way.
  auto json = nlohmann::json::parse(text.str(), nullptr, false);
  if (json.is_discarded() || !json.is_object()) {
    Log::Warning("Advert settings: " + path.string() + " is not a JSON object; skipped.");
    return std::nullopt;
  }
  return json;
}

bool SameKind(const nlohmann::json& a, const nlohmann::json& b) {
  // The JSON library has separate types for signed, unsigned and floating-point numbers. Treating
  // them as one kind lets an override of 1 replace a default of 0.5.
  return (a.is_number() && b.is_number()) || a.type() == b.type();
}

// Lays `over` onto `base` key by key; a value of another kind than the one it replaces is skipped.
void Overlay(nlohmann::json& base, const nlohmann::json& over, const std::string& where) {
  // Keys unknown to `base` are added, nested objects are merged, and arrays are replaced whole.
  // With base {"fillRate": 1.0, "autoClose": true}, the override {"fillRate": 0, "autoClose":
  // "no"} gives {"fillRate": 0, "autoClose": true} and one warning.
  for (auto it = over.begin(); it != over.end(); ++it) {
    auto old = base.find(it.key());
    if (old == base.end()) {
      base[it.key()] = *it;
    } else if (old->is_object() && it->is_object()) {
      Overlay(*old, *it, where);
    } else if (SameKind(*old, *it)) {
      *old = *it;
    } else {
      Log::Warning("Advert settings: '" + it.key() + "' in " + where + " has the wrong type; skipped.");
    }
  }
}

const char* Title(AdFormat format) {
  switch (format) {
    case AdFormat::Rewarded:
      return "Rewarded advert";
    case AdFormat::AppOpen:
      return "Welcome back!";
    default:
      return "Advert";
  }
}

}  // namespace

// The switch has no default, so a compiler that checks enum switches can point out a format added
// without a label. The return after it covers values outside the enum.
const char* AdFormatLabel(AdFormat format) {
  switch (format) {
    case AdFormat::Rewarded:
      return "REWARDED";
    case AdFormat::Interstitial:
      return "INTER";
    case AdFormat::AppOpen:
      return "APPOPEN";
    case AdFormat::Banner:
      return "BANNER";
  }
  return "UNKNOWN";
}

// The names also serve as the message text of the AdError passed to load and display failure
// events.
const char* AdErrorCodeName(AdErrorCode code) {
  switch (code) {
    case AdErrorCode::NoFill:
      return "NoFill";
    case AdErrorCode::NetworkError:
      return "NetworkError";
    case AdErrorCode::NetworkTimeout:
      return "NetworkTimeout";
    case AdErrorCode::NoNetwork:
      return "NoNetwork";
    case AdErrorCode::FullscreenAdAlreadyShowing:
      return "FullscreenAdAlreadyShowing";
    case AdErrorCode::FullscreenAdNotReady:
      return "FullscreenAdNotReady";
    case AdErrorCode::AdLoadFailed:
      return "AdLoadFailed";
    case AdErrorCode::AdDisplayFailed:
      return "AdDisplayFailed";
    case AdErrorCode::Unspecified:
      break;
  }
  return "Unspecified";
}

// `s` is the caller's base by value, so each key that is absent or mistyped falls back to it; JSON
// that is not an object returns it unchanged.
LocalAdvertSettings LocalAdvertSettings::FromJson(const nlohmann::json& j, LocalAdvertSettings s) {
  if (!j.is_object()) return s;
  Read(j, "fillRate", s.fillRate);
  Read(j, "loadLatencySeconds", s.loadLatencySeconds);
  Read(j, "initLatencySeconds", s.initLatencySeconds);
  Read(j, "placardSeconds", s.placardSeconds);
  Read(j, "closeDelaySeconds", s.closeDelaySeconds);
  Read(j, "revenue", s.revenue);
  Read(j, "networkName", s.networkName);
  Read(j, "countryCode", s.countryCode);
  Read(j, "autoClose", s.autoClose);
  Read(j, "synchronous", s.synchronous);
  Read(j, "seed", s.seed);
  return s;
}

std::filesystem::path LocalAdvertSettings::OverridePath(const std::filesystem::path& dataFolder) {
  auto folder = dataFolder.lexically_normal();
  // A path with a trailing slash has no file name, and its parent would be the folder itself.
  // "/opt/game/data/" is first cut to "/opt/game/data", so the result lies in "/opt/game" and not
  // inside the data folder.
  if (!folder.has_filename()) folder = folder.parent_path();
  return folder.parent_path() / kOverrideFileName;
}

nlohmann::json LocalAdvertSettings::LoadMergedJson(const std::filesystem::path& assetFile,
                                                   const std::filesystem::path& dataFolder) {
  // Starting from an empty object means the result is an object even when neither file can be
  // read.
  nlohmann::json merged = ReadJsonFile(assetFile).value_or(nlohmann::json::object());
  // An empty data folder would turn the override path into a bare file name, looked up in the
  // working directory.
  if (!dataFolder.empty())
    if (auto over = ReadJsonFile(OverridePath(dataFolder))) Overlay(merged, *over, OverridePath(dataFolder).string());
  return merged;
}

// Shared only so that posted jobs and widget callbacks can watch it through weak pointers; the
// network holds the lasting reference.
struct LocalAdvertNetwork::State {
  // Progress of one full-screen unit. The two flags are never set together: a load starts only
  // when the slot is not ready, and its answer clears `loading` before setting `ready`.
  struct Slot {
    bool loading = false;
    bool ready = false;
  };
  struct Banner {
    bool loading = false;
    bool loaded = false;
    // What the game last asked for. It can be true while the banner is still loading and has no
    // strip.
    bool showing = false;
    bool atTop = false;
    // Kept per record, so hiding and showing again does not pay twice, while destroying and
    // creating the unit anew does start over.
    bool revenuePaid = false;
    Color background = Color::clear();
    Ref<AdvertBannerStrip> strip;
  };

  // Null from the start of the network's destructor; posted answers check it before they touch the
  // network.
  LocalAdvertNetwork* owner = nullptr;
  LocalAdvertSettings settings;
  std::unique_ptr<ServiceThread> thread;
  std::mt19937_64 rng;
  bool initialized = false;
  AdInitScript initScript = AdInitScript::Success;
  bool consent = false;
  bool doNotSell = false;
  bool verbose = false;
  int debuggerOpenings = 0;
  std::map<std::string, std::string> extras;
  std::map<std::pair<std::string, std::string>, std::string> unitExtras;
  // Keyed by format as well as unit, so one unit name used for two formats has two independent
  // slots.
  std::map<std::pair<int, std::string>, Slot> slots;
  // This and the arrays below are indexed by the AdFormat value, so the formats must stay within 0
  // to 3.
  std::deque<AdLoadScript> loadScripts[4];
  std::deque<AdShowScript> showScripts[4];
  int loads[4]{};
  int shows[4]{};
  Ref<AdvertPlacard> placard;
  AdInfo placardInfo;
  std::map<std::string, Banner> banners;

  // Callers build this at request time, so an event reports the network name and revenue that were
  // set when its request was made.
  AdInfo Info(AdFormat format, const std::string& unit, const std::string& placement) const {
    return AdInfo{unit, format, settings.networkName, placement, settings.revenue};
  }

  // Outcome of the next load of the format: the script first, else a draw from the fill rate.
  AdLoadScript NextLoad(AdFormat format) {
    auto& queue = loadScripts[static_cast<int>(format)];
    // A scripted outcome makes no draw, so it does not advance the random sequence for later
    // loads.
    if (!queue.empty()) {
      AdLoadScript s = queue.front();
      queue.pop_front();
      return s;
    }
    // The top 53 bits of the random number, scaled by 2 to the power -53, give an even draw from 0
    // up to but not including 1.
    const double draw = static_cast<double>(rng() >> 11) * (1.0 / 9007199254740992.0);
    // Because the draw stays below 1, a rate of 1.0 fills every time and a rate of 0 never does.
    // The empty braces mean Kind::Fill.
    if (draw < settings.fillRate) return {};
    return {AdLoadScript::Kind::Fail, AdErrorCode::NoFill};
  }
};

namespace {

using StatePtr = std::shared_ptr<LocalAdvertNetwork::State>;

// Runs `fn` on the main thread through the worker, `delay` seconds of real time from now, while
// the network still exists.
template <class Fn>
void Post(const StatePtr& state, double delay, Fn fn) {
  // The State owns the worker, so a strong pointer in a queued job would let the job keep its own
  // worker alive.
  std::weak_ptr<LocalAdvertNetwork::State> weak = state;
  // The job itself does nothing but hand back the inner function as its answer; `fn` runs there,
  // not in the job.
  state->thread->Submit(delay, [weak, fn = std::move(fn)]() mutable -> ServiceThread::Answer {
    return [weak, fn = std::move(fn)]() mutable {
      auto s = weak.lock();
      // Locking alone is not enough: the State still exists while the destructor runs, but its
      // owner is already null.
      if (s && s->owner) fn(*s, *s->owner);
    };
  });
}

}  // namespace

LocalAdvertNetwork::LocalAdvertNetwork(LocalAdvertSettings settings) : state_(std::make_shared<State>()) {
  state_->owner = this;
  // No worker exists yet, so this first call both seeds the generator and starts the worker.
  ApplySettings(settings);
}

LocalAdvertNetwork::~LocalAdvertNetwork() {
  // Cleared before the worker is stopped, so an answer that runs from here on is dropped and does
  // not reach a half-destroyed network.
  state_->owner = nullptr;
  state_->thread.reset();
  // At shutdown the engine may be gone before this object, and then there is nothing left to
  // destroy the widgets with.
  if (Engine::TryCurrent()) {
    if (AdvertPlacard* p = state_->placard.get()) Engine::Current().Destroy(&p->gameObject());
    for (auto& [unit, banner] : state_->banners)
      if (AdvertBannerStrip* b = banner.strip.get()) Engine::Current().Destroy(&b->gameObject());
  }
}

void LocalAdvertNetwork::ApplySettings(const LocalAdvertSettings& settings) {
  // Both comparisons need the old settings, so they come before the assignment below.
  const bool restart = !state_->thread || state_->settings.synchronous != settings.synchronous;
  // Reseeding only on a new seed lets a change of, say, fillRate carry on with the same random
  // sequence.
  if (!state_->thread || state_->settings.seed != settings.seed) state_->rng.seed(settings.seed);
  state_->settings = settings;
  if (restart) state_->thread = std::make_unique<ServiceThread>(settings.synchronous);
}

const LocalAdvertSettings& LocalAdvertNetwork::Settings() const { return state_->settings; }

void LocalAdvertNetwork::QueueLoad(AdFormat format, AdLoadScript script) {
  // Taken only by requests that start a load; asking again for a unit that is loading or ready
  // leaves the queue as it is.
  state_->loadScripts[static_cast<int>(format)].push_back(script);
}
void LocalAdvertNetwork::QueueShow(AdFormat format, AdShowScript script) {
  state_->showScripts[static_cast<int>(format)].push_back(script);
}
void LocalAdvertNetwork::SetInitScript(AdInitScript script) { state_->initScript = script; }

// Full-screen requests count even when no new load starts. For banners only creations that start a
// load count.
int LocalAdvertNetwork::LoadRequests(AdFormat format) const { return state_->loads[static_cast<int>(format)]; }
int LocalAdvertNetwork::ShowRequests(AdFormat format) const { return state_->shows[static_cast<int>(format)]; }

std::string LocalAdvertNetwork::ExtraParameter(const std::string& key) const {
  auto it = state_->extras.find(key);
  // An unset key and a key set to an empty string look the same to the caller.
  return it == state_->extras.end() ? std::string() : it->second;
}

std::string LocalAdvertNetwork::AdUnitExtraParameter(const std::string& unit, const std::string& key) const {
  auto it = state_->unitExtras.find({unit, key});
  return it == state_->unitExtras.end() ? std::string() : it->second;
}

bool LocalAdvertNetwork::DoNotSell() const { return state_->doNotSell; }
bool LocalAdvertNetwork::VerboseLogging() const { return state_->verbose; }
int LocalAdvertNetwork::DebuggerOpenings() const { return state_->debuggerOpenings; }

bool LocalAdvertNetwork::IsPlacardShowing() const { return state_->placard.get() != nullptr; }
bool LocalAdvertNetwork::IsPlacardComplete() const {
  const AdvertPlacard* p = state_->placard.get();
  return p && p->IsComplete();
}
void LocalAdvertNetwork::ClickPlacard() {
  if (AdvertPlacard* p = state_->placard.get()) p->Click();
}
void LocalAdvertNetwork::ClosePlacard() {
  if (AdvertPlacard* p = state_->placard.get()) p->Close();
}

bool LocalAdvertNetwork::IsBannerVisible(const std::string& unit) const {
  auto it = state_->banners.find(unit);
  if (it == state_->banners.end()) return false;
  const AdvertBannerStrip* strip = it->second.strip.get();
  // Asks the strip and not the `showing` flag, which may be set before there is anything on
  // screen.
  return strip && strip->IsVisible();
}

// Taps on the strip arrive here too, so a player's tap and a scripted click post the same event.
void LocalAdvertNetwork::ClickBanner(const std::string& unit) {
  auto it = state_->banners.find(unit);
  if (it == state_->banners.end() || !it->second.showing) return;
  AdInfo info = state_->Info(AdFormat::Banner, unit, "");
  Post(state_, 0,
       [unit, info](State&, LocalAdvertNetwork& n) { n.Events(AdFormat::Banner).OnAdClickedEvent.Invoke(unit, info); });
}

std::size_t LocalAdvertNetwork::Outstanding() const { return state_->thread->Outstanding(); }

void LocalAdvertNetwork::InitializeSdk() {
  const AdInitScript script = state_->initScript;
  // Nothing is posted, so this request does not appear in Outstanding either.
  if (script == AdInitScript::Never) return;
  const std::string country = state_->settings.countryCode;
  Post(state_, state_->settings.initLatencySeconds, [script, country](State& s, LocalAdvertNetwork& n) {
    if (script == AdInitScript::Failure) {
      // A null configuration is how listeners learn of the failure; `initialized` stays as it was.
      n.OnSdkInitializedEvent.Invoke(nullptr);
      return;
    }
    // Set before the event so that a listener already sees IsInitialized as true. The
    // configuration passed to it lives only for the duration of the call.
    s.initialized = true;
    SdkConfiguration config{country};
    n.OnSdkInitializedEvent.Invoke(&config);
  });
}

bool LocalAdvertNetwork::IsInitialized() const { return state_->initialized; }
// Consent and the do-not-sell choice are recorded but have no influence on which loads fill.
void LocalAdvertNetwork::SetHasUserConsent(bool consent) { state_->consent = consent; }
bool LocalAdvertNetwork::HasUserConsent() const { return state_->consent; }
void LocalAdvertNetwork::SetDoNotSell(bool doNotSell) { state_->doNotSell = doNotSell; }
void LocalAdvertNetwork::SetVerboseLogging(bool on) { state_->verbose = on; }
void LocalAdvertNetwork::SetExtraParameter(const std::string& key, const std::string& value) {
  state_->extras[key] = value;
}
void LocalAdvertNetwork::SetAdUnitExtraParameter(const std::string& unit, const std::string& key,
                                                 const std::string& value) {
  state_->unitExtras[{unit, key}] = value;
}

// Writes one log line, such as "started; units: REWARDED main (ready)". Units appear once they
// have been loaded or shown; banners are not in `slots` and are left out.
void LocalAdvertNetwork::ShowMediationDebugger() {
  ++state_->debuggerOpenings;
  std::string units;
  for (auto& [key, slot] : state_->slots)
    units += std::string(units.empty() ? "" : ", ") + AdFormatLabel(static_cast<AdFormat>(key.first)) + " " +
             key.second + (slot.ready ? " (ready)" : "");
  Log::Info("Local advert network: " + std::string(state_->initialized ? "started" : "not started") +
            "; units: " + (units.empty() ? "none" : units));
}

void LocalAdvertNetwork::LoadAd(AdFormat format, const std::string& unit) {
  if (format == AdFormat::Banner) return;
  ++state_->loads[static_cast<int>(format)];
  auto& slot = state_->slots[{static_cast<int>(format), unit}];
  AdInfo info = state_->Info(format, unit, "");
  // A ready unit is announced again without latency and without using up a script or a draw.
  if (slot.ready) {
    Post(state_, 0,
         [format, unit, info](State&, LocalAdvertNetwork& n) { n.Events(format).OnAdLoadedEvent.Invoke(unit, info); });
    return;
  }
  // The answer already on its way serves this request too, so two quick calls produce one event.
  if (slot.loading) return;
  // Decided at request time, so scripts match the order of the requests, whatever the order of the
  // answers.
  const AdLoadScript outcome = state_->NextLoad(format);
  slot.loading = true;
  // The slot stays in loading, so further loads of this unit stop at the check above.
  if (outcome.kind == AdLoadScript::Kind::Never) return;
  Post(state_, state_->settings.loadLatencySeconds, [format, unit, info, outcome](State& s, LocalAdvertNetwork& n) {
    auto& sl = s.slots[{static_cast<int>(format), unit}];
    // Both flags are settled before the event goes out, so a listener can call LoadAd again after
    // a failure or ShowAd after a fill straight away.
    sl.loading = false;
    if (outcome.kind == AdLoadScript::Kind::Fill) {
      sl.ready = true;
      n.Events(format).OnAdLoadedEvent.Invoke(unit, info);
    } else {
      n.Events(format).OnAdLoadFailedEvent.Invoke(unit, AdError{outcome.code, AdErrorCodeName(outcome.code)});
    }
  });
}

bool LocalAdvertNetwork::IsAdReady(AdFormat format, const std::string& unit) const {
  auto it = state_->slots.find({static_cast<int>(format), unit});
  return it != state_->slots.end() && it->second.ready;
}

void LocalAdvertNetwork::ShowAd(AdFormat format, const std::string& unit, const std::string& placement) {
  if (format == AdFormat::Banner) return;
  ++state_->shows[static_cast<int>(format)];
  AdInfo info = state_->Info(format, unit, placement);
  // Refusals are posted like other answers, so the failure event goes through the worker and is
  // not raised directly here.
  auto fail = [&](AdErrorCode code) {
    Post(state_, 0, [format, unit, info, code](State&, LocalAdvertNetwork& n) {
      n.Events(format).OnAdDisplayFailedEvent.Invoke(unit, AdError{code, AdErrorCodeName(code)}, info);
    });
  };
  // Checked before the slot is touched: a unit refused because another advert is open stays ready.
  if (state_->placard.get()) {
    fail(AdErrorCode::FullscreenAdAlreadyShowing);
    return;
  }
  auto& slot = state_->slots[{static_cast<int>(format), unit}];
  if (!slot.ready) {
    fail(AdErrorCode::FullscreenAdNotReady);
    return;
  }
  // Spent before the script is read, so a scripted display failure also uses up the advert and the
  // unit has to be loaded again.
  slot.ready = false;
  auto& shows = state_->showScripts[static_cast<int>(format)];
  if (!shows.empty()) {
    AdShowScript s = shows.front();
    shows.pop_front();
    if (s.kind == AdShowScript::Kind::DisplayFail) {
      fail(s.code);
      return;
    }
  }

  std::weak_ptr<State> weak = state_;
  AdvertPlacard::Callbacks callbacks;
  callbacks.countdownDone = [weak, format, unit, info] {
    auto s = weak.lock();
    // Other formats run a countdown too but earn nothing. The reward is posted when the countdown
    // ends, without waiting for the close.
    if (!s || format != AdFormat::Rewarded) return;
    Post(s, 0, [unit, info](State&, LocalAdvertNetwork& n) {
      n.Events(AdFormat::Rewarded).OnAdReceivedRewardEvent.Invoke(unit, AdReward{"reward", 1}, info);
    });
  };
  callbacks.clicked = [weak, format, unit, info] {
    if (auto s = weak.lock())
      Post(s, 0, [format, unit, info](State&, LocalAdvertNetwork& n) {
        n.Events(format).OnAdClickedEvent.Invoke(unit, info);
      });
  };
  callbacks.closed = [weak, format, unit, info] {
    auto s = weak.lock();
    if (!s) return;
    // Emptied before the hidden event is posted, so a listener of that event can show the next
    // advert without being told one is still open.
    s->placard = Ref<AdvertPlacard>();
    Post(s, 0,
         [format, unit, info](State&, LocalAdvertNetwork& n) { n.Events(format).OnAdHiddenEvent.Invoke(unit, info); });
  };
  const auto& st = state_->settings;
  state_->placard =
      AdvertPlacard::Open(Title(format), st.networkName, format == AdFormat::Rewarded ? "Reward in" : "Closes in",
                          st.placardSeconds, st.autoClose, st.closeDelaySeconds, std::move(callbacks));
  state_->placardInfo = info;
  // One job raises both events, which keeps the revenue event behind the displayed one.
  Post(state_, 0, [format, unit, info](State&, LocalAdvertNetwork& n) {
    n.Events(format).OnAdDisplayedEvent.Invoke(unit, info);
    n.Events(format).OnAdRevenuePaidEvent.Invoke(unit, info);
  });
}

void LocalAdvertNetwork::CreateBanner(const std::string& unit, BannerPosition position, float) {
  auto& banner = state_->banners[unit];
  // A unit that is loading or loaded keeps its position; moving it takes DestroyBanner first.
  if (banner.loading || banner.loaded) return;
  banner.atTop = position == BannerPosition::TopCenter;
  banner.loading = true;
  ++state_->loads[static_cast<int>(AdFormat::Banner)];
  const AdLoadScript outcome = state_->NextLoad(AdFormat::Banner);
  // The record stays in loading, which blocks another creation until DestroyBanner removes it.
  if (outcome.kind == AdLoadScript::Kind::Never) return;
  AdInfo info = state_->Info(AdFormat::Banner, unit, "");
  Post(state_, state_->settings.loadLatencySeconds, [unit, info, outcome](State& s, LocalAdvertNetwork& n) {
    auto it = s.banners.find(unit);
    if (it == s.banners.end() || !it->second.loading) return;  // destroyed meanwhile
    it->second.loading = false;
    if (outcome.kind == AdLoadScript::Kind::Fill) {
      it->second.loaded = true;
      n.Events(AdFormat::Banner).OnAdLoadedEvent.Invoke(unit, info);
    } else {
      // Removed before the event so that a listener can create the banner again at once. The new
      // record starts without the old colour or show request.
      s.banners.erase(it);
      n.Events(AdFormat::Banner).OnAdLoadFailedEvent.Invoke(unit, AdError{outcome.code, AdErrorCodeName(outcome.code)});
    }
  });
}

void LocalAdvertNetwork::SetBannerBackgroundColor(const std::string& unit, Color color) {
  auto it = state_->banners.find(unit);
  if (it == state_->banners.end()) return;
  // Remembered even without a strip; ShowBanner applies it when it makes one.
  it->second.background = color;
  if (AdvertBannerStrip* strip = it->second.strip.get()) strip->SetBackground(color);
}

void LocalAdvertNetwork::ShowBanner(const std::string& unit) {
  auto it = state_->banners.find(unit);
  if (it == state_->banners.end()) return;
  auto& banner = it->second;
  banner.showing = true;
  if (!banner.loaded) return;  // shows once loaded only when asked again
  // The strip is made on the first show and reused after a hide.
  if (!banner.strip.get()) {
    std::weak_ptr<State> weak = state_;
    banner.strip = AdvertBannerStrip::Create(state_->settings.networkName, banner.atTop, [weak, unit] {
      if (auto s = weak.lock())
        if (s->owner) s->owner->ClickBanner(unit);
    });
    banner.strip.get()->SetBackground(banner.background);
  }
  banner.strip.get()->SetVisible(true);
  if (!banner.revenuePaid) {
    banner.revenuePaid = true;
    AdInfo info = state_->Info(AdFormat::Banner, unit, "");
    Post(state_, 0, [unit, info](State&, LocalAdvertNetwork& n) {
      n.Events(AdFormat::Banner).OnAdRevenuePaidEvent.Invoke(unit, info);
    });
  }
}

void LocalAdvertNetwork::HideBanner(const std::string& unit) {
  auto it = state_->banners.find(unit);
  if (it == state_->banners.end()) return;
  it->second.showing = false;
  // The strip and the loaded state are kept, so showing again needs no new load.
  if (AdvertBannerStrip* strip = it->second.strip.get()) strip->SetVisible(false);
}

void LocalAdvertNetwork::DestroyBanner(const std::string& unit) {
  auto it = state_->banners.find(unit);
  if (it == state_->banners.end()) return;
  if (AdvertBannerStrip* strip = it->second.strip.get()) Engine::Current().Destroy(&strip->gameObject());
  // A load answer still on its way then finds no record and raises no event.
  state_->banners.erase(it);
}

}  // namespace engine
