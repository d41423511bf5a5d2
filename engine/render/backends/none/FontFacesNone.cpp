// Font faces for programs built without a font library: none opens, so text is measured with
// fixed advances and not drawn.
#include "engine/render/FontFaces.h"

namespace engine {

namespace {

class NoFaces final : public FontFaces {
 public:
  bool Load(const std::string (&paths)[4], std::string& error) override {
    error = "Font: no font library in this program; text is measured with fixed advances and not drawn";
    return false;
  }
  void CloseAll() override {}
  bool Metrics(FontStyle, int, FontMetrics&) override { return false; }
  bool Measure(std::string_view, FontStyle, int, Vector2&) override { return false; }
  bool Rasterize(std::string_view, FontStyle, int, Color, std::vector<uint8_t>&, int&, int&) override { return false; }
  int openFaces() const override { return 0; }
};

}  // namespace

std::unique_ptr<FontFaces> FontFaces::Create() { return std::make_unique<NoFaces>(); }

}  // namespace engine
