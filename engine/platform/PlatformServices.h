#pragma once
// The platform services the game talks to. Each starts as its local stand-in; tests install
// scripted doubles and call Reset() afterwards. Main thread only.
#include <memory>
#include <string_view>

#include "engine/platform/AdvertService.h"
#include "engine/platform/AnalyticsSink.h"
#include "engine/platform/ConsentService.h"
#include "engine/platform/CrashReporter.h"
#include "engine/platform/GameServiceSignIn.h"
#include "engine/platform/LocalAdvertNetwork.h"
#include "engine/platform/LocalConsentService.h"
#include "engine/platform/MessagingService.h"
#include "engine/platform/NotificationService.h"
#include "engine/platform/RemoteConfigService.h"

namespace engine {

class PlatformServices {
 public:
  static RemoteConfigService& RemoteConfig();
  static MessagingService& Messaging();
  static CrashReporter& Crash();
  static AnalyticsSink& Analytics();
  static GameServiceSignIn& SignIn();
  static NotificationService& Notifications();
  static AdvertService& Adverts();
  static ConsentService& Consent();

  // Installing nullptr restores the local stand-in.
  static void SetRemoteConfig(std::shared_ptr<RemoteConfigService> service);
  static void SetMessaging(std::shared_ptr<MessagingService> service);
  static void SetCrash(std::shared_ptr<CrashReporter> service);
  static void SetAnalytics(std::shared_ptr<AnalyticsSink> service);
  static void SetSignIn(std::shared_ptr<GameServiceSignIn> service);
  static void SetNotifications(std::shared_ptr<NotificationService> service);
  static void SetAdverts(std::shared_ptr<AdvertService> service);
  static void SetConsent(std::shared_ptr<ConsentService> service);
  // Settings of the local advert network and consent service while they are the stand-ins in use
  // (services installed with SetAdverts / SetConsent keep their own).
  static void ConfigureLocalAdverts(const LocalAdvertSettings& adverts, const LocalConsentSettings& consent);
  // Every service back to a fresh local stand-in.
  static void Reset();

  // The cloud-services layer under the configuration, messaging and crash services. Logs and
  // answers false for an empty environment name; never throws.
  static bool InitializeCloudServices(std::string_view environmentName);
  static bool CloudServicesInitialized();
};

}  // namespace engine
