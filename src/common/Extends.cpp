/*
 * Null-tolerant helpers over the engine, the settings store and JSON, used without an instance.
 * Screen code passes raw pointers, and a null one makes the call do nothing or return false. JSON
 * readers take a field's dumped text and pass it through RemoveCharacters, so callers get plain
 * text or nothing. The camera and the trusted clock come from provider functions that other code
 * fills in; until then GetCamera gives null and LongConversion uses the machine's UTC time.
 */
#include "src/common/Extends.h"

#include <nlohmann/json.hpp>

#include "engine/platform/UrlOpener.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/storage/SettingsStore.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/UiObjects.h"
#include "src/common/DateTime.h"
#include "src/common/LogData.h"
#include "src/common/StaticData.h"
#include "src/common/TextFormat.h"
#include "src/startup/ProcessConfig.h"

namespace Veskato {

void Extends::SetEnable(engine::GameObject* go) {
  if (go) go->SetActive(true);
}
// Switches the whole game object that owns the component, so its other components go on or off
// with it.
void Extends::SetEnable(engine::Component* c) {
  if (c) c->gameObject().SetActive(true);
}
void Extends::SetDisable(engine::GameObject* go) {
  if (go) go->SetActive(false);
}
void Extends::SetDisable(engine::Component* c) {
  if (c) c->gameObject().SetActive(false);
}
bool Extends::IsActive(const engine::GameObject* go) { return go && go->activeInHierarchy(); }
bool Extends::IsActive(const engine::Component* c) { return c && c->gameObject().activeInHierarchy(); }

void Extends::OnClick(engine::Component* c, float strength) {
  if (!c) return;
  engine::Transform* t = &c->transform();
  // Killing first keeps a second quick press from running two punches on one scale.
  engine::Tweens::Kill(t);
  engine::Tweens::DOPunchScale(*t, {strength, strength, 1}, 0.25f, 2, 1)
      .SetEase(engine::Ease::Linear)
      .SetUpdate(true)
      .OnComplete([t] {
        // The end scale is fixed at 1, not the scale before the press, so an object resting at
        // another scale ends up at 1.
        t->SetLocalScale({1, 1, 1});
      });
}

void Extends::AddCanvas(engine::Component* c, int order) {
  if (!c) return;
  // The toolkit has no extra shader channels to switch on.
  engine::AddOverrideCanvas(c->gameObject(), "Popup", order);
}

void Extends::OpenURL(std::string_view url) {
  // Raised before the call, so the flag is already up if focus is lost while the link opens.
  Tobrel::ProcessConfig::IsUserRedirect = true;
  // Nothing left the game when the link was refused: focus never comes back to clear the flag.
  if (!engine::UrlOpener::Open(url)) Tobrel::ProcessConfig::IsUserRedirect = false;
}

// Calling an empty std::function would throw, hence the test.
engine::Camera* Extends::GetCamera() { return CameraProvider ? CameraProvider() : nullptr; }

void Extends::StopTimeOut(engine::Component* c, const engine::RoutineHandle& routine) {
  if (c && routine) c->StopCoroutine(routine);
}

bool Extends::IsLevelEditor() {
#ifdef FENNICK_DEV
  return true;
#else
  return false;
#endif
}

void Extends::LinePosition(engine::LineRenderer* line, engine::Vector3 point, int index) {
  // The point's own z is dropped: (1, 2, 5) is stored as (1, 2, -0.11).
  if (line) line->SetPosition(index, {point.x, point.y, -0.11f});
}

std::string Extends::ToMoney(int value) { return TextFormat::ToMoney(value); }
std::string Extends::FormatTime(int seconds, bool fixed) { return TextFormat::FormatTime(seconds, fixed); }
double Extends::DoubleConversion(int value) { return TextFormat::DoubleConversion(value); }

std::int64_t Extends::LongConversion(std::string_view text) {
  std::int64_t now = TrustedNowPacked ? TrustedNowPacked() : DateTime::UtcNow().ToBinary();
  return TextFormat::LongConversion(text, now);
}

std::optional<std::string> Extends::RemoveCharacters(std::string_view text) {
  return TextFormat::RemoveCharacters(text);
}

std::optional<std::string> Extends::GetJsonData(const nlohmann::json& object, std::string_view key) {
  if (!object.is_object()) return std::nullopt;
  auto it = object.find(key);
  if (it == object.end()) return std::nullopt;
  // dump() gives JSON text: the string "abc" arrives with its quotes, which are trimmed, 5 becomes
  // "5" and a JSON null becomes the text "null". Escapes inside strings stay escaped.
  return RemoveCharacters(it->dump());
}

bool Extends::IsNewUser(const nlohmann::json& object) {
  if (!object.is_object()) return false;
  auto data = object.find("data");
  if (data == object.end() || !data->is_object()) return false;
  auto flag = data->find("isNewUser");
  if (flag == data->end()) return false;
  // A real boolean is taken as it is; otherwise only the text true counts, so "true" in quotes is
  // true while 1 is false.
  bool value = flag->is_boolean() ? flag->get<bool>() : (RemoveCharacters(flag->dump()).value_or("") == "true");
  LogData::Log(std::string("Is New Users : ") + TextFormat::FormatBool(value));
  return value;
}

std::optional<std::string> Extends::GetGameDataString(const nlohmann::json& object, std::string_view key) {
  auto it = object.is_object() ? object.find(key) : object.end();
  // Only a missing key or a non-object input is logged; an entry without "gameData" returns
  // nothing silently.
  if (!object.is_object() || it == object.end()) {
    LogData::LogError("NullException : Provided Keys : " + std::string(key) + " Not Found in JsonObject ");
    return std::nullopt;
  }
  if (!it->is_object()) return std::nullopt;
  auto data = it->find("gameData");
  if (data == it->end()) return std::nullopt;
  return RemoveCharacters(data->dump());
}

bool Extends::IsGameData() {
  auto& store = engine::SettingsStore::Current();
  // Any stored number other than 1 reads as false.
  return store.HasKey(StaticData::GameDataStore) && store.GetInt(StaticData::GameDataStore, 0) == 1;
}

void Extends::SetGameData() { engine::SettingsStore::Current().SetInt(StaticData::GameDataStore, 1); }

}  // namespace Veskato
