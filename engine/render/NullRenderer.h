#pragma once
// A renderer without pixels: counts draws and remembers texture sizes (tests, headless logic).
#include <vector>

#include "engine/render/Renderer.h"

namespace engine {

class NullRenderer : public Renderer {
 public:
  struct Draw {
    TextureId texture;
    int vertexCount;
    int indexCount;
    Rect bounds;  // pixel bounds of the vertices; empty unless bounds are recorded
    bool clipped;
  };

  NullRenderer(int width = 540, int height = 960) : width_(width), height_(height) {}
  // Off by default: a draw then costs no walk over its vertices.
  void SetRecordBounds(bool on) { recordBounds_ = on; }
  void Resize(int width, int height) { width_ = width; height_ = height; }
  int width() const override { return width_; }
  int height() const override { return height_; }
  TextureId CreateTexture(int width, int height, const uint8_t* rgba) override;
  void DestroyTexture(TextureId id) override;
  TextureInfo GetTextureInfo(TextureId id) const override;
  void Clear(Color c) override;
  void DrawGeometry(TextureId texture, std::span<const Vertex> vertices, std::span<const int> indices) override;
  void SetClip(const Rect* r) override { clipped_ = r != nullptr; }
  void Present() override;
  bool ReadPixels(std::vector<uint8_t>&, int&, int&) override { return false; }
  bool SaveScreenshot(const std::string&) override { return false; }
  int drawCallsThisFrame() const override { return static_cast<int>(frame_.size()); }
  bool hasPixels() const override { return false; }

  // Draws of the frame being built; of the last presented frame.
  const std::vector<Draw>& draws() const { return frame_; }
  const std::vector<Draw>& lastFrameDraws() const { return last_; }
  int liveTextures() const;
  int presentedFrames() const { return presented_; }

 private:
  int width_, height_;
  std::vector<TextureInfo> textures_;  // index id-1; width 0 once destroyed
  std::vector<Draw> frame_, last_;
  bool clipped_ = false;
  bool recordBounds_ = false;
  int presented_ = 0;
};

}  // namespace engine
