#include "engine/platform/PlatformServices.h"

#include <string>

#include "engine/core/Log.h"

namespace engine {

namespace {
struct Registry {
  std::shared_ptr<RemoteConfigService> remoteConfig;
  std::shared_ptr<MessagingService> messaging;
  std::shared_ptr<CrashReporter> crash;
  std::shared_ptr<AnalyticsSink> analytics;
  std::shared_ptr<GameServiceSignIn> signIn;
  std::shared_ptr<NotificationService> notifications;
  std::shared_ptr<AdvertService> adverts;
  std::shared_ptr<ConsentService> consent;
  bool advertsInstalled = false;
  bool consentInstalled = false;
  LocalAdvertSettings advertSettings;
  LocalConsentSettings consentSettings;
  bool cloudInitialized = false;
};
Registry& registry() {
  static Registry r;
  return r;
}

template <class T, class Local>
T& Get(std::shared_ptr<T>& slot) {
  if (!slot) slot = std::make_shared<Local>();
  return *slot;
}
}  // namespace

RemoteConfigService& PlatformServices::RemoteConfig() {
  return Get<RemoteConfigService, LocalRemoteConfigService>(registry().remoteConfig);
}
MessagingService& PlatformServices::Messaging() {
  return Get<MessagingService, LocalMessagingService>(registry().messaging);
}
CrashReporter& PlatformServices::Crash() { return Get<CrashReporter, LocalCrashReporter>(registry().crash); }
AnalyticsSink& PlatformServices::Analytics() { return Get<AnalyticsSink, LocalAnalyticsSink>(registry().analytics); }
GameServiceSignIn& PlatformServices::SignIn() {
  return Get<GameServiceSignIn, LocalGameServiceSignIn>(registry().signIn);
}
NotificationService& PlatformServices::Notifications() {
  return Get<NotificationService, LocalNotificationService>(registry().notifications);
}

AdvertService& PlatformServices::Adverts() {
  auto& r = registry();
  if (!r.adverts) r.adverts = std::make_shared<LocalAdvertNetwork>(r.advertSettings);
  return *r.adverts;
}
ConsentService& PlatformServices::Consent() {
  auto& r = registry();
  if (!r.consent) r.consent = std::make_shared<LocalConsentService>(r.consentSettings);
  return *r.consent;
}

void PlatformServices::SetAdverts(std::shared_ptr<AdvertService> s) {
  registry().advertsInstalled = s != nullptr;
  registry().adverts = std::move(s);
}
void PlatformServices::SetConsent(std::shared_ptr<ConsentService> s) {
  registry().consentInstalled = s != nullptr;
  registry().consent = std::move(s);
}

void PlatformServices::ConfigureLocalAdverts(const LocalAdvertSettings& adverts, const LocalConsentSettings& consent) {
  auto& r = registry();
  if (!r.advertsInstalled) {
    r.advertSettings = adverts;
    if (auto* local = dynamic_cast<LocalAdvertNetwork*>(r.adverts.get())) local->ApplySettings(adverts);
  }
  if (!r.consentInstalled) {
    r.consentSettings = consent;
    if (auto* local = dynamic_cast<LocalConsentService*>(r.consent.get())) local->ApplySettings(consent);
  }
}

void PlatformServices::SetRemoteConfig(std::shared_ptr<RemoteConfigService> s) {
  registry().remoteConfig = std::move(s);
}
void PlatformServices::SetMessaging(std::shared_ptr<MessagingService> s) { registry().messaging = std::move(s); }
void PlatformServices::SetCrash(std::shared_ptr<CrashReporter> s) { registry().crash = std::move(s); }
void PlatformServices::SetAnalytics(std::shared_ptr<AnalyticsSink> s) { registry().analytics = std::move(s); }
void PlatformServices::SetSignIn(std::shared_ptr<GameServiceSignIn> s) { registry().signIn = std::move(s); }
void PlatformServices::SetNotifications(std::shared_ptr<NotificationService> s) {
  registry().notifications = std::move(s);
}

void PlatformServices::Reset() {
  auto& r = registry();
  r = Registry{};
}

bool PlatformServices::InitializeCloudServices(std::string_view environmentName) {
  if (environmentName.empty()) {
    Log::Error("Cloud services: no environment name given.");
    return false;
  }
  registry().cloudInitialized = true;
  Log::Info("Cloud services initialised for environment " + std::string(environmentName) + ".");
  return true;
}

bool PlatformServices::CloudServicesInitialized() { return registry().cloudInitialized; }

}  // namespace engine
