#include "engine/render/SpriteCatalogue.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteArt.h"

#ifndef FENNICK_BAKED_ART
#define FENNICK_BAKED_ART "art"
#endif

namespace engine {

namespace {

struct ArtStore {
  std::mutex mutex;
  std::vector<std::filesystem::path> folders{FENNICK_BAKED_ART};
  // Decoded pictures by path, kept for the process: a rebuild after a renderer change reads nothing again.
  std::unordered_map<std::string, std::shared_ptr<const ArtPixels>> pictures;
  std::set<std::string> reported;
};

ArtStore& Store() {
  static ArtStore store;
  return store;
}

struct Loaded {
  std::shared_ptr<const ArtPixels> pixels;
  std::string error;  // set when the stand-in is used and the file was not reported yet
};

// The picture of `art`, else its stand-in check. Decodes outside the lock, so several run at once.
Loaded Picture(const SpriteArt& art) {
  ArtStore& s = Store();
  std::vector<std::filesystem::path> folders;
  {
    std::lock_guard lock(s.mutex);
    folders = s.folders;
  }
  std::string reason = "not found in";
  std::filesystem::path tried;
  for (const auto& folder : folders) {
    const std::filesystem::path path = folder / art.file;
    {
      std::lock_guard lock(s.mutex);
      if (auto it = s.pictures.find(path.string()); it != s.pictures.end()) return {it->second, {}};
    }
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) {
      reason.append(" ").append(folder.string());
      continue;
    }
    auto pixels = std::make_shared<ArtPixels>();
    std::string error;
    if (LoadArtFile(path, *pixels, error)) {
      std::lock_guard lock(s.mutex);
      return {s.pictures.emplace(path.string(), std::move(pixels)).first->second, {}};
    }
    reason = "unreadable (" + error + ")";
    tried = path;
    break;
  }
  const std::string where = tried.empty() ? art.file : tried.string();
  Loaded out{std::make_shared<ArtPixels>(MissingArt(art.width, art.height)), {}};
  std::lock_guard lock(s.mutex);
  if (s.reported.insert(where).second)
    out.error = "SpriteCatalogue: art file " + where + " " + reason + "; \"" + art.name + "\" shows a stand-in";
  return out;
}

}  // namespace

void SpriteCatalogue::SetArtFolders(std::vector<std::filesystem::path> folders) {
  ArtStore& s = Store();
  std::lock_guard lock(s.mutex);
  s.folders = std::move(folders);
  s.reported.clear();
}

std::vector<std::filesystem::path> SpriteCatalogue::ArtFolders() {
  ArtStore& s = Store();
  std::lock_guard lock(s.mutex);
  return s.folders;
}

std::filesystem::path SpriteCatalogue::BakedArtFolder() { return FENNICK_BAKED_ART; }

void SpriteCatalogue::Build(Renderer& renderer, Font*) {
  Clear();
  renderer_ = &renderer;
  const std::vector<SpriteArt>& table = BuiltinSpriteArt();
  std::vector<Loaded> pictures(table.size());
  if (renderer.hasPixels()) {
    // Decoding is most of the work: a few threads share it (only the first build of a process decodes).
    std::atomic<size_t> next{0};
    auto work = [&] {
      for (size_t i = next++; i < table.size(); i = next++) pictures[i] = Picture(table[i]);
    };
    std::vector<std::thread> helpers;
    const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
    for (unsigned t = 1; t < threads; ++t)
      helpers.emplace_back([&] {
        work();
        EndArtThread();
      });
    work();
    for (std::thread& t : helpers) t.join();
  }
  for (size_t i = 0; i < table.size(); ++i) {
    const SpriteArt& a = table[i];
    const ArtPixels* p = pictures[i].pixels.get();
    if (!p) {
      Add(a.name, a.width, a.height, {}, a.border, a.pixelsPerUnit, a.pivot);
      continue;
    }
    if (!pictures[i].error.empty()) Log::Error(pictures[i].error);
    // A picture drawn at another size keeps the sprite's size in the world and its slicing.
    const float scale = static_cast<float>(p->width) / static_cast<float>(a.width);
    SpriteBorder border{a.border.left * scale, a.border.bottom * scale, a.border.right * scale, a.border.top * scale};
    Add(a.name, p->width, p->height, p->rgba, border, a.pixelsPerUnit * scale, a.pivot);
  }
  built_ = true;
}

const Sprite* SpriteCatalogue::Get(std::string_view name) const {
  auto it = sprites_.find(name);
  if (it != sprites_.end()) return it->second.get();
  if (missingLogged_.insert(std::string(name)).second)
    Log::Warning("SpriteCatalogue: no sprite named \"" + std::string(name) + "\"");
  return nullptr;
}

bool SpriteCatalogue::Has(std::string_view name) const { return sprites_.find(name) != sprites_.end(); }

const Sprite* SpriteCatalogue::Ball(int number) const { return Get("Ball" + std::to_string(number)); }

std::vector<std::string> SpriteCatalogue::Names() const {
  std::vector<std::string> out;
  for (auto& [k, v] : sprites_) out.push_back(k);
  return out;
}

const Sprite* SpriteCatalogue::Add(std::string name, int width, int height, const std::vector<uint8_t>& rgba,
                                   SpriteBorder border, float pixelsPerUnit, Vector2 pivot) {
  if (!renderer_ || width <= 0 || height <= 0) return nullptr;
  const bool sized = rgba.size() >= static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
  TextureId tex = renderer_->CreateTexture(width, height, sized ? rgba.data() : nullptr);
  auto s = std::make_unique<Sprite>();
  s->name = name;
  s->texture = tex;
  s->rect = {0, 0, static_cast<float>(width), static_cast<float>(height)};
  s->textureSize = {static_cast<float>(width), static_cast<float>(height)};
  s->border = border;
  s->pivot = pivot;
  s->pixelsPerUnit = pixelsPerUnit > 0 ? pixelsPerUnit : 100;
  auto it = sprites_.find(name);
  if (it != sprites_.end()) {
    // Keep the Sprite object (pointers to it stay valid); swap its texture.
    renderer_->DestroyTexture(it->second->texture);
    *it->second = *s;
    return it->second.get();
  }
  const Sprite* raw = s.get();
  sprites_.emplace(std::move(name), std::move(s));
  return raw;
}

void SpriteCatalogue::Clear() {
  if (renderer_)
    for (auto& [k, s] : sprites_) renderer_->DestroyTexture(s->texture);
  // Sprites stay (pointers held by renderers remain valid); they point at no texture until rebuilt.
  for (auto& [k, s] : sprites_) s->texture = 0;
  renderer_ = nullptr;
  built_ = false;
}

}  // namespace engine
