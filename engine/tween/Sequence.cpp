/*
 * Plays tweens and callbacks along one timeline, itself driven as a tween. The chaining methods of
 * Sequence work out a time and hand it to SequenceCore, which keeps its items sorted by start and
 * its duration long enough for them. During play, Move cuts the distance travelled into loops,
 * Pass walks one loop in steps at its callbacks, and SetChildren puts the nested tweens back for a
 * restart. All building must come before the sequence starts or is nested, as later edits are
 * ignored.
 */
#include "engine/tween/Sequence.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Log.h"

namespace engine {

namespace {

// Loops of one update beyond this many are skipped (an endless sequence after a very long frame).
constexpr int64_t kMaxPassesPerUpdate = 64;

class SequenceCore : public TweenCore {
 public:
  struct Item {
    double start = 0;
    std::shared_ptr<TweenCore> tween;  // null for a callback
    std::function<void()> fn;
  };

  bool Editable(const char* what) {
    if (!active()) return false;
    if (startedUp() || nested()) {
      Log::Warning(std::string("Sequence::") + what + ": the sequence has started or is nested; ignored");
      return false;
    }
    return true;
  }

  void AddTween(double at, const std::shared_ptr<TweenCore>& t) {
    if (!Editable("Insert")) return;
    // A tween can have one parent and must join before it has run; the last test keeps a sequence
    // out of itself.
    if (!t || !t->active() || t->nested() || t->startedUp() || t.get() == this) {
      Log::Warning("Sequence::Insert: the tween is empty, killed, nested or started; ignored");
      return;
    }
    if (t->loops < 0) {
      Log::Warning("Sequence::Insert: endless loops inside a sequence run once");
      t->loops = 1;
    }
    // Holds the time before the delay is added, so Join lines up with that: inserted at 2 with a
    // delay of 0.5, a tween starts at 2.5, but the next Join counts from 2.
    lastInsertAt_ = std::max(0.0, at);
    double start = lastInsertAt_ + t->delay;
    t->delay = 0;
    t->SkipDelay();
    // Later loops and backward passes move the tween again, and Pass skips children that are no
    // longer active.
    t->autoKill = false;
    t->SetBackwards(false);
    t->Play();
    t->AttachTo(this);
    Place({start, t, nullptr});
    Extend(start + t->FullDuration());
  }

  void AddCallback(double at, std::function<void()> fn) {
    if (!Editable("InsertCallback")) return;
    at = std::max(0.0, at);
    // lastInsertAt_ stays as it is, so a Join after a callback still lines up with the last tween.
    Place({at, nullptr, std::move(fn)});
    Extend(at);
  }

  void AddInterval(double seconds) {
    if (!Editable("AppendInterval")) return;
    // A gap has no item; the longer duration alone makes the next Append start later.
    Extend(duration + std::max(0.0, seconds));
  }

  void Shift(double by) {
    if (!Editable("Prepend") || by <= 0) return;
    for (Item& it : items_) it.start += by;
    lastInsertAt_ += by;
    duration = static_cast<float>(duration + by);
  }

  double end() const { return duration; }
  double lastInsertAt() const { return lastInsertAt_; }

  void ForEachChild(const std::function<void(TweenCore&)>& fn) override {
    for (Item& it : items_)
      if (it.tween) fn(*it.tween);
  }

  void Release() override {
    TweenCore::Release();
    for (Item& it : items_) it.fn = nullptr;
  }

