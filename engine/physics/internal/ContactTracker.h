#pragma once
// Touching collider pairs of the last two steps, and the enter/stay/exit events between them.
// Buffers keep their capacity from step to step, so a warm world allocates nothing here.
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/Collision.h"

namespace engine {
class Collider;
class Rigidbody;
}  // namespace engine

namespace engine::physics_detail {

enum class ContactEvent : uint8_t { Enter, Stay, Exit };

struct PairRecord {
  uint64_t key = 0;  // lower collider id << 32 | higher id
  uint32_t epochA = 0, epochB = 0;
  Collider* a = nullptr;  // the collider with the lower id
  Collider* b = nullptr;
  Rigidbody* bodyA = nullptr;
  Rigidbody* bodyB = nullptr;
  bool trigger = false;
  int count = 0;
  Vector3 pointOnA[Collision::kMaxContacts];
  Vector3 pointOnB[Collision::kMaxContacts];
  Vector3 normal[Collision::kMaxContacts];  // from b towards a
  float separation[Collision::kMaxContacts] = {};
  Vector3 impulseOnA;
  Vector3 velocityA, velocityB;
};

struct EventRecord {
  ContactEvent kind;
  const PairRecord* pair;
};

class ContactTracker {
 public:
  ContactTracker();
  // Starts a step's list.
  void Begin() { current_.clear(); }
  PairRecord& Add() { return current_.emplace_back(); }
  // Sorts the step's pairs, merges duplicates and diffs them against the previous step.
  // stillValid(record) tells whether a vanished pair may report an exit.
  template <class Valid>
  void Diff(Valid stillValid);
  const std::vector<EventRecord>& events() const { return events_; }
  // After delivery: this step's pairs become the previous ones.
  void Finish();
  // Forgets a collider that is being destroyed.
  void Forget(const Collider* c);
  void Forget(const Rigidbody* b);
  size_t pairCount() const { return previous_.size(); }

 private:
  void SortAndMerge();
  std::vector<PairRecord> current_, previous_, sorted_;
  std::vector<std::pair<uint64_t, uint32_t>> order_;  // key and place of each record, while sorting
  std::vector<EventRecord> events_;
};

template <class Valid>
void ContactTracker::Diff(Valid stillValid) {
  SortAndMerge();
  events_.clear();
  size_t i = 0, j = 0;
  while (i < current_.size() || j < previous_.size()) {
    if (j == previous_.size() || (i < current_.size() && current_[i].key < previous_[j].key)) {
      events_.push_back({ContactEvent::Enter, &current_[i++]});
    } else if (i == current_.size() || previous_[j].key < current_[i].key) {
      const PairRecord& old = previous_[j++];
      if (old.a && old.b && stillValid(old)) events_.push_back({ContactEvent::Exit, &old});
    } else {
      PairRecord& now = current_[i++];
      const PairRecord& old = previous_[j++];
      bool same = old.a && old.b && old.epochA == now.epochA && old.epochB == now.epochB && old.trigger == now.trigger;
      events_.push_back({same ? ContactEvent::Stay : ContactEvent::Enter, &now});
    }
  }
}

}  // namespace engine::physics_detail
