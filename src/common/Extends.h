#pragma once
// Small helpers every part of the game calls: show and hide, the press animation, links, number and
// time texts, JSON text fields, and a few level-game helpers. Plain functions without state.
#include <cstdint>
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Core.h"

namespace engine {
class Camera;
class LineRenderer;
class Rigidbody;
}  // namespace engine

namespace Veskato {

struct Extends {
  // The pause routines share between steps: 0.75 s of real time.
  static inline const engine::WaitRealSeconds WaitForOneSecound{0.75f};

  static void SetEnable(engine::GameObject* go);
  static void SetEnable(engine::Component* c);
  static void SetDisable(engine::GameObject* go);
  static void SetDisable(engine::Component* c);
  // Active in the scene hierarchy; false for null.
  static bool IsActive(const engine::GameObject* go);
  static bool IsActive(const engine::Component* c);

  // Press animation: kills the transform's tweens, punches its scale by (strength, strength, 1) over
  // 0.25 s of real time (2 vibrations, elasticity 1, linear), then sets the scale back to 1.
  static void OnClick(engine::Component* c, float strength);
  // Gives the object its own interface layer on the "Popup" sorting layer at `order`.
  static void AddCanvas(engine::Component* c, int order);
  // Marks the player as sent outside the game and opens the link (http, https and mailto only).
  static void OpenURL(std::string_view url);

  // The level scene's main camera; the level scene fills the provider.
  static inline std::function<engine::Camera*()> CameraProvider;
  static engine::Camera* GetCamera();
  static void StopTimeOut(engine::Component* c, const engine::RoutineHandle& routine);
  // Level-editor features: on in developer builds only.
  static bool IsLevelEditor();

  // Sleep, set the velocity, wake.
  static void AddVelocity(engine::Rigidbody* body, engine::Vector3 velocity);
  // Set the velocity and wake.
  static void UpdateVelocity(engine::Rigidbody* body, engine::Vector3 velocity);
  // Point `index` of the line at the point's x and y, z -0.11.
  static void LinePosition(engine::LineRenderer* line, engine::Vector3 point, int index);

  static std::string ToMoney(int value);
  static std::string FormatTime(int seconds, bool fixed);
  static double DoubleConversion(int value);
  // A packed date-time text; "None" reads as now on the trusted clock.
  static std::int64_t LongConversion(std::string_view text);
  // Packed "now" of the trusted clock; the clock fills it in (else the machine's UTC now).
  static inline std::function<std::int64_t()> TrustedNowPacked;
  static std::optional<std::string> RemoveCharacters(std::string_view text);

  // The field's JSON text, quotes trimmed; "{}" and a missing field give nothing.
  static std::optional<std::string> GetJsonData(const nlohmann::json& object, std::string_view key);
  // "data"."isNewUser" when both exist, else false.
  static bool IsNewUser(const nlohmann::json& object);
  // The JSON text of object[key]["gameData"], quotes trimmed; nothing (and an error line) without key.
  static std::optional<std::string> GetGameDataString(const nlohmann::json& object, std::string_view key);

  // The stored "user_data_store_once" is 1.
  static bool IsGameData();
  static void SetGameData();
};

}  // namespace Veskato
