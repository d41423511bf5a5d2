#include "engine/render/SdlRenderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/core/Log.h"
#include "engine/render/QuadRect.h"

namespace engine {

struct SdlRenderer::Tex {
  SDL_Texture* texture = nullptr;
  int width = 0, height = 0;
  bool uniform = false;  // every texel has the colour `texel`
  bool opaque = false;   // every texel has alpha 255
  SDL_Color texel{255, 255, 255, 255};
  std::vector<uint8_t> rgba;   // the texels, for looking at the region a copy takes
  std::function<void()> fill;  // makes the texels before the first draw
};

namespace {

SDL_Renderer* R(void* p) { return static_cast<SDL_Renderer*>(p); }
Uint8 Byte(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }
constexpr Uint32 kFrameFormat = SDL_PIXELFORMAT_ARGB8888;

// Blends a colour over a rectangle (inside the surface) of a kFrameFormat surface, as SDL's
// blend mode does: rgb = src * a + dst * (1 - a), alpha = a + dst alpha * (1 - a); every channel
// is divided by 255 with rounding: (v + 128 + ((v + 128) >> 8)) >> 8.
void BlendFill(SDL_Surface* s, const SDL_Rect& r, SDL_Color c) {
  const Uint32 a = c.a, ia = 255 - a;
  // The source's share of each channel in the frame's byte order (B, G, R, A), plus the rounding.
  const Uint16 share[4] = {static_cast<Uint16>(c.b * a + 128), static_cast<Uint16>(c.g * a + 128),
                           static_cast<Uint16>(c.r * a + 128), static_cast<Uint16>(255 * a + 128)};
#if defined(__SSE2__)
  // Four pixels a step, one 16-bit lane per channel.
  const __m128i add =
      _mm_set_epi16(static_cast<short>(share[3]), static_cast<short>(share[2]), static_cast<short>(share[1]),
                    static_cast<short>(share[0]), static_cast<short>(share[3]), static_cast<short>(share[2]),
                    static_cast<short>(share[1]), static_cast<short>(share[0]));
  const __m128i keep = _mm_set1_epi16(static_cast<short>(ia));
  const __m128i zero = _mm_setzero_si128();
  auto lanes = [&](__m128i d) {
    const __m128i v = _mm_add_epi16(_mm_mullo_epi16(d, keep), add);
    return _mm_srli_epi16(_mm_add_epi16(v, _mm_srli_epi16(v, 8)), 8);
  };
#endif
  SDL_LockSurface(s);
  for (int y = r.y; y < r.y + r.h; ++y) {
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + static_cast<ptrdiff_t>(y) * s->pitch) + r.x;
    int x = 0;
#if defined(__SSE2__)
    for (; x + 4 <= r.w; x += 4) {
      const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x));
      const __m128i lo = lanes(_mm_unpacklo_epi8(d, zero)), hi = lanes(_mm_unpackhi_epi8(d, zero));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(row + x), _mm_packus_epi16(lo, hi));
    }
#endif
    for (; x < r.w; ++x) {
      auto* px = reinterpret_cast<Uint8*>(row + x);
      for (int k = 0; k < 4; ++k) {
        const Uint32 v = px[k] * ia + share[k];
        px[k] = static_cast<Uint8>((v + (v >> 8)) >> 8);
      }
    }
  }
  SDL_UnlockSurface(s);
}
// Sets a rectangle of a kFrameFormat surface to one colour (alpha included). Plain stores: SDL's
// own fill writes past the cache, and every frame then reads those pixels back for blending.
void SolidFill(SDL_Surface* s, const SDL_Rect& r, SDL_Color c) {
  const Uint32 px =
      (static_cast<Uint32>(c.a) << 24) | (static_cast<Uint32>(c.r) << 16) | (static_cast<Uint32>(c.g) << 8) | c.b;
  SDL_LockSurface(s);
  for (int y = r.y; y < r.y + r.h; ++y)
    std::fill_n(reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + static_cast<ptrdiff_t>(y) * s->pitch) + r.x,
                r.w, px);
  SDL_UnlockSurface(s);
}

