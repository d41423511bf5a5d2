#pragma once
// Makes the session's advertising controller and fills the popup framework's banner hooks.
void InstallAdvertising();
