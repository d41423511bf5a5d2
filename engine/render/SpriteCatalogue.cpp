#include "engine/render/SpriteCatalogue.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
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

namespace {

// What a picture file gives before it is decoded: its size, or the decoded picture itself when it
// was read before (or had to be read now to report it).
struct Probe {
  int width = 0;
  int height = 0;
  Loaded done;  // set when nothing is left to decode
};

Probe ProbePicture(const SpriteArt& art) {
  ArtStore& s = Store();
  std::vector<std::filesystem::path> folders;
  {
    std::lock_guard lock(s.mutex);
    folders = s.folders;
  }
  for (const auto& folder : folders) {
    const std::filesystem::path path = folder / art.file;
    {
      std::lock_guard lock(s.mutex);
      if (auto it = s.pictures.find(path.string()); it != s.pictures.end())
        return {it->second->width, it->second->height, {it->second, {}}};
    }
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) continue;
    Probe p;
    if (ReadArtSize(path, p.width, p.height)) return p;
    break;
  }
  // Missing or not a picture: reported now, with its stand-in.
  Loaded loaded = Picture(art);
  return {loaded.pixels->width, loaded.pixels->height, std::move(loaded)};
}

}  // namespace

// Pictures decoding on helper threads; shared with the textures' fills, which may run after the
// catalogue let go of it.
struct SpriteCatalogue::Pending {
  explicit Pending(std::vector<size_t> tableEntries)
      : entries(std::move(tableEntries)),
        state(std::make_unique<std::atomic<int>[]>(entries.size())),
        pictures(entries.size()),
        logged(entries.size(), 0) {}

  // Entry k is taken by whoever gets here first: a helper, or the main thread about to draw it.
  bool Claim(size_t k) {
    int expected = kWaiting;
    return state[k].compare_exchange_strong(expected, kDecoding);
  }
  void Decode(size_t k) {
    Loaded loaded = Picture(BuiltinSpriteArt()[entries[k]]);
    {
      std::lock_guard lock(mutex);
      pictures[k] = std::move(loaded);
      state[k] = kDecoded;
    }
    decoded.notify_all();
  }
  const Loaded& Await(size_t k) {
    if (Claim(k)) {
      Decode(k);
    } else {
      std::unique_lock lock(mutex);
      decoded.wait(lock, [&] { return state[k] == kDecoded; });
    }
    return pictures[k];
  }
  // Main thread: the error of entry k, once.
  void Report(size_t k) {
    if (logged[k] || pictures[k].error.empty()) return;
    logged[k] = 1;
    Log::Error(pictures[k].error);
  }

  static constexpr int kWaiting = 0, kDecoding = 1, kDecoded = 2;
  std::vector<size_t> entries;  // art table indices
  std::unique_ptr<std::atomic<int>[]> state;
  std::vector<Loaded> pictures;  // by entry
  std::vector<char> logged;      // by entry; main thread only
  std::atomic<size_t> next{0};
  std::mutex mutex;
  std::condition_variable decoded;
  std::vector<std::thread> threads;
};

SpriteCatalogue::SpriteCatalogue() = default;

SpriteCatalogue::~SpriteCatalogue() { FinishPending(); }

void SpriteCatalogue::Build(Renderer& renderer, Font*) {
  Clear();
  renderer_ = &renderer;
  const std::vector<SpriteArt>& table = BuiltinSpriteArt();
  if (!renderer.hasPixels()) {
    for (const SpriteArt& a : table) AddSprite(a.name, a.width, a.height, {}, a.border, a.pixelsPerUnit, a.pivot);
    built_ = true;
    return;
  }
  // Each sprite gets its size from its file's header and a blank texture now. Helper threads decode
  // the pictures, and a texture takes its picture just before it is first drawn (waiting for it then
  // if it is not decoded yet), so what is drawn never depends on the threads' timing.
  std::vector<size_t> decode;
  std::vector<const Sprite*> waiting;
  for (size_t i = 0; i < table.size(); ++i) {
    const SpriteArt& a = table[i];
    Probe probe = ProbePicture(a);
    const ArtPixels* p = probe.done.pixels.get();
    if (p && !probe.done.error.empty()) Log::Error(probe.done.error);
    // A picture drawn at another size keeps the sprite's size in the world and its slicing.
    const float scale = static_cast<float>(probe.width) / static_cast<float>(a.width);
    SpriteBorder border{a.border.left * scale, a.border.bottom * scale, a.border.right * scale, a.border.top * scale};
    const Sprite* s = AddSprite(a.name, probe.width, probe.height, p ? p->rgba : std::vector<uint8_t>{}, border,
                                a.pixelsPerUnit * scale, a.pivot);
    if (!p && s) {
      decode.push_back(i);
      waiting.push_back(s);
    }
  }
  built_ = true;
  if (decode.empty()) return;
  auto pending = std::make_shared<Pending>(std::move(decode));
  for (size_t k = 0; k < waiting.size(); ++k) {
    const Sprite* s = waiting[k];
    const int w = static_cast<int>(s->size().x), h = static_cast<int>(s->size().y);
    Renderer* r = renderer_;
    const TextureId id = s->texture;
    renderer_->SetTextureFill(id, [pending, k, r, id, w, h] {
      const ArtPixels* p = pending->Await(k).pixels.get();
      pending->Report(k);
      if (p && p->width == w && p->height == h) {
        r->UpdateTexture(id, p->rgba.data());
      } else {
        r->UpdateTexture(id, MissingArt(w, h).rgba.data());
      }
    });
  }
  Pending* work = pending.get();
  const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
  for (unsigned t = 0; t < threads && t < work->entries.size(); ++t)
    work->threads.emplace_back([work] {
      for (size_t k = work->next++; k < work->entries.size(); k = work->next++)
        if (work->Claim(k)) work->Decode(k);
      EndArtThread();
    });
  pending_ = std::move(pending);
}

void SpriteCatalogue::FinishPending() {
  if (!pending_) return;
  std::shared_ptr<Pending> pending = std::move(pending_);
  for (std::thread& t : pending->threads) t.join();
  pending->threads.clear();
  // Pictures that failed and were never drawn are reported too.
  for (size_t k = 0; k < pending->entries.size(); ++k) pending->Report(k);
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
  return AddSprite(std::move(name), width, height, rgba, border, pixelsPerUnit, pivot);
}

const Sprite* SpriteCatalogue::AddSprite(std::string name, int width, int height, const std::vector<uint8_t>& rgba,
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
  FinishPending();
  if (renderer_)
    for (auto& [k, s] : sprites_) renderer_->DestroyTexture(s->texture);
  // Sprites stay (pointers held by renderers remain valid); they point at no texture until rebuilt.
  for (auto& [k, s] : sprites_) s->texture = 0;
  renderer_ = nullptr;
  built_ = false;
}

}  // namespace engine
