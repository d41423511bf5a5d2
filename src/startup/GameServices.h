#pragma once
// The long-lived objects of a game session beyond the popup framework: remote configuration,
// start-up data, the save owner, the backend client, platform sign-in, the lives and coins
// controllers, the focus saver, the shipped levels and the menu popups. Creates whichever does
// not exist yet; safe to call from every scene's build (the launch, and a map or level opened
// directly from the developer screen).
void EnsureGameServices();