// A scaled, blended copy of `src` of RGBA texels (`texels`, `pitch` bytes a row) onto `dst` of a
// kFrameFormat surface, with the colour and alpha modulation `c`, as SDL's scaled blend does it:
// nearest texel (16.16 steps from the middle of the first), the texel modulated and
// premultiplied, then dst = src + dst * (255 - a) / 255, divisions truncated. Texels with no
// alpha leave the frame as it is.
void BlendCopyScaled(SDL_Surface* s, const uint8_t* texels, int pitch, const SDL_Rect& src, const SDL_Rect& dst,
                     SDL_Color c) {
  const Uint32 incx = static_cast<Uint32>((static_cast<Uint64>(src.w) << 16) / static_cast<Uint64>(dst.w));
  const Uint32 incy = static_cast<Uint32>((static_cast<Uint64>(src.h) << 16) / static_cast<Uint64>(dst.h));
  const bool modColour = c.r != 255 || c.g != 255 || c.b != 255, modAlpha = c.a != 255;
  SDL_LockSurface(s);
  Uint32 posy = incy / 2;
  for (int y = 0; y < dst.h; ++y, posy += incy) {
    const uint8_t* srow = texels + static_cast<ptrdiff_t>(src.y + static_cast<int>(posy >> 16)) * pitch + src.x * 4;
    auto* row =
        reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + static_cast<ptrdiff_t>(dst.y + y) * s->pitch) +
        dst.x;
    Uint32 posx = incx / 2;
    for (int x = 0; x < dst.w; ++x, posx += incx) {
      const uint8_t* t = srow + (posx >> 16) * 4;
      Uint32 sr = t[0], sg = t[1], sb = t[2], sa = t[3];
      if (modColour) sr = sr * c.r / 255, sg = sg * c.g / 255, sb = sb * c.b / 255;
      if (modAlpha) sa = sa * c.a / 255;
      if (sa == 0) continue;
      if (sa == 255) {
        row[x] = 0xFF000000u | (sr << 16) | (sg << 8) | sb;
        continue;
      }
      sr = sr * sa / 255, sg = sg * sa / 255, sb = sb * sa / 255;
      const Uint32 d = row[x], keep = 255 - sa;
      const Uint32 da = d >> 24, dr = (d >> 16) & 0xFF, dg = (d >> 8) & 0xFF, db = d & 0xFF;
      row[x] = ((sa + keep * da / 255) << 24) | ((sr + keep * dr / 255) << 16) | ((sg + keep * dg / 255) << 8) |
               (sb + keep * db / 255);
    }
  }
  SDL_UnlockSurface(s);
}

Uint8 Mul(Uint8 a, Uint8 b) { return static_cast<Uint8>((a * b + 127) / 255); }

}  // namespace

std::unique_ptr<SdlRenderer> SdlRenderer::CreateOffscreen(int width, int height) {
  width = std::max(1, width);
  height = std::max(1, height);
  // ARGB8888: the layout SDL's fast blending and scaling blitters write to.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, kFrameFormat);
  if (!surface) {
    Log::Error(std::string("SdlRenderer: cannot make the off-screen surface: ") + SDL_GetError());
    return nullptr;
  }
  SDL_Renderer* r = SDL_CreateSoftwareRenderer(surface);
  if (!r) {
    Log::Error(std::string("SdlRenderer: cannot make the software renderer: ") + SDL_GetError());
    SDL_FreeSurface(surface);
    return nullptr;
  }
  std::unique_ptr<SdlRenderer> out(new SdlRenderer());
  out->surface_ = surface;
  out->renderer_ = r;
  out->width_ = width;
  out->height_ = height;
  out->software_ = true;
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
  return out;
}

