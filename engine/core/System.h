#pragma once
// An engine system (physics, tweens, animators, interface, renderer, network poll) hooked into the frame.

namespace engine {

class GameObject;

class System {
 public:
  virtual ~System() = default;
  // Systems run in ascending order within each phase.
  virtual int Order() const { return 0; }
  virtual void BeginFrame() {}                      // after input, before fixed steps
  virtual void FixedStep(float dt) {}               // after FixedUpdate of every component
  virtual void Animate(float dt, float unscaledDt) {}
  virtual void Layout() {}
  virtual void Render() {}
  virtual void EndFrame() {}                        // after deferred destruction
  virtual void SceneUnloading(int sceneHandle) {}   // before the scene's objects are freed
};

}  // namespace engine
