/*
 * Draws frames through SDL in one of two modes, set by the factory that made the renderer: onto a
 * surface it owns, or into a window by way of a frame texture. In window mode Clear binds that
 * texture, draws land in it, and Present copies it to the window, so the finished frame can still
 * be read back. Where the frame texture cannot be made, drawing goes straight to the window.
 * Textures live in a slot list where id n is slot n-1 and 0 means none.
 */
#include "engine/render/SdlRenderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/Log.h"

namespace engine {

struct SdlRenderer::Tex {
  SDL_Texture* texture = nullptr;
  int width = 0, height = 0;
};

namespace {

SDL_Renderer* R(void* p) { return static_cast<SDL_Renderer*>(p); }
// Clamps before scaling, so a colour outside 0..1 saturates instead of wrapping; 0.5 gives 127.5,
// rounded to 128.
Uint8 Byte(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }

}  // namespace

std::unique_ptr<SdlRenderer> SdlRenderer::CreateOffscreen(int width, int height) {
  width = std::max(1, width);
  height = std::max(1, height);
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
  if (!surface) {
    Log::Error(std::string("SdlRenderer: cannot make the off-screen surface: ") + SDL_GetError());
    return nullptr;
  }
  SDL_Renderer* r = SDL_CreateSoftwareRenderer(surface);
  if (!r) {
    Log::Error(std::string("SdlRenderer: cannot make the software renderer: ") + SDL_GetError());
    // The software renderer only borrows the surface, so on failure it must be freed here; on
    // success the destructor frees it.
    SDL_FreeSurface(surface);
    return nullptr;
  }
  std::unique_ptr<SdlRenderer> out(new SdlRenderer());
  out->surface_ = surface;
  out->renderer_ = r;
  out->width_ = width;
  out->height_ = height;
  // Untextured geometry takes its blending from this mode; without it, its alpha would be ignored.
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
  return out;
}

std::unique_ptr<SdlRenderer> SdlRenderer::CreateForWindow(std::shared_ptr<void> sdlWindow, bool vsync) {
  auto* win = static_cast<SDL_Window*>(sdlWindow.get());
  if (!win) return nullptr;
  Uint32 flags = SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE | (vsync ? static_cast<Uint32>(SDL_RENDERER_PRESENTVSYNC) : 0u);
  SDL_Renderer* r = SDL_CreateRenderer(win, -1, flags);
  // With no accelerated renderer, software is tried once before giving up, without asking for
  // vsync.
  if (!r) r = SDL_CreateRenderer(win, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
  if (!r) {
    Log::Error(std::string("SdlRenderer: cannot make a window renderer: ") + SDL_GetError());
    return nullptr;
  }
  std::unique_ptr<SdlRenderer> out(new SdlRenderer());
  out->window_ = win;
  // Keeps the window alive through the destructor body, which destroys the SDL renderer before
  // this reference is dropped.
  out->windowOwner_ = std::move(sdlWindow);
  out->renderer_ = r;
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(r, &info);
  Log::Info(std::string("SdlRenderer: drawing with \"") + (info.name ? info.name : "?") + "\"");
  out->OnResize();
  return out;
}

SdlRenderer::~SdlRenderer() {
  // Order matters: destroying the renderer also frees its textures, so they go first; the surface
  // goes last because the software renderer draws on it.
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
  // With a texture bound, SDL reports that texture's size as the output size, so the target is
  // unbound before measuring.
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
  if (surface_) return true;
  if (!target_) {
    SDL_Texture* t = SDL_CreateTexture(R(renderer_), SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, width_, height_);
    if (!t) return false;  // draws straight into the window; screenshots read the back buffer
    // Present must overwrite the window; blending would mix the frame with what is behind it
    // wherever its alpha is below 1.
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE);
    target_ = t;
  }
  SDL_SetRenderTarget(R(renderer_), static_cast<SDL_Texture*>(target_));
  return true;
}

TextureId SdlRenderer::CreateTexture(int width, int height, const uint8_t* rgba) {
  if (width <= 0 || height <= 0) return 0;
  SDL_Texture* t = SDL_CreateTexture(R(renderer_), SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, width, height);
  if (!t) {
    Log::Error(std::string("SdlRenderer: cannot make a texture: ") + SDL_GetError());
    return 0;
  }
  if (rgba) {
    SDL_UpdateTexture(t, nullptr, rgba, width * 4);
  } else {
    // A new texture's texels are undefined, so null pixels become transparent black.
    std::vector<uint8_t> clear(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
    SDL_UpdateTexture(t, nullptr, clear.data(), width * 4);
  }
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
  auto tex = std::make_unique<Tex>();
  tex->texture = t;
  tex->width = width;
  tex->height = height;
  // The first free slot is reused: with ids 1 to 3 and 2 destroyed, the next texture gets id 2. An
  // id kept after DestroyTexture may therefore name another texture.
  for (size_t i = 0; i < textures_.size(); ++i)
    if (!textures_[i]) {
      textures_[i] = std::move(tex);
      return static_cast<TextureId>(i + 1);
    }
  textures_.push_back(std::move(tex));
  return static_cast<TextureId>(textures_.size());
}

void SdlRenderer::DestroyTexture(TextureId id) {
  if (id <= 0 || static_cast<size_t>(id) > textures_.size()) return;
  auto& t = textures_[static_cast<size_t>(id) - 1];
  if (t && t->texture) SDL_DestroyTexture(t->texture);
  // Empties the slot without erasing it, as erasing would shift the ids of later textures.
  t.reset();
}

TextureInfo SdlRenderer::GetTextureInfo(TextureId id) const {
  if (id <= 0 || static_cast<size_t>(id) > textures_.size()) return {};
  const auto& t = textures_[static_cast<size_t>(id) - 1];
  return t ? TextureInfo{t->width, t->height} : TextureInfo{};
}

// Begins a frame: the draw count restarts, and a clip left by the last frame is lifted.
void SdlRenderer::Clear(Color c) {
  EnsureTarget();
  drawCalls_ = 0;
  SDL_RenderSetClipRect(R(renderer_), nullptr);
  SDL_SetRenderDrawColor(R(renderer_), Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a));
  SDL_RenderClear(R(renderer_));
}

void SdlRenderer::DrawGeometry(TextureId texture, std::span<const Vertex> vertices, std::span<const int> indices) {
  if (vertices.empty()) return;
  // Texture 0, an unknown id or an emptied slot leaves this null, and the triangles are drawn in
  // their vertex colours alone. With no indices, SDL takes each three vertices in turn as a
  // triangle.
  SDL_Texture* tex = nullptr;
  if (texture > 0 && static_cast<size_t>(texture) <= textures_.size() && textures_[static_cast<size_t>(texture) - 1])
    tex = textures_[static_cast<size_t>(texture) - 1]->texture;
  static thread_local std::vector<SDL_Vertex> verts;
  verts.resize(vertices.size());
  for (size_t i = 0; i < vertices.size(); ++i) {
    const Vertex& v = vertices[i];
    verts[i] = {{v.position.x, v.position.y}, {Byte(v.color.r), Byte(v.color.g), Byte(v.color.b), Byte(v.color.a)},
                {v.uv.x, v.uv.y}};
  }
  SDL_RenderGeometry(R(renderer_), tex, verts.data(), static_cast<int>(verts.size()),
                     indices.empty() ? nullptr : indices.data(), static_cast<int>(indices.size()));
  ++drawCalls_;
}

void SdlRenderer::SetClip(const Rect* r) {
  if (!r) {
    SDL_RenderSetClipRect(R(renderer_), nullptr);
    return;
  }
  // Rounds outwards so partly covered pixels stay inside: x from 10.2 to 20.5 becomes 10 to 21, a
  // width of 11.
  int x0 = static_cast<int>(std::floor(r->x)), y0 = static_cast<int>(std::floor(r->y));
  int x1 = static_cast<int>(std::ceil(r->xMax())), y1 = static_cast<int>(std::ceil(r->yMax()));
  SDL_Rect c{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
  if (c.w == 0 || c.h == 0) c = {-10, -10, 1, 1};  // empty clip: nothing shows
  SDL_RenderSetClipRect(R(renderer_), &c);
}

void SdlRenderer::Present() {
  if (surface_) return;  // the surface holds the frame
  if (target_) {
    SDL_SetRenderTarget(R(renderer_), nullptr);
    SDL_RenderSetClipRect(R(renderer_), nullptr);
    SDL_RenderCopy(R(renderer_), static_cast<SDL_Texture*>(target_), nullptr, nullptr);
    SDL_RenderPresent(R(renderer_));
    // Binds the frame texture again so that later draws land in it and not in the window.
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
    SDL_LockSurface(s);
    // Rows are copied one by one because the surface's pitch may exceed width * 4, while the
    // output is tightly packed.
    for (int y = 0; y < height_; ++y)
      std::memcpy(rgba.data() + static_cast<size_t>(y) * static_cast<size_t>(width_) * 4,
                  static_cast<const uint8_t*>(s->pixels) + static_cast<size_t>(y) * static_cast<size_t>(s->pitch),
                  static_cast<size_t>(width_) * 4);
    SDL_UnlockSurface(s);
    return true;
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
  // The surface borrows px instead of copying it, so px must outlive it.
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