 protected:
  void Move(double from, double to, bool callbacks) override {
    const double d = duration;
    if (d <= 0) {
      // With no length there are no loops to walk. The start is included only the first time, so
      // callbacks at 0 do not fire again on every update.
      Pass(0, 0, !everPassed_, callbacks);
      everPassed_ = true;
      return;
    }
    const bool yoyo = loopType == LoopType::Yoyo;
    const int64_t kFrom = LoopOf(from), kTo = LoopOf(to);
    if (to >= from) {
      for (int64_t k = kFrom; k <= kTo; ++k) {
        // After 64 loops the walk jumps to the last one: the final position is still right, but
        // callbacks in the skipped loops do not fire.
        if (k - kFrom == kMaxPassesPerUpdate && k < kTo) k = kTo;
        const bool newLoop = k != kFrom;
        const double a = newLoop ? 0 : LocalOf(from, k);
        const double b = k == kTo ? LocalOf(to, k) : d;
        // A restarting loop must put its children back first. A yoyo loop turns round where they
        // already are.
        if (newLoop && !yoyo) SetChildren(0);
        // The start point counts on the very first pass and on a restart, so that callbacks at 0
        // fire. Otherwise the previous pass has already covered it.
        const bool include = !everPassed_ || (newLoop && !yoyo);
        everPassed_ = true;
        Pass(TimelineOf(k, a), TimelineOf(k, b), include, callbacks);
        if (!Live()) return;
      }
    } else {
      for (int64_t k = kFrom; k >= kTo; --k) {
        if (kFrom - k == kMaxPassesPerUpdate && k > kTo) k = kTo;
        const bool newLoop = k != kFrom;
        const double a = newLoop ? d : LocalOf(from, k);
        const double b = k == kTo ? LocalOf(to, k) : 0;
        if (newLoop && !yoyo) SetChildren(d);
        Pass(TimelineOf(k, a), TimelineOf(k, b), false, callbacks);
        if (!Live()) return;
      }
    }
  }

 private:
  void Place(Item item) {
    // upper_bound puts an item after those with the same start, so ties keep the order in which
    // they were added.
    auto at = std::upper_bound(items_.begin(), items_.end(), item.start,
                               [](double s, const Item& it) { return s < it.start; });
    items_.insert(at, std::move(item));
  }

  void Extend(double end) { duration = static_cast<float>(std::max<double>(duration, end)); }

  double EaseMap(double t) const {
    if (ease == Ease::Linear || duration <= 0) return t;
    // With InQuad and a duration of 4, time 2 maps to 4 * 0.25 = 1. The clamp keeps overshooting
    // curves on the timeline.
    return std::clamp(duration * static_cast<double>(Evaluate(ease, static_cast<float>(t / duration))), 0.0,
                      static_cast<double>(duration));
  }

  static double LocalFor(const Item& it, double timeline, bool atEnd) {
    const double full = it.tween->FullDuration();
    // At the end the full length is used directly, because duration is a float and the subtraction
    // could fall just short.
    return atEnd ? full : std::clamp(timeline - it.start, 0.0, full);
  }

  // Timeline a -> b in steps at the callbacks passed: at each step the nested tweens move to that
  // time and the callbacks placed there fire, all in placement order (reversed going back).
  void Pass(double a, double b, bool includeStart, bool callbacks) {
    a = EaseMap(a);
    b = EaseMap(b);
    // Decided after easing, since a curve such as OutBack can run backwards while time goes
    // forwards.
    const bool forward = b >= a;
    const size_t n = items_.size();
    std::vector<bool> hit(n, false);
    std::vector<double> stops{b};
    for (size_t i = 0; i < n && callbacks; ++i) {
      const double t = items_[i].start;
      if (items_[i].tween) continue;
      // The end point counts and the start point normally does not, so consecutive passes fire a
      // callback once. Going 1 to 2 fires one at 2; going back to 1 skips it and fires one at 1.
      hit[i] = forward ? t <= b && (includeStart ? t >= a : t > a) : t >= b && t < a;
      if (hit[i]) stops.push_back(t);
    }
    if (forward)
      std::sort(stops.begin(), stops.end());
    else
      std::sort(stops.begin(), stops.end(), std::greater<double>());
    // Callbacks at the same time share one stop and fire in a single sweep over the items.
    stops.erase(std::unique(stops.begin(), stops.end()), stops.end());

    for (double at : stops) {
      const bool atEnd = forward && at >= duration;
      for (size_t j = 0; j < n; ++j) {
        const size_t i = forward ? j : n - 1 - j;
        Item& it = items_[i];
        if (it.tween) {
          TweenCore& c = *it.tween;
          // A child that has not started waits for its start time to be reached going forward; a
          // backward pass never starts it.
          if (!c.active() || (!c.startedUp() && (!forward || it.start > at))) continue;
          const double local = LocalFor(it, at, atEnd);
          // Only a started child may be skipped here: an unstarted one needs its MoveTo even when
          // the target is 0.
          if (c.startedUp() && c.position() == local) continue;
          c.MoveTo(local, callbacks);
        } else if (hit[i] && it.start == at) {
          Fire(it.fn);
        }
        if (!Live()) return;
      }
    }
  }

