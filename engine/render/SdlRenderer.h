#pragma once
// The SDL renderer: into a window (hardware when available) or an off-screen software surface.
#include <memory>
#include <vector>

#include "engine/render/Renderer.h"

struct SDL_Rect;
struct SDL_Color;

namespace engine {

struct QuadRect;

class SdlRenderer : public Renderer {
 public:
  // Off-screen software target of width x height (needs no video device).
  static std::unique_ptr<SdlRenderer> CreateOffscreen(int width, int height);
  // Draws into `sdlWindow` (an SDL_Window*, shared: the window lives while its renderer does);
  // nullptr when no renderer can be made.
  static std::unique_ptr<SdlRenderer> CreateForWindow(std::shared_ptr<void> sdlWindow, bool vsync = true);
  ~SdlRenderer() override;

  int width() const override;
  int height() const override;
  TextureId CreateTexture(int width, int height, const uint8_t* rgba) override;
  bool UpdateTexture(TextureId id, const uint8_t* rgba) override;
  void SetTextureFill(TextureId id, std::function<void()> fill) override;
  void DestroyTexture(TextureId id) override;
  TextureInfo GetTextureInfo(TextureId id) const override;
  void Clear(Color c) override;
  void DrawGeometry(TextureId texture, std::span<const Vertex> vertices, std::span<const int> indices) override;
  void SetClip(const Rect* r) override;
  void Present() override;
  bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) override;
  bool SaveScreenshot(const std::string& pngPath) override;
  int drawCallsThisFrame() const override { return drawCalls_; }

  // The window changed size: the frame target follows.
  void OnResize();
  bool offscreen() const { return surface_ != nullptr; }

 private:
  SdlRenderer() = default;
  struct Tex;
  struct ClipRect {
    int x = 0, y = 0, w = 0, h = 0;
  };
  bool EnsureTarget();
  bool MakeSdlTexture(Tex& tex);
  void SetTexels(Tex& tex, const uint8_t* rgba);
  void DrawTriangles(Tex* tex, std::span<const Vertex> vertices, std::span<const int> indices);
  void DrawRect(Tex* tex, const QuadRect& q);
  void FillRect(const SDL_Rect& dst, SDL_Color c);
  // The surface the frame is drawn on, when this code may write its pixels itself: the off-screen
  // one, or the window's own when the software renderer draws straight into it.
  void* FramePixels() const;
  std::shared_ptr<void> windowOwner_;
  void* window_ = nullptr;    // SDL_Window*
  void* renderer_ = nullptr;  // SDL_Renderer*
  void* surface_ = nullptr;   // SDL_Surface* (off-screen)
  void* target_ = nullptr;    // SDL_Texture* frame target (window mode)
  int width_ = 0, height_ = 0;
  std::vector<std::unique_ptr<Tex>> textures_;  // index id-1
  int drawCalls_ = 0;
  bool software_ = false;  // software rasteriser: rectangles become copies and fills
  bool clipOn_ = false;
  ClipRect clip_;
};

}  // namespace engine
