#pragma once
// The "main" scene: a developer start screen with a button for every other registered scene.
void BuildDevStartScreen();
