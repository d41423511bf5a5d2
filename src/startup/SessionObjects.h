#pragma once
// The objects one session keeps across every scene: the busy flags and scene changes
// (ProcessConfig), the input gate with the interface event system (InputController) and the popup
// manager. Creates whichever does not exist yet and registers the framework's popup templates;
// safe to call from every scene's build.
void EnsureSessionObjects();
