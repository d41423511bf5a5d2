// Rectangles drawn as copies and fills by the software renderer: which triangle pairs count as a
// rectangle, and that the copies and fills give the pixels the triangle rasteriser gives.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "engine/render/QuadRect.h"
#include "engine/render/SdlRenderer.h"

using namespace engine;

namespace {

Vertex V(float x, float y, float u, float v, Color c = Color::white()) { return {{x, y}, c, {u, v}}; }

TEST(QuadRect, RecognisesAxisAlignedRectanglesOnly) {
  const Color red = Color::red();
  // Corners in the order the quad builders use: top-left, bottom-left, bottom-right, top-right.
  std::vector<Vertex> quad = {V(10, 20, 0, 0), V(10, 60, 0, 1), V(50, 60, 1, 1), V(50, 20, 1, 0)};
  // Indices are passed as listed, so a row can name vertex 4 of a four-vertex list and expect a
  // refusal. Triangles 0-1-2 and 0-2-3 share the diagonal 0-2, while 0-1-3 and 1-2-3 share 1-3.
  // Triangles 0-1-2 and 0-1-3 share only the left side: they overlap and leave part of the right
  // uncovered.
  struct Case {
    const char* name;
    std::vector<Vertex> verts;
    std::vector<int> idx;
    bool rect;
  } cases[] = {
      {"one diagonal", quad, {0, 1, 2, 0, 2, 3}, true},
      {"the other diagonal", quad, {0, 1, 3, 1, 2, 3}, true},
      {"mirrored texture",
       {V(10, 20, 1, 0), V(10, 60, 1, 1), V(50, 60, 0, 1), V(50, 20, 0, 0)},
       {0, 1, 2, 0, 2, 3},
       true},
      {"shared side, not a diagonal", quad, {0, 1, 2, 0, 1, 3}, false},
      {"rotated", {V(30, 10, 0, 0), V(10, 30, 0, 1), V(30, 50, 1, 1), V(50, 30, 1, 0)}, {0, 1, 2, 0, 2, 3}, false},
      {"corners of two colours",
       {V(10, 20, 0, 0, red), V(10, 60, 0, 1), V(50, 60, 1, 1), V(50, 20, 1, 0)},
       {0, 1, 2, 0, 2, 3},
       false},
      {"texture turned a quarter",
       {V(10, 20, 0, 1), V(10, 60, 1, 1), V(50, 60, 1, 0), V(50, 20, 0, 0)},
       {0, 1, 2, 0, 2, 3},
       false},
      {"flat", {V(10, 20, 0, 0), V(10, 20, 0, 1), V(50, 20, 1, 1), V(50, 20, 1, 0)}, {0, 1, 2, 0, 2, 3}, false},
      {"index out of range", quad, {0, 1, 2, 0, 2, 4}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto q = AsQuadRect(c.verts, c.idx);
    ASSERT_EQ(q.has_value(), c.rect);
    if (!q) continue;
    // Every accepted row has the same corner positions, so one pair of expected edges serves them
    // all.
    EXPECT_FLOAT_EQ(q->x0, 10);
    EXPECT_FLOAT_EQ(q->y1, 60);
  }
  // Index 2 is the mirrored row, so inserting rows above it changes what is tested here. The
  // result is read without a check because the loop has already asserted that this row yields a
  // value.
  auto mirrored = AsQuadRect(cases[2].verts, cases[2].idx);
  // u0 goes with the edge x0 and is not sorted: a mirrored texture keeps 1 on the left and 0 on
  // the right.
  EXPECT_FLOAT_EQ(mirrored->u0, 1);
  EXPECT_FLOAT_EQ(mirrored->u1, 0);
}

// The same rectangle as four triangles around its centre: never taken for a rectangle.
void DrawAsFan(Renderer& r, TextureId tex, const Vertex (&q)[4]) {
  Vertex v[5] = {q[0], q[1], q[2], q[3], {}};
  // Corners 0 and 2 are opposite, so their midpoint is the centre. Averaging the texture
  // coordinates the same way keeps the mapping linear across all four triangles, so the picture
  // does not change.
  v[4].position = (q[0].position + q[2].position) * 0.5f;
  v[4].uv = (q[0].uv + q[2].uv) * 0.5f;
  // Takes one corner's colour for the centre, which holds only for quads of a single colour.
  v[4].color = q[0].color;
  const int idx[12] = {0, 1, 4, 1, 2, 4, 2, 3, 4, 3, 0, 4};
  r.DrawGeometry(tex, v, idx);
}

TEST(QuadRect, CopiesAndFillsMatchTheRasteriser) {
  constexpr int kW = 200, kH = 160;
  auto a = SdlRenderer::CreateOffscreen(kW, kH);
  auto b = SdlRenderer::CreateOffscreen(kW, kH);
  ASSERT_TRUE(a && b);
  // A 16x16 checker with a transparent corner, and a plain texture.
  std::vector<uint8_t> checker(16 * 16 * 4), plain(8 * 8 * 4);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      // Red alternates in 4x4 cells, green differs between left and right halves and blue between
      // top and bottom, so a mirrored or flipped copy changes the colours. Pixel (5, 1) has 1 + 0
      // = 1, an odd sum, and gets (230, 200, 220, 255).
      uint8_t* p = &checker[static_cast<size_t>(y * 16 + x) * 4];
      const bool dark = ((x / 4) + (y / 4)) % 2 == 0;
      p[0] = dark ? 40 : 230, p[1] = static_cast<uint8_t>(x < 8 ? 200 : 20),
      p[2] = static_cast<uint8_t>(y < 8 ? 220 : 30);
      p[3] = x < 4 && y < 4 ? 0 : 255;
    }
  for (size_t i = 0; i < plain.size(); i += 4)
    plain[i] = 200, plain[i + 1] = 120, plain[i + 2] = 30, plain[i + 3] = 255;
  // Quads are drawn in this order over one another, so blending works on the results of earlier
  // ones as well as on the clear colour.
  struct Quad {
    bool checker;
    float x0, y0, x1, y1;
    float u0, v0, u1, v1;
    Color color;
  } quads[] = {
      {true, 10.3f, 12.6f, 74.3f, 76.6f, 0, 0, 1, 1, Color::white()},     // scaled up 4x
      {true, -37.5f, 90, 60, 140.2f, 0, 0, 1, 1, {0.8f, 1, 0.6f, 0.7f}},  // off the left edge, tinted
      {true, 150, -20, 260, 60, 0.25f, 0, 0.75f, 1, Color::white()},      // off two edges, a region of the texture
      {true, 90, 100, 130, 120, 1, 0, 0, 1, Color::white()},              // mirrored
      {false, -500, -500, 800, 700, 0, 0, 1, 1, {0.5f, 0.5f, 1, 0.5f}},   // plain, far larger than the screen
      {false, 20.5f, 40.5f, 60.5f, 41.2f, 0, 0, 1, 1, Color::black()},    // a thin line
      {true, 100, 20, 140, 60, 0, 0, 1, 1, {1, 1, 1, 0}},                 // invisible
  };
  for (SdlRenderer* r : {a.get(), b.get()}) {
    const TextureId tc = r->CreateTexture(16, 16, checker.data());
    const TextureId tp = r->CreateTexture(8, 8, plain.data());
    r->Clear({0.1f, 0.2f, 0.3f, 1});
    for (const Quad& q : quads) {
      const Vertex v[4] = {V(q.x0, q.y0, q.u0, q.v0, q.color), V(q.x0, q.y1, q.u0, q.v1, q.color),
                           V(q.x1, q.y1, q.u1, q.v1, q.color), V(q.x1, q.y0, q.u1, q.v0, q.color)};
      const TextureId t = q.checker ? tc : tp;
      // The first renderer gets the six-index form that AsQuadRect accepts; the second gets the
      // same corners as a fan and so must rasterise triangles.
      if (r == a.get()) {
        static constexpr int kIdx[6] = {0, 1, 2, 0, 2, 3};
        r->DrawGeometry(t, v, kIdx);
      } else {
        DrawAsFan(*r, t, v);
      }
    }
  }
  std::vector<uint8_t> pa, pb;
  int w = 0, h = 0;
  ASSERT_TRUE(a->ReadPixels(pa, w, h));
  ASSERT_TRUE(b->ReadPixels(pb, w, h));
  ASSERT_EQ(pa.size(), pb.size());
  // The rasteriser samples a little off the pixel centres, so texel edges may sit a pixel or two
  // apart; a wrong placement, mirror, tint or a missing rectangle changes whole 8x8 blocks.
  constexpr int kBlock = 8;
  int worst = 0;
  // 200 and 160 are both multiples of 8, so the blocks tile the image exactly and the inner loops
  // stay inside it.
  for (int by = 0; by < kH; by += kBlock)
    for (int bx = 0; bx < kW; bx += kBlock)
      for (size_t c = 0; c < 3; ++c) {
        // Sums are compared per block, not pixel by pixel, so small shifts average out. One column
        // of 8 pixels that differs by 190 (red 230 against 40) gives 1520 / 64 = 23, below the
        // limit of 40, while a fully wrong block gives 190.
        int sa = 0, sb = 0;
        for (int y = by; y < by + kBlock; ++y)
          for (int x = bx; x < bx + kBlock; ++x) {
            const size_t i = (static_cast<size_t>(y) * kW + static_cast<size_t>(x)) * 4 + c;
            sa += pa[i], sb += pb[i];
          }
        worst = std::max(worst, std::abs(sa - sb) / (kBlock * kBlock));
      }
  EXPECT_LT(worst, 40) << "largest mean difference of an 8x8 block";
}

// Scaled translucent copies (the renderer draws them itself) come out exactly as SDL's own scaled
// blend would draw them: texels of every alpha, with and without a tint, up and down, a region.
TEST(QuadRect, ScaledBlendedCopiesMatchSdlsOwnBlit) {
  constexpr int kW = 120, kH = 100, kT = 16;
  std::vector<uint8_t> texels(kT * kT * 4);
  for (int y = 0; y < kT; ++y)
    for (int x = 0; x < kT; ++x) {
      uint8_t* p = &texels[static_cast<size_t>(y * kT + x) * 4];
      // The products stay within a byte: x * 16 reaches 240, 255 - y * 16 goes down to 15 and x *
      // y reaches 225.
      p[0] = static_cast<uint8_t>(x * 16), p[1] = static_cast<uint8_t>(255 - y * 16),
      p[2] = static_cast<uint8_t>(x * y);
      // The first column is fully transparent and the last fully opaque, so both extremes are
      // covered; between them alpha varies along both axes, wrapping at 256. At x = 14, y = 15 it
      // is 313 % 256 = 57.
      p[3] = static_cast<uint8_t>(x == 0 ? 0 : x == kT - 1 ? 255 : (x * 17 + y * 5) % 256);
    }
  // Destinations are whole pixels because SDL_Rect holds integers, so both sides describe exactly
  // the same area.
  struct Case {
    const char* name;
    SDL_Rect dst;
    float u0, u1;
    Color tint;
  } cases[] = {
      {"scaled up", {10, 12, 64, 64}, 0, 1, Color::white()},
      {"odd scale", {3, 7, 45, 23}, 0, 1, Color::white()},
      {"scaled down, tinted", {50, 40, 11, 9}, 0, 1, {0.8f, 0.5f, 1, 0.6f}},
      {"a region, tinted", {20, 30, 70, 50}, 0.25f, 0.75f, {1, 1, 1, 0.4f}},
  };
  // Rounds to the nearest byte, halves upward for these values: 0.6 gives 153, and 0.5 gives 127.5
  // and so 128. Truncating would give the reference a different tint or background and break the
  // exact comparison.
  auto byte = [](float v) { return static_cast<Uint8>(std::lround(v * 255)); };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new renderer for each case, so that no earlier drawing shows through the blend.
    auto r = SdlRenderer::CreateOffscreen(kW, kH);
    ASSERT_TRUE(r);
    const TextureId t = r->CreateTexture(kT, kT, texels.data());
    r->Clear({0.2f, 0.6f, 0.4f, 1});
    const float x0 = static_cast<float>(c.dst.x), y0 = static_cast<float>(c.dst.y);
    const float x1 = x0 + static_cast<float>(c.dst.w), y1 = y0 + static_cast<float>(c.dst.h);
    const Vertex v[4] = {V(x0, y0, c.u0, 0, c.tint), V(x0, y1, c.u0, 1, c.tint), V(x1, y1, c.u1, 1, c.tint),
                         V(x1, y0, c.u1, 0, c.tint)};
    static constexpr int kIdx[6] = {0, 1, 2, 0, 2, 3};
    r->DrawGeometry(t, v, kIdx);
    std::vector<uint8_t> got;
    int w = 0, h = 0;
    ASSERT_TRUE(r->ReadPixels(got, w, h));

    SDL_Surface* frame = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
    // This surface uses the memory of texels without copying it, so the vector has to outlive it.
    // RGBA32 means bytes in the order R, G, B, A on any machine, which matches how the texels were
    // written.
    SDL_Surface* tex = SDL_CreateRGBSurfaceWithFormatFrom(texels.data(), kT, kT, 32, kT * 4, SDL_PIXELFORMAT_RGBA32);
    ASSERT_TRUE(frame && tex);
    SDL_FillRect(frame, nullptr, SDL_MapRGBA(frame->format, byte(0.2f), byte(0.6f), byte(0.4f), 255));
    SDL_SetSurfaceBlendMode(tex, SDL_BLENDMODE_BLEND);
    SDL_SetSurfaceColorMod(tex, byte(c.tint.r), byte(c.tint.g), byte(c.tint.b));
    SDL_SetSurfaceAlphaMod(tex, byte(c.tint.a));
    // The region row gives 0.25 * 16 = 4 and 0.5 * 16 = 8, so texels 4 to 11, with no rounding.
    // dst is a copy because SDL_BlitScaled takes a mutable rectangle and writes the clipped result
    // into it.
    SDL_Rect src{static_cast<int>(c.u0 * kT), 0, static_cast<int>((c.u1 - c.u0) * kT), kT}, dst = c.dst;
    ASSERT_EQ(SDL_BlitScaled(tex, &src, frame, &dst), 0);
    std::vector<uint8_t> want(got.size());
    // The frame is ARGB8888, so it is converted to the byte order of the read-back pixels before
    // comparing.
    SDL_ConvertPixels(kW, kH, frame->format->format, frame->pixels, frame->pitch, SDL_PIXELFORMAT_RGBA32, want.data(),
                      kW * 4);
    SDL_FreeSurface(tex);
    SDL_FreeSurface(frame);
    int differ = 0;
    // Alpha is compared along with the colours, and a single differing byte fails the case.
    for (size_t i = 0; i < got.size(); ++i) differ += got[i] != want[i];
    EXPECT_EQ(differ, 0) << "channels that differ";
  }
}

