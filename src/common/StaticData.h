/*
 * Gathers constant texts in one struct, so code that stores a value and code that reads it back
 * share one key. Most members are compile-time C strings usable without an object. SeasonPass and
 * PACKAGE_NAME are only declared here and get their values in StaticData.cpp, while the two switch
 * functions read the settings store through keys of this struct. The members are plain pointers,
 * so == between two of them compares addresses; compare contents through std::string_view or
 * std::string.
 */
#pragma once
// Shared text tables: stored-settings keys, saved file names, store product ids and interface texts.
// Stored settings and saved files written with these texts are read back by later starts: never change
// a value.
#include "src/common/ErrorCode.h"
#include "src/common/EventCode.h"

struct StaticData {
  // Stored-settings keys.
  static constexpr const char* FCM_TOKEN = "user_firebase_notification_token";
  // Key texts follow no single style, so always use the constant and never build a key from its
  // name.
  static constexpr const char* SESSION_COUNT = "SESSION_COUNT";
  static constexpr const char* USER_NAME = "user_name";
  static constexpr const char* USER_UNIQUE_ID = "user_unique_id";
  static constexpr const char* USER_PLAY_GAMES_ID = "user_playgames_id";
  static constexpr const char* USER_ID = "user_id";
  static constexpr const char* USER_REFERRAL_CODE = "user_referral_code";
  static constexpr const char* USER_COINS = "user_coins";
  static constexpr const char* USER_SIGN_IN = "user_signin";
  static constexpr const char* USER_APPVERSION = "user_app_version";
  static constexpr const char* USER_PRIVACY_POLICY_ACCEPTED = "user_accepts_privacy_policy";
  static constexpr const char* FC_REMOTECONFIG_VERSION = "firebase_remote_config_version";
  static constexpr const char* FC_REMOTECONFIG_DATA_STATUS = "firebase_last_fetch_status";
  static constexpr const char* MENU_WIN = "MENU_WIN";
  // The stored text says "started_packs" where the constant says StarterPack. The constant may be
  // renamed, but with another text the entry written by earlier starts would no longer be found.
  static constexpr const char* IsStarterPackPurchase = "user_have_purchased_started_packs";
  static constexpr const char* IsSpinIntroduce = "user_have_completed_spin_introduction";
  static constexpr const char* InstallReference = "user_install_reference";
  static constexpr const char* ReceiveNotification = "user_received_notification_id";
  static constexpr const char* DashboardComplete = "user_have_completed_dashboard_tutorial";
  static constexpr const char* TaskButton = "user_have_clicked_task_button";
  static constexpr const char* TaskBuildTutorial = "user_have_completed_task_tutorial";
  static constexpr const char* Plus5CardsTutorial = "user_have_completed_plus_card_tutorial";
  // The name and the text differ here too; the text alone decides which stored entry is used.
  static constexpr const char* DogFeedEventIcon = "user_have_clicked_Harvest_Icon_button";
  static constexpr const char* LoginCredential = "user_login_credentials_data";
  static constexpr const char* LevelCost = "user_current_level_cost_mode";
  static constexpr const char* LevelCostTutorial = "user_current_level_cost_tutorial";
  // Extends::SetGameData stores 1 under this key, and Extends::IsGameData is true only for exactly
  // 1.
  static constexpr const char* GameDataStore = "user_data_store_once";
  // Keep the capital L, since the key has to match what is already stored.
  static constexpr const char* TotalLives = "total_Lives";
  static constexpr const char* IsDataAvailable = "user_data_need_to_upload_on_server";
  static constexpr const char* IsAppUpdateClosed = "user_close_update";
  static constexpr const char* IsAreaCompleted = "current_area_is_completed";
  static constexpr const char* FirstTimePlayButtonClick = "user_comes_first_time";
  // The stored number works the other way round from the name: IsSoundActive is true for 0, so
  // writing 1 under "sound_enable" turns the sound off.
  static constexpr const char* SOUND_ENABLE = "sound_enable";
  static constexpr const char* MUSIC_ENABLE = "music_enable";

  // Saved files: each is both the folder and the file name under the data folder.
  static constexpr const char* LocalData = "LocalData";
  // Used as folder and file name at once, this names a file DefaultData inside a folder
  // DefaultData. The texts of this group must stay distinct, or two kinds of data would share one
  // file.
  static constexpr const char* DefaultData = "DefaultData";
  static constexpr const char* ServerData = "ServerData";
  static constexpr const char* AnalyticsData = "AnalyticsData";
  static constexpr const char* GameEventData = "GameEventData";
  static constexpr const char* EventStoreData = "EventStoreData";