std::unique_ptr<SdlRenderer> SdlRenderer::CreateForWindow(std::shared_ptr<void> sdlWindow, bool vsync) {
  auto* win = static_cast<SDL_Window*>(sdlWindow.get());
  if (!win) return nullptr;
  Uint32 flags = SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE |
                 (vsync ? static_cast<Uint32>(SDL_RENDERER_PRESENTVSYNC) : 0u);
  SDL_Renderer* r = SDL_CreateRenderer(win, -1, flags);
  if (!r) r = SDL_CreateRenderer(win, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
  if (!r) {
    Log::Error(std::string("SdlRenderer: cannot make a window renderer: ") + SDL_GetError());
    return nullptr;
  }
  std::unique_ptr<SdlRenderer> out(new SdlRenderer());
  out->window_ = win;
  out->windowOwner_ = std::move(sdlWindow);
  out->renderer_ = r;
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(r, &info);
  out->software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  Log::Info(std::string("SdlRenderer: drawing with \"") + (info.name ? info.name : "?") + "\"");
  out->OnResize();
  return out;
}

SdlRenderer::~SdlRenderer() {
  for (auto& t : textures_)
    if (t && t->texture) SDL_DestroyTexture(t->texture);
  textures_.clear();
  if (target_) SDL_DestroyTexture(static_cast<SDL_Texture*>(target_));
  if (renderer_) SDL_DestroyRenderer(R(renderer_));
  if (surface_) SDL_FreeSurface(static_cast<SDL_Surface*>(surface_));
}

int SdlRenderer::width() const { return width_; }
int SdlRenderer::height() const { return height_; }

void SdlRenderer::OnResize() {
  if (surface_ || !renderer_) return;
  int w = 0, h = 0;
  SDL_SetRenderTarget(R(renderer_), nullptr);
  SDL_GetRendererOutputSize(R(renderer_), &w, &h);
  w = std::max(1, w);
  h = std::max(1, h);
  if (target_ && w == width_ && h == height_) {
    SDL_SetRenderTarget(R(renderer_), static_cast<SDL_Texture*>(target_));
    return;
  }
  width_ = w;
  height_ = h;
  if (target_) SDL_DestroyTexture(static_cast<SDL_Texture*>(target_));
  target_ = nullptr;
  EnsureTarget();
}

bool SdlRenderer::EnsureTarget() {
  // The software renderer draws a window straight into its surface, where the fast paths write too.
  if (surface_ || (software_ && FramePixels())) return true;
  if (!target_) {
    SDL_Texture* t = SDL_CreateTexture(R(renderer_), SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, width_, height_);
    if (!t) return false;  // draws straight into the window; screenshots read the back buffer
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE);
    target_ = t;
  }
  SDL_SetRenderTarget(R(renderer_), static_cast<SDL_Texture*>(target_));
  return true;
}

TextureId SdlRenderer::CreateTexture(int width, int height, const uint8_t* rgba) {
  if (width <= 0 || height <= 0) return 0;
  auto tex = std::make_unique<Tex>();
  tex->width = width;
  tex->height = height;
  if (rgba) {
    if (!MakeSdlTexture(*tex)) return 0;
    SetTexels(*tex, rgba);
  } else {
    // Blank: the SDL texture is made when it is filled or first drawn.
    tex->uniform = true;
    tex->texel = {0, 0, 0, 0};
  }
  for (size_t i = 0; i < textures_.size(); ++i)
    if (!textures_[i]) {
      textures_[i] = std::move(tex);
      return static_cast<TextureId>(i + 1);
    }
  textures_.push_back(std::move(tex));
  return static_cast<TextureId>(textures_.size());
}

