/*
 * Measures text and turns it into cached textures, using the opened faces when they loaded and
 * fixed proportions otherwise. RenderText looks a text up by content, clamped size and style, and
 * makes a texture on a miss. A frame counter stamps each use, and EndFrame evicts what has gone
 * unused. The epoch rises with each removal, which lets a ticket hold a plain pointer to a cache
 * entry and skip the look-up until something leaves the cache.
 */
#include "engine/render/Font.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/FontFaces.h"

namespace engine {

namespace {

int ClampSize(int px) { return std::clamp(px, 1, Font::kMaxPixelSize); }

int CountCodepoints(std::string_view s) {
  int n = 0;
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

}  // namespace

Font::Font() : impl_(FontFaces::Create()) {}

Font::~Font() {
  // Cached textures belong to their renderers (which may be gone by now); ClearCache frees them earlier.
  cache_.clear();
  impl_->CloseAll();
}

bool Font::Load(const std::string& regular, const std::string& bold, const std::string& italic,
                const std::string& boldItalic) {
  impl_->CloseAll();
  // Cached textures were drawn with the old faces. This calls into the renderers that own them, so
  // those must still be alive when a font is reloaded.
  ClearCache();
  loaded_ = false;
  if (!std::filesystem::exists(regular)) {
    Log::Warning("Font: no font file at " + regular + "; text is measured with fixed advances and not drawn");
    return false;
  }
  // The regular file was checked above, so each style ends up with a path that exists.
  const std::string paths[4] = {
      regular, std::filesystem::exists(bold) ? bold : regular, std::filesystem::exists(italic) ? italic : regular,
      std::filesystem::exists(boldItalic) ? boldItalic : (std::filesystem::exists(bold) ? bold : regular)};
  std::string error;
  loaded_ = impl_->Load(paths, error);
  if (!loaded_) Log::Warning(error);
  return loaded_;
}

bool Font::LoadDefault() {
  std::string dir = "/usr/share/fonts/truetype/dejavu";
  if (const char* env = std::getenv("FENNICK_FONT_DIR"); env && *env) dir = env;
  return Load(dir + "/DejaVuSans.ttf", dir + "/DejaVuSans-Bold.ttf", dir + "/DejaVuSans-Oblique.ttf",
              dir + "/DejaVuSans-BoldOblique.ttf");
}

FontMetrics Font::Metrics(int pixelSize, FontStyle style) {
  int size = ClampSize(pixelSize);
  if (FontMetrics m; loaded_ && impl_->Metrics(style, size, m)) return m;
  float s = static_cast<float>(size);
  return {std::round(s * 0.93f), std::round(s * 0.24f), std::round(s * 1.17f)};
}

Vector2 Font::MeasureText(std::string_view utf8, int pixelSize, FontStyle style) {
  int size = ClampSize(pixelSize);
  if (Vector2 m; loaded_ && impl_->Measure(utf8, style, size, m)) return m;
  float s = static_cast<float>(size);
  bool bold = style == FontStyle::Bold || style == FontStyle::BoldItalic;
  // Three characters at size 20 in the regular style measure round(33.6) = 34 wide and round(23.4)
  // = 23 high.
  return {std::round(CountCodepoints(utf8) * s * (bold ? 0.62f : 0.56f)), std::round(s * 1.17f)};
}

TextureId Font::RenderText(Renderer& renderer, std::string_view utf8, int pixelSize, FontStyle style) {
  if (utf8.empty()) return 0;
  int size = ClampSize(pixelSize);
  // Searching with a view avoids building a string on a hit; KeyLess compares views with stored
  // keys.
  auto it = cache_.find(KeyView{utf8, size, static_cast<int>(style)});
  if (it != cache_.end() && it->second.renderer == &renderer) {
    it->second.lastUsed = frame_;
    return it->second.texture;
  }
  if (it != cache_.end()) {
    cache_.erase(it);  // made for another renderer, which is gone or not ours to touch
    ++epoch_;
  }
  TextureId id = 0;
  if (!renderer.hasPixels() || !loaded_) {
    Vector2 m = MeasureText(utf8, size, style);
    // No glyphs are drawn here; the texture only carries the measured size, so callers that read
    // its info still get a width and height.
    if (m.x >= 1 && m.y >= 1) id = renderer.CreateTexture(static_cast<int>(m.x), static_cast<int>(m.y), nullptr);
  } else {
    std::vector<uint8_t> px;
    int w = 0, h = 0;
    if (RasterizeText(utf8, size, style, Color::white(), px, w, h)) id = renderer.CreateTexture(w, h, px.data());
  }
  // A failed creation is not cached, so the next call tries again.
  if (id) cache_[Key{std::string(utf8), size, static_cast<int>(style)}] = {id, &renderer, frame_};
  return id;
}

Font::DrawnText Font::RenderText(Renderer& renderer, std::string_view utf8, int pixelSize, FontStyle style,
                                 TextTicket& ticket) {
  const int size = ClampSize(pixelSize);
  // Everything but the text itself is compared, which is why a ticket must stay with one text. The
  // epoch test comes before the pointer is used: map nodes don't move on insertion, so only a
  // removal can make it stale.
  if (ticket.entry && ticket.font == this && ticket.epoch == epoch_ && ticket.renderer == &renderer &&
      ticket.size == size && ticket.style == static_cast<int>(style)) {
    // No entry has left the cache since: the ticket's node is still the text's.
    static_cast<Entry*>(ticket.entry)->lastUsed = frame_;
    return {ticket.texture, ticket.info, ticket.ascent};
  }
  // Emptied first, so that a text without a texture leaves no old entry behind.
  ticket = {};
  DrawnText out;
  out.texture = RenderText(renderer, utf8, size, style);
  if (!out.texture) return out;
  out.info = renderer.GetTextureInfo(out.texture);
  out.ascent = Metrics(size, style).ascent;
  // The other overload returns only an id, so the entry's address is looked up here. The epoch is
  // stored after that call, which may itself have raised it.
  auto it = cache_.find(KeyView{utf8, size, static_cast<int>(style)});
  if (it != cache_.end() && it->second.texture == out.texture && it->second.renderer == &renderer)
    ticket = {&it->second, this, &renderer, epoch_, size, static_cast<int>(style), out.texture, out.info, out.ascent};
  return out;
}

bool Font::RasterizeText(std::string_view utf8, int pixelSize, FontStyle style, Color color, std::vector<uint8_t>& out,
                         int& width, int& height) {
  width = height = 0;
  out.clear();
  if (!loaded_ || utf8.empty()) return false;
  return impl_->Rasterize(utf8, style, ClampSize(pixelSize), color, out, width, height);
}

void Font::EndFrame() {
  ++frame_;
  // The sweep runs on every 60th frame, so eviction can come later than kKeepFrames. An entry last
  // used at frame 10 survives frame 300 (290 frames unused) and goes at frame 360 (350).
  if (frame_ % 60 != 0) return;
  for (auto it = cache_.begin(); it != cache_.end();) {
    if (frame_ - it->second.lastUsed > kKeepFrames) {
      it->second.renderer->DestroyTexture(it->second.texture);
      it = cache_.erase(it);
      ++epoch_;
    } else {
      ++it;
    }
  }
}

int Font::openFaces() const { return impl_->openFaces(); }

void Font::ClearCache() {
  for (auto& [k, e] : cache_)
    if (e.renderer) e.renderer->DestroyTexture(e.texture);
  cache_.clear();
  ++epoch_;
}

}  // namespace engine
