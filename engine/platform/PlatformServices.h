#pragma once
// The platform services the game talks to. Each starts as its local stand-in; tests install
// scripted doubles and call Reset() afterwards. Main thread only.
#include <memory>
#include <string_view>

#include "engine/platform/AnalyticsSink.h"
#include "engine/platform/CrashReporter.h"
#include "engine/platform/GameServiceSignIn.h"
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

  // Installing nullptr restores the local stand-in.
  static void SetRemoteConfig(std::shared_ptr<RemoteConfigService> service);
  static void SetMessaging(std::shared_ptr<MessagingService> service);
  static void SetCrash(std::shared_ptr<CrashReporter> service);
  static void SetAnalytics(std::shared_ptr<AnalyticsSink> service);
  static void SetSignIn(std::shared_ptr<GameServiceSignIn> service);
  static void SetNotifications(std::shared_ptr<NotificationService> service);
  // Every service back to a fresh local stand-in.
  static void Reset();

  // The cloud-services layer under the configuration, messaging and crash services. Logs and
  // answers false for an empty environment name; never throws.
  static bool InitializeCloudServices(std::string_view environmentName);
  static bool CloudServicesInitialized();
};

}  // namespace engine