bool SdlRenderer::MakeSdlTexture(Tex& tex) {
  SDL_Texture* t =
      SDL_CreateTexture(R(renderer_), SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, tex.width, tex.height);
  if (!t) {
    Log::Error(std::string("SdlRenderer: cannot make a texture: ") + SDL_GetError());
    return false;
  }
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  // The software rasteriser samples the nearest texel; copies do the same, so both look alike
  // (and a linear scaled copy would go through temporary surfaces).
  SDL_SetTextureScaleMode(t, software_ ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
  tex.texture = t;
  return true;
}

bool SdlRenderer::UpdateTexture(TextureId id, const uint8_t* rgba) {
  if (!rgba || id <= 0 || static_cast<size_t>(id) > textures_.size()) return false;
  Tex* t = textures_[static_cast<size_t>(id) - 1].get();
  if (!t || (!t->texture && !MakeSdlTexture(*t))) return false;
  SetTexels(*t, rgba);
  return true;
}

void SdlRenderer::SetTextureFill(TextureId id, std::function<void()> fill) {
  if (id <= 0 || static_cast<size_t>(id) > textures_.size() || !textures_[static_cast<size_t>(id) - 1]) return;
  textures_[static_cast<size_t>(id) - 1]->fill = std::move(fill);
}

void SdlRenderer::SetTexels(Tex& tex, const uint8_t* rgba) {
  SDL_UpdateTexture(tex.texture, nullptr, rgba, tex.width * 4);
  const size_t n = static_cast<size_t>(tex.width) * static_cast<size_t>(tex.height);
  bool uniform = true, opaque = true;
  for (size_t p = 0; p < n && (uniform || opaque); ++p) {
    const uint8_t* px = rgba + p * 4;
    uniform = uniform && std::memcmp(px, rgba, 4) == 0;
    opaque = opaque && px[3] == 255;
  }
  tex.uniform = uniform;
  tex.opaque = opaque;
  tex.texel = {rgba[0], rgba[1], rgba[2], rgba[3]};
  if (software_) tex.rgba.assign(rgba, rgba + n * 4);
}

void SdlRenderer::DestroyTexture(TextureId id) {
  if (id <= 0 || static_cast<size_t>(id) > textures_.size()) return;
  auto& t = textures_[static_cast<size_t>(id) - 1];
  if (t && t->texture) SDL_DestroyTexture(t->texture);
  t.reset();
}

TextureInfo SdlRenderer::GetTextureInfo(TextureId id) const {
  if (id <= 0 || static_cast<size_t>(id) > textures_.size()) return {};
  const auto& t = textures_[static_cast<size_t>(id) - 1];
  return t ? TextureInfo{t->width, t->height} : TextureInfo{};
}

void* SdlRenderer::FramePixels() const {
  if (surface_) return surface_;
  if (!software_ || !window_ || target_) return nullptr;
  SDL_Surface* s = SDL_GetWindowSurface(static_cast<SDL_Window*>(window_));
  // The fast paths write B, G, R, A bytes; a frame without alpha has the same layout.
  if (!s || (s->format->format != kFrameFormat && s->format->format != SDL_PIXELFORMAT_RGB888)) return nullptr;
  if (s->w != width_ || s->h != height_) return nullptr;
  return s;
}

void SdlRenderer::Clear(Color c) {
  EnsureTarget();
  drawCalls_ = 0;
  clipOn_ = false;
  SDL_RenderSetClipRect(R(renderer_), nullptr);
  if (auto* frame = static_cast<SDL_Surface*>(FramePixels())) {
    SDL_RenderFlush(R(renderer_));
    SolidFill(frame, {0, 0, width_, height_},
              {Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)});
    return;
  }
  SDL_SetRenderDrawColor(R(renderer_), Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a));
  SDL_RenderClear(R(renderer_));
}

void SdlRenderer::DrawGeometry(TextureId texture, std::span<const Vertex> vertices, std::span<const int> indices) {
  if (vertices.empty()) return;
  Tex* tex = nullptr;
  if (texture > 0 && static_cast<size_t>(texture) <= textures_.size() && textures_[static_cast<size_t>(texture) - 1])
    tex = textures_[static_cast<size_t>(texture) - 1].get();
  if (tex && tex->fill) {
    auto fill = std::move(tex->fill);
    tex->fill = nullptr;
    fill();
  }
  if (tex && !tex->texture) {
    // A blank texture drawn before anything filled it.
    if (!MakeSdlTexture(*tex)) return;
    std::vector<uint8_t> clear(static_cast<size_t>(tex->width) * static_cast<size_t>(tex->height) * 4, 0);
    SDL_UpdateTexture(tex->texture, nullptr, clear.data(), tex->width * 4);
  }
  ++drawCalls_;
  if (!software_ || indices.empty() || indices.size() % 6 != 0) {
    DrawTriangles(tex, vertices, indices);
    return;
  }
  // Rectangles are copied or filled; the rest goes to the rasteriser in runs, in order.
  size_t runStart = 0;
  for (size_t k = 0; k < indices.size(); k += 6) {
    std::optional<QuadRect> q = AsQuadRect(vertices, indices.subspan(k, 6));
    if (!q) continue;
    if (runStart < k) DrawTriangles(tex, vertices, indices.subspan(runStart, k - runStart));
    DrawRect(tex, *q);
    runStart = k + 6;
  }
  if (runStart < indices.size()) DrawTriangles(tex, vertices, indices.subspan(runStart));
}

