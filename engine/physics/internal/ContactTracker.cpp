#include "engine/physics/internal/ContactTracker.h"

#include <algorithm>

namespace engine::physics_detail {

ContactTracker::ContactTracker() {
  current_.reserve(256);
  previous_.reserve(256);
  sorted_.reserve(256);
  order_.reserve(256);
  events_.reserve(512);
}

void ContactTracker::SortAndMerge() {
  // Manifolds mostly come in key order already: records are large, so only move them when needed.
  auto out_of_order = [](const PairRecord& x, const PairRecord& y) { return x.key >= y.key; };
  if (std::adjacent_find(current_.begin(), current_.end(), out_of_order) != current_.end()) {
    // The keys are sorted and each record is copied once to its place. The sort compares keys only,
    // so it moves the keys exactly as it would move the records.
    order_.clear();
    for (size_t i = 0; i < current_.size(); ++i) order_.emplace_back(current_[i].key, static_cast<uint32_t>(i));
    std::sort(order_.begin(), order_.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
    sorted_.clear();
    for (const auto& o : order_) sorted_.push_back(current_[o.second]);
    current_.swap(sorted_);
  }
  // Two manifolds of one collider pair become one record.
  size_t out = 0;
  for (size_t k = 0; k < current_.size(); ++k) {
    if (out > 0 && current_[out - 1].key == current_[k].key) {
      PairRecord& dst = current_[out - 1];
      const PairRecord& src = current_[k];
      for (int p = 0; p < src.count && dst.count < Collision::kMaxContacts; ++p) {
        dst.pointOnA[dst.count] = src.pointOnA[p];
        dst.pointOnB[dst.count] = src.pointOnB[p];
        dst.normal[dst.count] = src.normal[p];
        dst.separation[dst.count] = src.separation[p];
        ++dst.count;
      }
      dst.impulseOnA += src.impulseOnA;
      continue;
    }
    if (out != k) current_[out] = current_[k];
    ++out;
  }
  current_.resize(out);
}

void ContactTracker::Finish() {
  previous_.swap(current_);
  current_.clear();
  events_.clear();
}

void ContactTracker::Forget(const Collider* c) {
  for (auto* list : {&current_, &previous_})
    for (PairRecord& r : *list)
      if (r.a == c || r.b == c) r.a = r.b = nullptr;
}

void ContactTracker::Forget(const Rigidbody* b) {
  for (auto* list : {&current_, &previous_})
    for (PairRecord& r : *list) {
      if (r.bodyA == b) r.bodyA = nullptr;
      if (r.bodyB == b) r.bodyB = nullptr;
    }
}

}  // namespace engine::physics_detail
