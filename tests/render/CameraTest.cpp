/*
 * Checks the camera's conversions between world, screen, viewport and draw pixels against values
 * worked out by hand. MakeCamera, from the shared fixture, sets the screen size, the orthographic
 * size and the position; the tests then convert points and compare. Screen points count y from the
 * bottom, while draw pixels count it from the top. The last test covers which camera
 * Camera::main() picks.
 */
#include <gtest/gtest.h>

#include "RenderFixture.h"

using namespace engine;

namespace {

class CameraTest : public rendertest::EngineFixture {};

// One camera set-up: the screen in pixels, the orthographic size, which is half the visible height
// in world units, and the camera's position.
struct View {
  int w, h;
  float size;
  Vector2 at;
};

TEST_F(CameraTest, ScreenWorldRoundTripAndKnownPoints) {
  const View views[] = {{540, 960, 5, {0, 0}}, {1080, 1920, 7.5f, {2, -3}}, {800, 600, 3, {-1.5f, 0.25f}}};
  for (const View& v : views) {
    SCOPED_TRACE(testing::Message() << v.w << "x" << v.h << " size " << v.size);
    // The old engine is destroyed first; assigning the new one directly would build it while the
    // old one was still alive.
    engine_.reset();
    engine_ = std::make_unique<Engine>();
    Camera* cam = MakeCamera(v.w, v.h, v.size, v.at);
    // The screen centre is the camera's position; the top edge is size units above it.
    Vector3 c = cam->ScreenToWorldPoint({v.w / 2.0f, v.h / 2.0f, 10});
    EXPECT_NEAR(c.x, v.at.x, 1e-4f);
    EXPECT_NEAR(c.y, v.at.y, 1e-4f);
    // A depth of 10 lands on z = 0, so the camera stands at z = -10.
    EXPECT_NEAR(c.z, 0, 1e-4f);
    Vector3 top = cam->ScreenToWorldPoint({v.w / 2.0f, static_cast<float>(v.h), 0});
    EXPECT_NEAR(top.y, v.at.y + v.size, 1e-4f);
    Vector3 left = cam->ScreenToWorldPoint({0, v.h / 2.0f, 0});
    // Half the width is size times the aspect ratio: 5 * 540 / 960 = 2.8125 for the first view.
    // Starting from the float size keeps the division from being done in integers.
    EXPECT_NEAR(left.x, v.at.x - v.size * v.w / v.h, 1e-4f);

    for (Vector3 p : {Vector3{0, 0, 0}, Vector3{1.25f, -2.5f, 0}, Vector3{-3, 4, 2}}) {
      Vector3 s = cam->WorldToScreenPoint(p);
      // The screen point carries the depth in z, which is what lets a point at z = 2 come back to
      // its own plane.
      Vector3 back = cam->ScreenToWorldPoint(s);
      EXPECT_NEAR(back.x, p.x, 1e-4f);
      EXPECT_NEAR(back.y, p.y, 1e-4f);
      EXPECT_NEAR(back.z, p.z, 1e-4f);
      Vector3 vp = cam->WorldToViewportPoint(p);
      Vector3 fromVp = cam->ViewportToWorldPoint(vp);
      EXPECT_NEAR(fromVp.x, p.x, 1e-4f);
      EXPECT_NEAR(fromVp.y, p.y, 1e-4f);
    }
  }
}

// The draw walk's world-to-pixel mapping follows the camera, turned or not.
TEST_F(CameraTest, DrawPixelsMatchTheScreenPointsOfATurnedCamera) {
  Camera* cam = MakeCamera(540, 960, 5, {1, -2});
  for (Vector3 euler : {Vector3{0, 0, 0}, Vector3{0, 0, 90}, Vector3{0, 0, -30}, Vector3{10, 20, 35}}) {
    SCOPED_TRACE(testing::Message() << euler.x << " " << euler.y << " " << euler.z);
    cam->transform().SetRotation(Quaternion::Euler(euler.x, euler.y, euler.z));
    // Made anew after each turn, so the mapping is taken from the camera as it now stands.
    DrawContext ctx(rs().renderer(), *cam);
    for (Vector3 p : {Vector3{0, 0, 0}, Vector3{1.25f, -2.5f, 0}, Vector3{-3, 4, 2}}) {
      const Vector3 s = cam->WorldToScreenPoint(p);
      const Vector2 px = ctx.ToPixels(p);
      EXPECT_NEAR(px.x, s.x, 1e-3f);
      // The vertical axis is flipped: a screen y of 100 is pixel row 860 on a screen 960 high.
      EXPECT_NEAR(px.y, 960 - s.y, 1e-3f);
    }
  }
}

TEST_F(CameraTest, RuntimeSizeChangeZoomsAboutTheCentre) {
  Camera* cam = MakeCamera(540, 960, 5);
  Vector3 before = cam->WorldToScreenPoint({1, 1, 0});
  cam->orthographicSize = 10;
  Vector3 after = cam->WorldToScreenPoint({1, 1, 0});
  // At size 5 a unit is 960 / 10 = 96 pixels, so the point is at x = 366; at size 10 it is 48
  // pixels, x = 318. The offset from the centre, 270, halves.
  EXPECT_NEAR(after.x - 270, (before.x - 270) / 2, 1e-3f);
  EXPECT_NEAR(after.y - 480, (before.y - 480) / 2, 1e-3f);
  Rect view = cam->WorldViewRect();
  EXPECT_NEAR(view.height, 20, 1e-4f);
  EXPECT_NEAR(view.width, 20 * 540.0f / 960.0f, 1e-4f);
}

TEST_F(CameraTest, ScreenPointToRayRunsAlongForwardThroughThePoint) {
  Camera* cam = MakeCamera(540, 960, 5, {1, 2});
  Ray ray = cam->ScreenPointToRay({540, 0});  // bottom-right corner
  EXPECT_NEAR(ray.direction.z, 1, 1e-5f);
  // The direction's z is 1, so going -origin.z along the ray ends at z = 0.
  Vector3 hit = ray.GetPoint(-ray.origin.z);  // where the ray meets z = 0
  EXPECT_NEAR(hit.x, 1 + 5 * 540.0f / 960.0f, 1e-4f);
  EXPECT_NEAR(hit.y, 2 - 5, 1e-4f);
  EXPECT_NEAR(hit.z, 0, 1e-4f);
}

TEST_F(CameraTest, MainPrefersTheTaggedEnabledCamera) {
  auto* other = GameObject::Create("Other")->AddComponent<Camera>();
  EXPECT_EQ(Camera::main(), other);
  Camera* tagged = MakeCamera();
  EXPECT_EQ(Camera::main(), tagged);
  // A disabled camera is passed over even with the tag, so the untagged one is chosen again.
  tagged->SetEnabled(false);
  EXPECT_EQ(Camera::main(), other);
}

}  // namespace