void SdlRenderer::DrawTriangles(Tex* tex, std::span<const Vertex> vertices, std::span<const int> indices) {
  bool visible = false;
  for (const Vertex& v : vertices) visible = visible || Byte(v.color.a) > 0;
  if (!visible) return;  // blending a transparent colour changes nothing
  static thread_local std::vector<SDL_Vertex> verts;
  verts.resize(vertices.size());
  for (size_t i = 0; i < vertices.size(); ++i) {
    const Vertex& v = vertices[i];
    verts[i] = {{v.position.x, v.position.y},
                {Byte(v.color.r), Byte(v.color.g), Byte(v.color.b), Byte(v.color.a)},
                {v.uv.x, v.uv.y}};
  }
  SDL_RenderGeometry(R(renderer_), tex ? tex->texture : nullptr, verts.data(), static_cast<int>(verts.size()),
                     indices.empty() ? nullptr : indices.data(), static_cast<int>(indices.size()));
}

void SdlRenderer::FillRect(const SDL_Rect& dst, SDL_Color c) {
  if (c.a == 0) return;
  auto* frame = static_cast<SDL_Surface*>(FramePixels());
  if (frame && c.a < 255) {
    // SDL's blended fill goes pixel by pixel through its generic path; this one is several times faster.
    SDL_RenderFlush(R(renderer_));
    BlendFill(frame, dst, c);
    return;
  }
  if (frame) {
    SDL_RenderFlush(R(renderer_));
    SolidFill(frame, dst, c);
    return;
  }
  SDL_SetRenderDrawColor(R(renderer_), c.r, c.g, c.b, c.a);
  if (c.a == 255) SDL_SetRenderDrawBlendMode(R(renderer_), SDL_BLENDMODE_NONE);
  SDL_RenderFillRect(R(renderer_), &dst);
  if (c.a == 255) SDL_SetRenderDrawBlendMode(R(renderer_), SDL_BLENDMODE_BLEND);
}

