/*
 * Builds one table of shared pictures from the sprite catalogue and lends it out by pointer.
 * RewardHandler fills the table in Awake, ServerDataExtension::GetSprites finds it through the
 * registered instance, and GetSprite picks a reward picture out of it for BoosterReward to show.
 * Until an instance has woken up the lookups return null, so callers have to cope with a missing
 * picture.
 */
#include "src/ui/RewardHandler.h"

#include "engine/render/RenderSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "src/common/Extends.h"
#include "src/common/InterfaceData.h"
#include "src/common/LogData.h"
#include "src/playerdata/PlayerRecords.h"

namespace {
const engine::Sprite* Named(const char* name) {
  auto& sprites = engine::RenderSystem::Get().sprites();
  return sprites.Has(name) ? sprites.Get(name) : nullptr;
}
}  // namespace

SpriteData SpriteData::FromCatalogue() {
  SpriteData table;
  // Booster pictures in PowerUpType order from LightningStrike: lightning, longer aim, undo, cue ball in hand.
  std::vector<const engine::Sprite*> boosters{Named("BoosterLightning"), Named("BoosterAim"), Named("BoosterUndo"),
                                               Named("BoosterHand")};
  // The three sizes share the same pictures. An index here starts at the first booster:
  // BoosterLightning is 0 in this list but 2 in RewardSprite, where Coins and Life come first.
  table.BoostersSprite = {boosters, boosters, boosters};
  table.GiftSprite = table.BoostersSprite;
  table.BoosterCounterBlank = Named("Circle");
  table.BoosterCounterPlus = Named("Plus");
  table.CoinStacks = {Named("CoinStack")};
  table.GiftBox = {Named("GiftBox")};
  // By PowerUpType: Coins, Life, LightningStrike, ExtraLength, Undo, CueBallInHand.
  table.RewardSprite = {Named("Coin"),       Named("Heart"),       Named("BoosterLightning"),
                        Named("BoosterAim"), Named("BoosterUndo"), Named("BoosterHand")};
  table.EnableControlHandleSprite = table.DisableControlHandleSprite = Named("Circle");
  table.EnableControlBGSprite = table.DisableControlBGSprite = Named("Pill");
  table.MusicIcon = {Named("Music"), Named("Music")};
  table.SoundIcon = {Named("Sound"), Named("Sound")};
  table.VibrationIcon = {Named("Vibration"), Named("Vibration")};
  return table;
}

const SpriteData* ServerDataExtension::GetSprites() {
  using Tobrel::Scripts::CommonUI::RewardHandler;
  if (RewardHandler* handler = RewardHandler::Instance()) return &handler->SpriteData;
  return nullptr;
}

const engine::Sprite* GetSprite::GetRewardSprite(int index) {
  const SpriteData* table = ServerDataExtension::GetSprites();
  // The filled table holds six entries, so 5 gives BoosterHand while -1 and 6 give null.
  if (!table || index < 0 || index >= static_cast<int>(table->RewardSprite.size())) return nullptr;
  return table->RewardSprite[static_cast<size_t>(index)];
}

namespace Tobrel::Scripts::CommonUI {

RewardHandler* RewardHandler::Create() {
  if (instance_) return instance_.get();
  engine::GameObject* go = engine::GameObject::Create("RewardHandler");
  auto* handler = go->AddComponent<RewardHandler>();
  engine::DontDestroyOnLoad(go);
  return handler;
}

void RewardHandler::Awake() {
  // A second instance leaves the shared table alone and removes its whole object; OnDestroy then
  // sees that it is not the registered one and keeps the reference.
  if (instance_ && instance_.get() != this) {
    engine::Engine::Current().Destroy(&gameObject());
    return;
  }
  instance_ = this;
  // In front of :: the compiler ignores members that are not types, so the right-hand name is the
  // struct although the member is called the same.
  SpriteData = SpriteData::FromCatalogue();
}

void RewardHandler::OnDestroy() {
  if (instance_.get() == this) instance_.reset();
}

void BoosterReward::SetRewardData(const ServerDataExtension::PowerUpData* data) {
  if (!data) {
    LogData::LogError("SetRewardData called with null PowerUpData.");
    return;
  }
  Index = static_cast<int>(data->PowerUpTypes);
  if (engine::Image* icon = RewardIconImg.get()) icon->sprite = GetSprite::GetRewardSprite(Index);
  // An unlimited reward shows its duration, a counted one its number.
  const std::string amount = data->IsUnlimited ? Veskato::Extends::FormatTime(data->TotalDurationInSecounds, true)
                                               : std::to_string(data->Count);
  InterfaceData::SetTexts(RewardCountTxt.get(), "<sprite index=0>" + amount);
  LogData::Log(std::string("Reward data set for ") + ServerDataExtension::ToString(data->PowerUpTypes) + ": " +
               std::to_string(data->Count) + " (Infinite: " + (data->IsUnlimited ? "True" : "False") + ")");
}

}  // namespace Tobrel::Scripts::CommonUI