  // Store product ids.
  static constexpr const char* GoldenTickets = "golden_ticket_pack_01";
  // A product id has to equal the one registered in the store, character for character.
  static constexpr const char* PiggyBanks = "maxlume_piggy_bank";
  // The numbers are shifted by one in this group: PiggyBanks has none, PiggyBanks01 ends in _02
  // and PiggyBanks02 ends in _03.
  static constexpr const char* PiggyBanks01 = "maxlume_piggy_bank_02";
  static constexpr const char* PiggyBanks02 = "maxlume_piggy_bank_03";
  static constexpr const char* StarterPacks = "maxlume_starter_bundle_pack";
  // Not the StarterPacks id plus a suffix: that one contains "starter_bundle_pack", this one
  // "starter_pack".
  static constexpr const char* NoDiscountStarterPacks = "maxlume_starter_pack_nodiscount";
  // Here the number in the name and the number in the id agree, unlike the piggy bank ids.
  static constexpr const char* ThemeStore01 = "maxlume_themestore_pack_01";
  static constexpr const char* ThemeStore02 = "maxlume_themestore_pack_02";
  static constexpr const char* ThemeStore03 = "maxlume_themestore_pack_03";
  // Build settings (FENNICK_SEASON_PASS_ID, FENNICK_PACKAGE_NAME); placeholders unless the build sets them.
  static const char* const SeasonPass;
  // Defined in a source file, so the build setting matters only when StaticData.cpp is compiled,
  // and all users see the same value.
  static const char* const PACKAGE_NAME;

  // Interface texts.
  static constexpr const char* NO_INTERNET = "No Internet";
  static constexpr const char* NO_INTERNET_MESSAGE = "No Internet. Please check your connection and try again.";
  static constexpr const char* NO_ADS = "No Ads";
  static constexpr const char* NO_ADS_MESSAGE = "Ads are currently unavailable. Please try again later.";
  static constexpr const char* TODAY_TEXT = "Today";
  // The trailing space is part of the text: followed by 3 it reads "Day 3".
  static constexpr const char* DAY_TEXT = "Day ";
  // No trailing space here, so a number appended directly would give "Level7".
  static constexpr const char* LevelText = "Level";
  static constexpr const char* PlayText = "Play";
  static constexpr const char* MenuInfoText = "Clear the all balls :";
  static constexpr const char* QuitGameText = "Quit Game";
  // The line break splits the question over two lines of the label.
  static constexpr const char* QuitInfoText = "Are you sure\nyou want to quit?";
  static constexpr const char* PlayOnText = "Play On";
  static constexpr const char* LifeShopHeaderText = "Refill Lifes!";
  // Ends in a space so that a time text can follow, as in "Next life in 00:02:05".
  static constexpr const char* NextLifeInText = "Next life in ";
  static constexpr const char* RefillText = "Refill";
  static constexpr const char* FreeLivesText = "Free Life";
  static constexpr const char* MenuFailHeaderText = "Level Failed!";
  static constexpr const char* TryAgainText = "Try Again";
  static constexpr const char* PauseHeaderText = "Pause";
  static constexpr const char* ResumeText = "Resume";
  static constexpr const char* NoInternetHeaderText = "No Connection";
  static constexpr const char* NoInternetInfoText = "No Internet access";
  static constexpr const char* ContinueText = "Continue";
  static constexpr const char* OutOfBubblePopupHeaderText = "Out of Bubbles";
  static constexpr const char* OutOfTimePopupHeaderText = "Out of Time";
  static constexpr const char* WatchAdText = "Watch Ad";
  static constexpr const char* SettingHeaderText = "Settings";
  static constexpr const char* SupportText = "Support";
  static constexpr const char* RateUsText = "Rate Us";
  static constexpr const char* SaveProgressText = "Save Progress";
  static constexpr const char* PrivacyPolicyText = "Privacy Policy";
  static constexpr const char* AccountDeletionText = "Account Deletion";
  static constexpr const char* ExitHeaderText = "Exit";
  static constexpr const char* ExitInfoText = "Are you sure\nyou want to exit?";
  static constexpr const char* YesText = "Yes";
  static constexpr const char* NoText = "No";
  static constexpr const char* MessageHeaderText = "Message";
  static constexpr const char* FreeCoinHeaderText = "Free Coin";
  static constexpr const char* StartText = "Start";
  static constexpr const char* FreeCoinInfoText = "Pop the balloons for a chance to get great rewards!";
  static constexpr const char* FreeCoinInfo1Text = "Play Lucky pop everyday!";
  static constexpr const char* FreeCoinInfo2Text = "Shoot 3 times for a chance to win coins";
  static constexpr const char* FreeCoinInfo3Text = "Watch Ad to get more lucky pop";
  static constexpr const char* CollectText = "Collect";

  // Switches of the settings popup: a stored 0 (or nothing stored) means on, 1 means off.
  static bool IsSoundActive();
  // Both switches are defined in StaticDataSettings.cpp, which keeps the settings store out of
  // this header and out of StaticData.cpp.
  static bool IsMusicActive();
};