void SdlRenderer::DrawRect(Tex* tex, const QuadRect& q) {
  SDL_Color c{Byte(q.color.r), Byte(q.color.g), Byte(q.color.b), Byte(q.color.a)};
  if (tex && tex->uniform)
    c = {Mul(c.r, tex->texel.r), Mul(c.g, tex->texel.g), Mul(c.b, tex->texel.b), Mul(c.a, tex->texel.a)};
  if (c.a == 0) return;
  // Covered pixels, then those of them on screen and inside the clip.
  const int px0 = FirstPixel(q.x0), px1 = FirstPixel(q.x1), py0 = FirstPixel(q.y0), py1 = FirstPixel(q.y1);
  int vx0 = std::max(px0, 0), vy0 = std::max(py0, 0), vx1 = std::min(px1, width_), vy1 = std::min(py1, height_);
  if (clipOn_) {
    vx0 = std::max(vx0, clip_.x), vy0 = std::max(vy0, clip_.y);
    vx1 = std::min(vx1, clip_.x + clip_.w), vy1 = std::min(vy1, clip_.y + clip_.h);
  }
  if (vx0 >= vx1 || vy0 >= vy1) return;
  SDL_Rect dst{vx0, vy0, vx1 - vx0, vy1 - vy0};

  if (!tex || tex->uniform) return FillRect(dst, c);
  // Texture coordinates in texels along each axis; a mapping that runs backwards is a mirror,
  // which the software renderer only does through temporary surfaces: the rasteriser is cheaper.
  const float tw = static_cast<float>(tex->width), th = static_cast<float>(tex->height);
  const float su0 = q.u0 * tw, su1 = q.u1 * tw, sv0 = q.v0 * th, sv1 = q.v1 * th;
  auto rasterise = [&] {
    // Split along the other diagonal: SDL would take this pair for a rectangle and copy it itself.
    Vertex v[4] = {{{q.x0, q.y1}, q.color, {q.u0, q.v1}},
                   {{q.x0, q.y0}, q.color, {q.u0, q.v0}},
                   {{q.x1, q.y0}, q.color, {q.u1, q.v0}},
                   {{q.x1, q.y1}, q.color, {q.u1, q.v1}}};
    static constexpr int kIdx[6] = {0, 1, 2, 0, 2, 3};
    DrawTriangles(tex, v, kIdx);
  };
  if (su0 > su1 || sv0 > sv1) return rasterise();
  SDL_Rect src{};
  if (dst.x == px0 && dst.y == py0 && dst.w == px1 - px0 && dst.h == py1 - py0) {
    src = {static_cast<int>(std::lround(su0)), static_cast<int>(std::lround(sv0)), 0, 0};
    src.w = static_cast<int>(std::lround(su1)) - src.x;
    src.h = static_cast<int>(std::lround(sv1)) - src.y;
  } else {
    // Cut at whole texels around the visible region, so the texels keep their places; when those
    // reach past the screen or the clip, the rasteriser clips instead.
    auto texelAt = [](float p, float a, float b, float ta, float tb) { return ta + (p - a) / (b - a) * (tb - ta); };
    auto pixelAt = [](float t, float a, float b, float ta, float tb) { return a + (t - ta) / (tb - ta) * (b - a); };
    const float tx0 = std::floor(texelAt(static_cast<float>(vx0), q.x0, q.x1, su0, su1) + 1e-3f);
    const float tx1 = std::ceil(texelAt(static_cast<float>(vx1), q.x0, q.x1, su0, su1) - 1e-3f);
    const float ty0 = std::floor(texelAt(static_cast<float>(vy0), q.y0, q.y1, sv0, sv1) + 1e-3f);
    const float ty1 = std::ceil(texelAt(static_cast<float>(vy1), q.y0, q.y1, sv0, sv1) - 1e-3f);
    const int dx0 = std::max(px0, FirstPixel(pixelAt(tx0, q.x0, q.x1, su0, su1)));
    const int dx1 = std::min(px1, FirstPixel(pixelAt(tx1, q.x0, q.x1, su0, su1)));
    const int dy0 = std::max(py0, FirstPixel(pixelAt(ty0, q.y0, q.y1, sv0, sv1)));
    const int dy1 = std::min(py1, FirstPixel(pixelAt(ty1, q.y0, q.y1, sv0, sv1)));
    const bool inside = dx0 >= std::max(0, clipOn_ ? clip_.x : 0) && dy0 >= std::max(0, clipOn_ ? clip_.y : 0) &&
                        dx1 <= std::min(width_, clipOn_ ? clip_.x + clip_.w : width_) &&
                        dy1 <= std::min(height_, clipOn_ ? clip_.y + clip_.h : height_);
    if (!inside || dx0 >= dx1 || dy0 >= dy1) return rasterise();
    dst = {dx0, dy0, dx1 - dx0, dy1 - dy0};
    // Where the quad's own edge cuts a texel, that texel is kept whole on the screen side only.
    const float cx0 = std::max(tx0, su0), cx1 = std::min(tx1, su1), cy0 = std::max(ty0, sv0), cy1 = std::min(ty1, sv1);
    src = {static_cast<int>(std::lround(cx0)), static_cast<int>(std::lround(cy0)), 0, 0};
    src.w = static_cast<int>(std::lround(cx1)) - src.x;
    src.h = static_cast<int>(std::lround(cy1)) - src.y;
  }
  if (src.w <= 0 || src.h <= 0 || src.x < 0 || src.y < 0 || src.x + src.w > tex->width || src.y + src.h > tex->height)
    return rasterise();
  // The region taken may be one colour (the middle of a sliced panel) or opaque: fill it, or copy without blending.
  bool regionOpaque = tex->opaque;
  if (!tex->rgba.empty()) {
    const uint8_t* first =
        &tex->rgba[(static_cast<size_t>(src.y) * static_cast<size_t>(tex->width) + static_cast<size_t>(src.x)) * 4];
    bool uniform = true;
    regionOpaque = true;
    for (int y = src.y; y < src.y + src.h && (uniform || regionOpaque); ++y) {
      const uint8_t* row =
          &tex->rgba[(static_cast<size_t>(y) * static_cast<size_t>(tex->width) + static_cast<size_t>(src.x)) * 4];
      for (int x = 0; x < src.w; ++x) {
        uniform = uniform && std::memcmp(row + x * 4, first, 4) == 0;
        regionOpaque = regionOpaque && row[x * 4 + 3] == 255;
      }
    }
    if (uniform) {
      SDL_Color f{Mul(c.r, first[0]), Mul(c.g, first[1]), Mul(c.b, first[2]), Mul(c.a, first[3])};
      return FillRect(dst, f);
    }
  }
  const bool opaque = regionOpaque && c.a == 255;
  auto* frame = static_cast<SDL_Surface*>(FramePixels());
  if (frame && !opaque && !tex->rgba.empty() && (src.w != dst.w || src.h != dst.h)) {
    SDL_RenderFlush(R(renderer_));
    BlendCopyScaled(frame, tex->rgba.data(), tex->width * 4, src, dst, c);
    return;
  }
  SDL_Texture* t = tex->texture;
  SDL_SetTextureColorMod(t, c.r, c.g, c.b);
  SDL_SetTextureAlphaMod(t, c.a);
  if (opaque) SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE);
  SDL_RenderCopy(R(renderer_), t, &src, &dst);
  if (opaque) SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
}

