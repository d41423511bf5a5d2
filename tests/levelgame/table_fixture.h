/*
 * Gives every test a freshly built table while loading the asset folder only once per process.
 * SetUp starts the host first and then creates the time manager, turn driver, table and validator
 * in it. It hands the table to the driver and the table's surface to the validator, so tests that
 * call the table or validator see the same scene. The raw pointers own nothing and are not cleared
 * by TearDown.
 */
#pragma once
// A level table in a headless engine: the level's physics settings, the classic table built from
// its shipped template, the turn driver and the point validator, and plain balls to put on it.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Core.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "src/levelgame/flow/Kelvra_GameHandler.h"
#include "src/levelgame/flow/Kelvra_PlayingHandler.h"
#include "src/levelgame/flow/Kelvra_StaticData.h"
#include "src/levelgame/flow/Kelvra_TimeManager.h"
#include "src/levelgame/flow/LevelLibrary.h"
#include "src/levelgame/table/Kelvra_TableHandler.h"
#include "src/levelgame/table/TableBuilder.h"
#include "src/levelgame/table/TablePointValidator.h"
#include "support/TestHost.h"

namespace table_test {

using engine::GameObject;
using engine::Vector3;
constexpr float kZ = Kelvra_GameHandler::zaxis;

inline const LevelLibrary& Library() {
  // Filled on the first call and shared by all later tests; the const reference keeps a test from
  // changing the tables the next one builds from.
  static LevelLibrary library = [] {
    LevelLibrary l;
    l.LoadFrom(std::string(FENNICK_SOURCE_DIR) + "/assets");
    return l;
  }();
  return library;
}

class TableWorld : public ::testing::Test {
 protected:
  void SetUp() override {
    host = std::make_unique<testsupport::TestHost>(testsupport::TestHostOptions{.fixedDeltaTime = 0.01f});
    GameObject::Create("TimeManager")->AddComponent<Kelvra_TimeManager>();
    playing = GameObject::Create("PlayingHandler")->AddComponent<Kelvra_PlayingHandler>();
    table = TableBuilder::Build(Library().Tables()[0], nullptr)->GetComponent<Kelvra_TableHandler>();
    playing->SpawnTables = table;
    validator = GameObject::Create("TablePointValidator")->AddComponent<TablePointValidator>();
    validator->layerMask = Kelvra_StaticData::BallLayers();
    validator->tableSurfaceCollider = table->Surface;
    validator->spacing = 0.2f;
  }
  void TearDown() override { host.reset(); }

  // A ball of the level's size at p (table plane), with a kinematic body, listed as spawned.
  GameObject* AddBall(engine::Vector2 p, const std::string& tag = "Ball1", bool listed = true) {
    GameObject* go = GameObject::Create(tag + "_" + std::to_string(++ballCount));
    go->SetTag(tag);
    // Object balls cycle through 17 layers by count: the first ball gets the first layer plus 1,
    // and the 17th gets the first layer itself.
    go->SetLayer(tag == "WhiteBall" ? Kelvra_StaticData::kCueBallLayer
                                    : Kelvra_StaticData::kFirstObjectBallLayer + (ballCount % 17));
    go->transform().SetPosition({p.x, p.y, kZ});
    go->transform().SetLocalScale(
        {Kelvra_StaticData::kBallScale, Kelvra_StaticData::kBallScale, Kelvra_StaticData::kBallScale});
    go->AddComponent<engine::SphereCollider>();
    auto* body = go->AddComponent<engine::Rigidbody>();
    body->SetIsKinematic(true);
    if (listed) {
      // Index 0 is kept for the cue ball, so object balls start at index 1. A WhiteBall takes
      // index 0 only when it is added before them.
      if (playing->BallRb.empty() && tag != "WhiteBall") playing->BallRb.emplace_back(nullptr);  // the cue ball's place
      playing->BallRb.emplace_back(body);
    }
    return go;
  }

  // Null when no pocket has the name; callers dereference the result at once, so the spelling must
  // match.
  GameObject* Pocket(const std::string& name) const {
    for (auto& p : table->Pots)
      if (p && p->name() == name) return p.get();
    return nullptr;
  }

  std::unique_ptr<testsupport::TestHost> host;
  Kelvra_PlayingHandler* playing = nullptr;
  Kelvra_TableHandler* table = nullptr;
  TablePointValidator* validator = nullptr;
  int ballCount = 0;
};

}  // namespace table_test