// The software renderer on a window draws into the window's own surface, where the fast fills and
// scaled copies write as they do off screen: the same frame either way.
TEST(QuadRect, ASoftwareWindowDrawsTheFrameTheOffScreenSurfaceDraws) {
  // The driver hint has to be set before video starts, since SDL picks the video driver during
  // initialisation.
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "no off-screen video driver: " << SDL_GetError();
  constexpr int kW = 120, kH = 100, kT = 8;
  SDL_Window* win = SDL_CreateWindow("test", 0, 0, kW, kH, SDL_WINDOW_HIDDEN);
  ASSERT_TRUE(win) << SDL_GetError();
  std::vector<uint8_t> texels(kT * kT * 4);
  // 37 is odd, so over the 8 * 8 * 4 = 256 bytes every value from 0 to 255 occurs exactly once,
  // which gives the texels a wide mix of alphas.
  for (size_t i = 0; i < texels.size(); ++i) texels[i] = static_cast<uint8_t>(i * 37 % 256);
  // Both renderers run this same sequence, so any difference comes from the target and not from
  // the drawing.
  auto draw = [&](SdlRenderer& r) {
    const TextureId t = r.CreateTexture(kT, kT, texels.data());
    r.Clear({0.2f, 0.6f, 0.4f, 1});
    static constexpr int kIdx[6] = {0, 1, 2, 0, 2, 3};
    const Color dim{0, 0, 0, 0.5f}, white = Color::white();
    // Half-transparent black drawn with texture 0 darkens the background; the scaled copy that
    // follows partly overlaps it, so its blend meets both darkened and plain pixels.
    const Vertex fill[4] = {V(5, 5, 0, 0, dim), V(5, 60, 0, 1, dim), V(70, 60, 1, 1, dim), V(70, 5, 1, 0, dim)};
    r.DrawGeometry(0, fill, kIdx);
    const Vertex copy[4] = {V(30, 20, 0, 0, white), V(30, 90, 0, 1, white), V(110, 90, 1, 1, white),
                            V(110, 20, 1, 0, white)};
    r.DrawGeometry(t, copy, kIdx);
    std::vector<uint8_t> px;
    int w = 0, h = 0;
    EXPECT_TRUE(r.ReadPixels(px, w, h));
    return px;
  };
  std::vector<uint8_t> windowed, offscreen;
  {
    // The deleter destroys the window when the last shared pointer goes, so win is not destroyed
    // by hand. The enclosing block releases the renderer before SDL_QuitSubSystem ends video.
    auto r = SdlRenderer::CreateForWindow(
        std::shared_ptr<void>(win, [](void* w) { SDL_DestroyWindow(static_cast<SDL_Window*>(w)); }), false);
    ASSERT_TRUE(r);
    windowed = draw(*r);
  }
  auto o = SdlRenderer::CreateOffscreen(kW, kH);
  ASSERT_TRUE(o);
  offscreen = draw(*o);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  ASSERT_EQ(windowed.size(), offscreen.size());
  int differ = 0;
  // Every fourth byte is alpha and is skipped, since a window's surface format may carry no alpha.
  for (size_t i = 0; i < windowed.size(); ++i) differ += i % 4 != 3 && windowed[i] != offscreen[i];
  EXPECT_EQ(differ, 0) << "colour channels that differ";
}

}  // namespace