void SdlRenderer::SetClip(const Rect* r) {
  clipOn_ = r != nullptr;
  if (!r) {
    SDL_RenderSetClipRect(R(renderer_), nullptr);
    return;
  }
  int x0 = static_cast<int>(std::floor(r->x)), y0 = static_cast<int>(std::floor(r->y));
  int x1 = static_cast<int>(std::ceil(r->xMax())), y1 = static_cast<int>(std::ceil(r->yMax()));
  SDL_Rect c{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
  if (c.w == 0 || c.h == 0) c = {-10, -10, 1, 1};  // empty clip: nothing shows
  clip_ = {c.x, c.y, c.w, c.h};
  SDL_RenderSetClipRect(R(renderer_), &c);
}

void SdlRenderer::Present() {
  if (surface_) return;  // the surface holds the frame
  if (target_) {
    SDL_SetRenderTarget(R(renderer_), nullptr);
    SDL_RenderSetClipRect(R(renderer_), nullptr);
    SDL_RenderCopy(R(renderer_), static_cast<SDL_Texture*>(target_), nullptr, nullptr);
    SDL_RenderPresent(R(renderer_));
    SDL_SetRenderTarget(R(renderer_), static_cast<SDL_Texture*>(target_));
  } else {
    SDL_RenderPresent(R(renderer_));
  }
}

bool SdlRenderer::ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) {
  width = width_;
  height = height_;
  rgba.resize(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4);
  if (surface_) {
    auto* s = static_cast<SDL_Surface*>(surface_);
    SDL_RenderFlush(R(renderer_));
    SDL_LockSurface(s);
    const int rc = SDL_ConvertPixels(width_, height_, s->format->format, s->pixels, s->pitch, SDL_PIXELFORMAT_RGBA32,
                                     rgba.data(), width_ * 4);
    SDL_UnlockSurface(s);
    return rc == 0;
  }
  if (target_) SDL_SetRenderTarget(R(renderer_), static_cast<SDL_Texture*>(target_));
  return SDL_RenderReadPixels(R(renderer_), nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(), width_ * 4) == 0;
}

bool SdlRenderer::SaveScreenshot(const std::string& pngPath) {
  std::vector<uint8_t> px;
  int w = 0, h = 0;
  if (!ReadPixels(px, w, h)) {
    Log::Error("SdlRenderer: cannot read the frame for a screenshot");
    return false;
  }
  // The frame is opaque; keep the PNG opaque too.
  for (size_t i = 3; i < px.size(); i += 4) px[i] = 255;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(px.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_RGBA32);
  if (!s) return false;
  int rc = IMG_SavePNG(s, pngPath.c_str());
  SDL_FreeSurface(s);
  if (rc != 0) {
    Log::Error("SdlRenderer: cannot write the screenshot " + pngPath + ": " + IMG_GetError());
    return false;
  }
  Log::Info("SdlRenderer: screenshot written to " + pngPath);
  return true;
}

}  // namespace engine
