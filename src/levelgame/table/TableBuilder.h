#pragma once
// Makes a table object from its template: cloth, cushions, rails, six pockets with their
// triggers, centres, mouths and gates, the re-spot targets, the centre point, the feature
// objects (hidden) and the pictures, all under one object carrying Kelvra_TableHandler.
#include "engine/core/Core.h"

struct TableTemplate;
class Kelvra_TableHandler;
namespace LevelHandle {
struct Tables;
}

struct TableBuilder {
  static constexpr const char* kSortingLayer = "tableLayer";
  // Picture depths: everything beneath the table (z beyond the backdrop) is hidden behind it.
  static constexpr float kBackdropZ = 1.0f;
  static constexpr float kBorderZ = -0.06f;
  static constexpr float kClothZ = -0.065f;
  static constexpr float kCushionZ = -0.07f;
  static constexpr float kHoleZ = -0.072f;
  static constexpr float kBurstZ = -0.6f;  // coin bursts show in front of the balls
  static constexpr float kFeatureZ = -0.074f;  // feature pictures lie on the cloth
  static constexpr int kReadySparks = 4;
  static constexpr float kWallLength = 1.2f;
  static constexpr float kWallThickness = 0.16f;

  // The table under `parent`, at the parent's origin; its handler's feature switches are off.
  static engine::GameObject* Build(const TableTemplate& table, engine::Transform* parent);
  // One wall obstacle under `parent`: its collider stays off until the level is configured.
  static engine::GameObject* MakeWallObstacle(engine::Transform* parent);
  // Adds the table's sorting layer to the render system when it is missing.
  static void EnsureSortingLayer();

 private:
  static void BuildFeatures(const TableTemplate& t, Kelvra_TableHandler& handler, const LevelHandle::Tables& look);
};