  // Silent jump of the nested tweens that already ran, for a loop restart (0) or its reverse (end).
  void SetChildren(double timeline) {
    const bool atEnd = timeline >= duration;
    auto visit = [&](Item& it) {
      if (!it.tween || !it.tween->active() || !it.tween->startedUp()) return;
      it.tween->MoveTo(LocalFor(it, timeline, atEnd), false);
    };
    // When several tweens drive the same value, the last to write wins: the latest placed at the
    // end, the earliest on a rewind.
    if (atEnd) {
      for (Item& it : items_) visit(it);
    } else {
      for (size_t i = items_.size(); i-- > 0;) visit(items_[i]);
    }
  }

  std::vector<Item> items_;
  double lastInsertAt_ = 0;
  bool everPassed_ = false;
};

// The cast is unchecked, so a Sequence must only ever hold a SequenceCore or nothing. Null stays
// null, and the callers then do nothing.
SequenceCore* AsSequence(const Tween& t) { return static_cast<SequenceCore*>(t.core()); }

}  // namespace

Sequence NewSequenceFor(std::shared_ptr<TweenCore> core) { return Sequence(std::move(core)); }

Sequence& Sequence::Append(const Tween& t) {
  if (auto* s = AsSequence(*this)) s->AddTween(s->end(), t.shared());
  return *this;
}

Sequence& Sequence::Join(const Tween& t) {
  if (auto* s = AsSequence(*this)) s->AddTween(s->lastInsertAt(), t.shared());
  return *this;
}

Sequence& Sequence::Insert(float at, const Tween& t) {
  if (auto* s = AsSequence(*this)) s->AddTween(at, t.shared());
  return *this;
}

Sequence& Sequence::Prepend(const Tween& t) {
  auto* s = AsSequence(*this);
  if (!s || !t.core() || !t.core()->active() || t.core()->nested()) return *this;
  // Must come before AddTween, which clears the delay. For a 1 s tween with a delay of 0.5, the
  // items move by 1.5 and the tween starts at 0.5.
  s->Shift(t.core()->delay + t.core()->FullDuration());
  s->AddTween(0, t.shared());
  return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
  if (auto* s = AsSequence(*this)) s->AddInterval(seconds);
  return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
  if (auto* s = AsSequence(*this)) s->Shift(seconds);
  return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> fn) {
  if (auto* s = AsSequence(*this)) s->AddCallback(s->end(), std::move(fn));
  return *this;
}

Sequence& Sequence::InsertCallback(float at, std::function<void()> fn) {
  if (auto* s = AsSequence(*this)) s->AddCallback(at, std::move(fn));
  return *this;
}

Sequence Tweens::NewSequence(const Object* owner) {
  auto core = std::make_shared<SequenceCore>();
  // Any other ease would bend the whole timeline through EaseMap, on top of the children's own
  // easing.
  core->ease = Ease::Linear;
  Tween t = Start(core, owner, 0);
  if (!t.core()) return {};
  return NewSequenceFor(std::move(core));
}

}  // namespace engine
