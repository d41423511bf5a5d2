#pragma once
// A table template as data (assets/tables/*.json): the playing surface, cushions, rails, pockets
// with their triggers, mouths (OG), centres and gates, the re-spot targets, the centre point and
// the picture variants. Units are world units in the table's own frame (the level plane is
// z = -0.28; +z points beneath the table).
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "src/levelgame/flow/LevelData.h"

struct TableTemplate {
  struct Box {
    std::string Name;
    engine::Vector3 Center;
    engine::Vector3 Size{1, 1, 1};
    float RotationZ = 0;  // degrees about z
  };
  struct Pocket {
    std::string Name;
    int EasePocketID = 0;
    engine::Vector2 Position;    // the pocket object, on the level plane
    float TriggerRadius = 0.3f;  // sphere trigger around Position
    float TriggerRotationZ = 0;  // the trigger's right axis points into the pocket
    engine::Vector2 CenterOfPots;
    engine::Vector2 OG;  // the mouth; its right axis points out of the pocket
    float OGRotationZ = 0;
    Box Gate;                  // beneath the pocket, holds a potted ball until its final push
    float HoleRadius = 0.36f;     // picture only
    engine::Vector2 CoinParticles;  // where a pot's coin burst starts (default: the mouth)
  };

  int TableID = 0;
  std::string Name;
  Box Surface;                // "tablesurface"; its top face carries the balls
  engine::Rect PlayArea;      // inside the cushions' faces, level plane
  engine::Rect Border;        // outer edge of the rail picture
  std::vector<Box> Cushions;  // tagged "bumper"
  std::vector<Box> Rails;     // outer walls behind the pockets
  std::vector<Pocket> Pockets;
  std::vector<engine::Vector3> RandomTargets;
  engine::Vector2 COM;
  float ValidatorSpacing = 0.2f;
  engine::Vector2 ValidatorOffset;
  int MoveablePocketLayouts = 0;  // entries of Moveable_Pockets_Obstacle

  // Feature objects, hidden until a level switches them on.
  struct Portal {
    Box Trigger;               // a ball inside it is carried across the table
    bool XAxis = true;         // carried along x (else along y)
    float EffectPosition = 0;  // the coordinate it is carried to
  };
  struct MoveablePocket {
    engine::Vector2 From, To;  // the pocket travels between these and back
    float Period = 6;          // seconds of game time for a round trip
    float TriggerRadius = 0.3f;
    float HoleRadius = 0.36f;
  };
  struct Zone {
    engine::Vector2 Center;
    float Radius = 2.5f;
  };
  std::vector<Portal> Portals;
  std::vector<Box> Spikes;  // named "Spike"
  std::optional<MoveablePocket> Moveable;
  std::vector<std::vector<Box>> MoveablePocketObstacles;  // one list of walls per layout
  std::optional<Zone> WindZone;                           // the wind or magnet zone
  std::vector<LevelHandle::Tables> Sprites;

  // True when a ball of `radius` centred at p lies on the open cloth: inside the cushions and
  // clear of every pocket trigger.
  bool IsOnTable(engine::Vector2 p, float radius) const;

  // Parses and checks a template; nothing, and the reason in `error`, when it is unusable.
  static std::optional<TableTemplate> FromJson(const nlohmann::json& j, std::string& error);
  static std::optional<TableTemplate> Load(const std::string& path, std::string& error);
};
