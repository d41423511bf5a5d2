#include "engine/render/SpriteArt.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/render/Font.h"

namespace engine {

namespace {

using P = PixelCanvas;
constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kGold{1.0f, 0.78f, 0.16f, 1};

float Smooth(float t) { return t * t * (3 - 2 * t); }

// A soft radial dot: alpha falls from 1 at the centre to 0 at the edge.
void SoftDot(P& c, Color col, float power) {
  Vector2 mid{c.width() / 2.0f, c.height() / 2.0f};
  float r = std::min(mid.x, mid.y);
  for (int y = 0; y < c.height(); ++y)
    for (int x = 0; x < c.width(); ++x) {
      float d = (Vector2{x + 0.5f, y + 0.5f} - mid).magnitude() / r;
      float a = d >= 1 ? 0 : std::pow(1 - d, power);
      c.Set(x, y, {col.r, col.g, col.b, col.a * a});
    }
}

// Centred number text stamped at (cx, cy).
void Number(P& c, Font* font, int n, float cx, float cy, int px, Color col) {
  if (!font) return;
  std::vector<uint8_t> rgba;
  int w = 0, h = 0;
  if (!font->RasterizeText(std::to_string(n), px, FontStyle::Bold, col, rgba, w, h)) return;
  c.Stamp(rgba, w, h, static_cast<int>(std::lround(cx - w / 2.0f)), static_cast<int>(std::lround(cy - h / 2.0f)));
}

// Equirectangular ball map: u around the y axis, the face at (0.5, 0.5) looks at the camera.
void BallMap(P& c, int n, Font* font) {
  const float w = static_cast<float>(c.width()), h = static_cast<float>(c.height());
  const float pxPerRad = h / kPi;
  Color body = n == 0 ? Color{0.97f, 0.96f, 0.92f, 1} : BallColor(n);
  bool stripe = n >= 9;
  c.Fill(stripe || n == 0 ? Color{0.97f, 0.96f, 0.92f, 1} : body);
  if (stripe) {
    float half = 0.62f * pxPerRad;
    c.FillSdf([=](Vector2 p) { return std::fabs(p.y - h / 2) - half; }, body);
  }
  if (n == 0) {
    // Small marks so the cue ball's spin shows.
    for (float u : {0.5f, 0.0f, 1.0f, 0.25f, 0.75f}) c.Circle({u * w, h / 2}, 0.09f * pxPerRad, {0.85f, 0.15f, 0.15f, 1});
    return;
  }
  const float discR = 0.40f * pxPerRad;
  for (float u : {0.5f, 0.0f, 1.0f}) c.Circle({u * w, h / 2}, discR, {0.97f, 0.96f, 0.92f, 1});
  int size = static_cast<int>(discR * 1.3f);
  Number(c, font, n, w / 2, h / 2, size, {0.08f, 0.08f, 0.08f, 1});
}

// Flat disc icon of ball n (racks, interface).
void BallIcon(P& c, int n, Font* font) {
  const float s = static_cast<float>(c.width());
  Vector2 m{s / 2, s / 2};
  float r = s / 2 - 2;
  Color ivory{0.97f, 0.96f, 0.92f, 1};
  Color body = n == 0 ? ivory : BallColor(n);
  c.Circle(m, r, n >= 9 ? ivory : body);
  if (n >= 9)
    c.FillSdf([=](Vector2 p) { return std::max(P::SdCircle(p, m, r), std::fabs(p.y - m.y) - r * 0.5f); }, body);
  // Shine.
  c.FillSdf([=](Vector2 p) { return P::SdCircle(p, {m.x - r * 0.38f, m.y - r * 0.42f}, r * 0.18f); }, {1, 1, 1, 0.45f});
  if (n == 0) return;
  c.Circle(m, r * 0.46f, ivory);
  Number(c, font, n, m.x, m.y, static_cast<int>(r * 0.62f), {0.08f, 0.08f, 0.08f, 1});
}

std::vector<Vector2> GearPoints(Vector2 m, float inner, float outer, int teeth) {
  std::vector<Vector2> pts;
  for (int i = 0; i < teeth; ++i) {
    float a0 = static_cast<float>(i) * 2 * kPi / static_cast<float>(teeth);
    float step = 2 * kPi / static_cast<float>(teeth);
    float angles[4] = {a0, a0 + step * 0.18f, a0 + step * 0.5f, a0 + step * 0.68f};
    float radii[4] = {inner, outer, outer, inner};
    for (int k = 0; k < 4; ++k) pts.push_back({m.x + std::cos(angles[k]) * radii[k], m.y + std::sin(angles[k]) * radii[k]});
  }
  return pts;
}

SpriteArt Icon(std::string name, std::function<void(P&)> paint) { return {std::move(name), 128, 128, {}, 100, {0.5f, 0.5f}, std::move(paint)}; }

}  // namespace

Color BallColor(int n) {
  static const Color kColors[8] = {{0.97f, 0.96f, 0.92f, 1}, {0.98f, 0.78f, 0.08f, 1}, {0.10f, 0.25f, 0.78f, 1},
                                   {0.86f, 0.12f, 0.10f, 1}, {0.42f, 0.16f, 0.58f, 1}, {0.98f, 0.48f, 0.08f, 1},
                                   {0.05f, 0.52f, 0.26f, 1}, {0.52f, 0.10f, 0.12f, 1}};
  if (n == 8) return {0.06f, 0.06f, 0.07f, 1};
  if (n <= 0 || n > 15) return kColors[0];
  return kColors[n > 8 ? n - 8 : n];
}

std::vector<SpriteArt> BuiltinSpriteArt(Font* font) {
  std::vector<SpriteArt> art;
  art.push_back({"WhitePixel", 4, 4, {}, 100, {0.5f, 0.5f}, [](P& c) { c.Fill(kWhite); }});
  art.push_back({"Square", 32, 32, {}, 32, {0.5f, 0.5f}, [](P& c) { c.Fill(kWhite); }});
  art.push_back({"Circle", 128, 128, {}, 128, {0.5f, 0.5f}, [](P& c) { c.Circle({64, 64}, 63, kWhite); }});
  art.push_back({"Ring", 128, 128, {}, 128, {0.5f, 0.5f}, [](P& c) { c.Ring({64, 64}, 63, 12, kWhite); }});
  art.push_back({"Dot", 16, 16, {}, 100, {0.5f, 0.5f}, [](P& c) { c.Circle({8, 8}, 7.5f, kWhite); }});
  art.push_back({"Panel", 96, 96, {32, 32, 32, 32}, 100, {0.5f, 0.5f}, [](P& c) { c.RoundedRect({0, 0, 96, 96}, 28, kWhite); }});
  art.push_back({"PanelOutline", 96, 96, {32, 32, 32, 32}, 100, {0.5f, 0.5f}, [](P& c) {
                   c.FillSdf([](Vector2 p) { return std::fabs(P::SdRoundedRect(p, {3, 3, 90, 90}, 26)) - 3; }, kWhite);
                 }});
  art.push_back({"Button", 96, 96, {32, 32, 32, 32}, 100, {0.5f, 0.5f}, [](P& c) {
                   c.RoundedRect({0, 0, 96, 96}, 28, {0.72f, 0.72f, 0.72f, 1});
                   c.FillSdf([](Vector2 p) { return P::SdRoundedRect(p, {0, 0, 96, 89}, 28); },
                             [](Vector2 p) { return Color::Lerp(kWhite, {0.88f, 0.88f, 0.88f, 1}, p.y / 89); });
                 }});
  art.push_back({"Pill", 128, 64, {32, 32, 32, 32}, 100, {0.5f, 0.5f}, [](P& c) { c.RoundedRect({0, 0, 128, 64}, 32, kWhite); }});
  art.push_back({"Gradient", 8, 128, {}, 100, {0.5f, 0.5f}, [](P& c) {
                   for (int y = 0; y < 128; ++y)
                     for (int x = 0; x < 8; ++x) c.Set(x, y, {1, 1, 1, 1 - (y + 0.5f) / 128});
                 }});
  art.push_back({"Shadow", 64, 64, {}, 64, {0.5f, 0.5f}, [](P& c) { SoftDot(c, {0, 0, 0, 0.55f}, 1.6f); }});
  art.push_back({"Particle", 32, 32, {}, 32, {0.5f, 0.5f}, [](P& c) { SoftDot(c, kWhite, 1.5f); }});
  art.push_back({"Glow", 128, 128, {}, 128, {0.5f, 0.5f}, [](P& c) { SoftDot(c, kWhite, 2.2f); }});
  art.push_back({"AimLine", 32, 8, {}, 100, {0.5f, 0.5f}, [](P& c) {
                   c.FillSdf([](Vector2 p) { return P::SdSegment(p, {4, 4}, {12, 4}, 3.5f); }, kWhite);
                 }});

  art.push_back(Icon("Coin", [](P& c) {
    c.Circle({64, 64}, 62, {0.80f, 0.52f, 0.05f, 1});
    c.Circle({64, 62}, 58, kGold);
    c.Ring({64, 62}, 46, 5, {0.88f, 0.60f, 0.08f, 1});
    c.Polygon(P::StarPoints({64, 64}, 28, 12), {0.90f, 0.60f, 0.06f, 1});
  }));
  art.push_back(Icon("Heart", [](P& c) {
    std::vector<Vector2> tri{{14, 56}, {114, 56}, {64, 116}};
    c.FillSdf([&](Vector2 p) {
      return std::min({P::SdCircle(p, {40, 46}, 28), P::SdCircle(p, {88, 46}, 28), P::SdPolygon(p, tri) - 2});
    }, {0.93f, 0.20f, 0.30f, 1});
  }));
  art.push_back(Icon("Star", [](P& c) {
    auto pts = P::StarPoints({64, 68}, 58, 25);
    c.FillSdf([&](Vector2 p) { return P::SdPolygon(p, pts) - 3; }, {1.0f, 0.82f, 0.18f, 1});
  }));
  art.push_back(Icon("StarOutline", [](P& c) {
    auto pts = P::StarPoints({64, 68}, 54, 23);
    c.FillSdf([&](Vector2 p) { return std::fabs(P::SdPolygon(p, pts)) - 4; }, kWhite);
  }));
  art.push_back(Icon("Lock", [](P& c) {
    c.FillSdf([](Vector2 p) {
      float shackle = std::max(std::fabs(P::SdCircle(p, {64, 52}, 26)) - 7, p.y - 60);
      float legs = std::min(P::SdRoundedRect(p, {31, 50, 14, 14}, 2), P::SdRoundedRect(p, {83, 50, 14, 14}, 2));
      float body = P::SdRoundedRect(p, {22, 58, 84, 62}, 12);
      float hole = std::min(P::SdCircle(p, {64, 84}, 9), P::SdRoundedRect(p, {60, 84, 8, 20}, 3));
      return std::min({shackle, legs, std::max(body, -hole)});
    }, kWhite);
  }));
  art.push_back(Icon("Settings", [](P& c) {
    auto gear = GearPoints({64, 64}, 46, 60, 8);
    c.FillSdf([&](Vector2 p) { return std::max(P::SdPolygon(p, gear) - 1, -P::SdCircle(p, {64, 64}, 18)); }, kWhite);
  }));
  art.push_back(Icon("Play", [](P& c) {
    std::vector<Vector2> tri{{42, 28}, {42, 100}, {102, 64}};
    c.FillSdf([&](Vector2 p) { return P::SdPolygon(p, tri) - 5; }, kWhite);
  }));
  art.push_back(Icon("Arrow", [](P& c) {
    std::vector<Vector2> head{{70, 26}, {70, 102}, {114, 64}};
    c.FillSdf([&](Vector2 p) { return std::min(P::SdRoundedRect(p, {14, 52, 62, 24}, 4), P::SdPolygon(p, head) - 2); }, kWhite);
  }));
  art.push_back(Icon("Cross", [](P& c) {
    c.FillSdf([](Vector2 p) { return std::min(P::SdSegment(p, {30, 30}, {98, 98}, 11), P::SdSegment(p, {98, 30}, {30, 98}, 11)); }, kWhite);
  }));
  art.push_back(Icon("Plus", [](P& c) {
    c.FillSdf([](Vector2 p) { return std::min(P::SdSegment(p, {64, 22}, {64, 106}, 12), P::SdSegment(p, {22, 64}, {106, 64}, 12)); }, kWhite);
  }));
  art.push_back(Icon("Undo", [](P& c) {
    std::vector<Vector2> head{{14, 60}, {54, 60}, {34, 90}};
    c.FillSdf([&](Vector2 p) {
      float ring = std::fabs(P::SdCircle(p, {66, 66}, 34)) - 8;
      if (p.x < 66 && p.y > 62) ring = 1e9f;  // leave the lower-left quarter open
      return std::min(ring, P::SdPolygon(p, head) - 1);
    }, kWhite);
  }));
  art.push_back(Icon("Lightning", [](P& c) {
    std::vector<Vector2> bolt{{76, 6}, {26, 72}, {58, 72}, {44, 122}, {102, 50}, {70, 50}, {88, 6}};
    c.FillSdf([&](Vector2 p) { return P::SdPolygon(p, bolt) - 1; }, {1.0f, 0.85f, 0.20f, 1});
  }));
  art.push_back(Icon("Hand", [](P& c) {
    auto shape = [](Vector2 p) {
      return std::min({P::SdRoundedRect(p, {52, 10, 24, 70}, 12), P::SdRoundedRect(p, {36, 58, 64, 60}, 20),
                       P::SdSegment(p, {40, 80}, {22, 62}, 9)});
    };
    c.FillSdf([&](Vector2 p) { return shape(p) - 4; }, {0.25f, 0.25f, 0.28f, 1});
    c.FillSdf(shape, kWhite);
  }));
  art.push_back(Icon("Music", [](P& c) {
    c.FillSdf([](Vector2 p) {
      return std::min({P::SdCircle(p, {40, 98}, 16), P::SdCircle(p, {94, 86}, 16), P::SdSegment(p, {54, 98}, {54, 30}, 5),
                       P::SdSegment(p, {108, 86}, {108, 18}, 5), P::SdSegment(p, {54, 30}, {108, 18}, 8)});
    }, kWhite);
  }));
  art.push_back(Icon("Sound", [](P& c) {
    std::vector<Vector2> cone{{14, 48}, {40, 48}, {70, 20}, {70, 108}, {40, 80}, {14, 80}};
    c.FillSdf([&](Vector2 p) {
      float waves = std::max(std::min(std::fabs(P::SdCircle(p, {70, 64}, 24)) - 5, std::fabs(P::SdCircle(p, {70, 64}, 44)) - 5),
                             74 - p.x);
      return std::min(P::SdPolygon(p, cone) - 2, waves);
    }, kWhite);
  }));
  art.push_back(Icon("Vibration", [](P& c) {
    c.FillSdf([](Vector2 p) {
      float phone = std::fabs(P::SdRoundedRect(p, {42, 14, 44, 100}, 10)) - 5;
      float sides = std::min({P::SdSegment(p, {22, 40}, {22, 88}, 5), P::SdSegment(p, {106, 40}, {106, 88}, 5),
                              P::SdSegment(p, {8, 52}, {8, 76}, 4), P::SdSegment(p, {120, 52}, {120, 76}, 4)});
      return std::min(phone, sides);
    }, kWhite);
  }));
  art.push_back(Icon("Mail", [](P& c) {
    c.FillSdf([](Vector2 p) {
      float box = std::fabs(P::SdRoundedRect(p, {12, 28, 104, 72}, 10)) - 5;
      float flap = std::min(P::SdSegment(p, {18, 36}, {64, 72}, 5), P::SdSegment(p, {110, 36}, {64, 72}, 5));
      return std::min(box, flap);
    }, kWhite);
  }));
  art.push_back({"Pocket", 128, 128, {}, 128, {0.5f, 0.5f}, [](P& c) {
                   c.Circle({64, 64}, 63, {0.16f, 0.12f, 0.08f, 1});
                   c.FillSdf([](Vector2 p) { return P::SdCircle(p, {64, 64}, 56); }, [](Vector2 p) {
                     float d = (p - Vector2{64, 64}).magnitude() / 56;
                     return Color::Lerp({0.01f, 0.01f, 0.01f, 1}, {0.10f, 0.10f, 0.10f, 1}, Smooth(d));
                   });
                 }});
  art.push_back({"Cue", 512, 24, {}, 100, {1.0f, 0.5f}, [](P& c) {
                   std::vector<Vector2> shaft{{0, 1}, {512, 7}, {512, 17}, {0, 23}};
                   c.FillSdf([&](Vector2 p) { return P::SdPolygon(p, shaft); }, [](Vector2 p) {
                     if (p.x > 502) return Color{0.20f, 0.45f, 0.85f, 1};
                     if (p.x > 492) return Color{0.96f, 0.96f, 0.94f, 1};
                     if (p.x < 170) return Color::Lerp({0.22f, 0.10f, 0.05f, 1}, {0.36f, 0.18f, 0.08f, 1}, p.x / 170);
                     if (p.x < 180) return Color{0.9f, 0.8f, 0.3f, 1};
                     return Color::Lerp({0.80f, 0.62f, 0.38f, 1}, {0.93f, 0.82f, 0.62f, 1}, (p.x - 180) / 312);
                   });
                 }});
  art.push_back({"TableCloth", 64, 64, {}, 64, {0.5f, 0.5f}, [](P& c) {
                   uint32_t s = 12345;
                   for (int y = 0; y < 64; ++y)
                     for (int x = 0; x < 64; ++x) {
                       s = s * 1664525u + 1013904223u;
                       float n = (static_cast<float>(s >> 24) / 255.0f - 0.5f) * 0.015f;
                       c.Set(x, y, {0.05f + n, 0.45f + n, 0.26f + n, 1});
                     }
                 }});
  art.push_back({"Wood", 64, 64, {}, 64, {0.5f, 0.5f}, [](P& c) {
                   for (int y = 0; y < 64; ++y)
                     for (int x = 0; x < 64; ++x) {
                       float g = 0.5f + 0.5f * std::sin((y + 3 * std::sin(x * 0.2f)) * 0.6f);
                       c.Set(x, y, Color::Lerp({0.36f, 0.20f, 0.10f, 1}, {0.45f, 0.27f, 0.14f, 1}, g));
                     }
                 }});
  for (int n = 0; n <= 15; ++n) {
    art.push_back({"Ball" + std::to_string(n), 256, 128, {}, 128, {0.5f, 0.5f}, [n, font](P& c) { BallMap(c, n, font); }});
    art.push_back({"BallIcon" + std::to_string(n), 96, 96, {}, 96, {0.5f, 0.5f}, [n, font](P& c) { BallIcon(c, n, font); }});
  }
  return art;
}

}  // namespace engine
