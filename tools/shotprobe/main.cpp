// shotprobe: how far shots run on the shipped tables, and whether a level plays alike at any frame
// rate. Prints the pull -> distance table of a lone cue ball and of an object ball struck full and
// straight on each table (through the power stick's force and the real strike), then one level
// played at 30, 60, 120 and 144 frames a second from the same timeline of pointer input, and ends
// with two summary lines.
#include <CLI/CLI.hpp>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "engine/physics/Rigidbody.h"
#include "src/levelgame/flow/LevelLibrary.h"
#include "src/levelgame/table/Kelvra_PowerHandle.h"
#include "tools/shotprobe/ShotWorld.h"

namespace {

using engine::Vector3;

const std::vector<float> kPulls{0.05f, 0.10f, 0.15f, 0.20f, 0.25f, 0.30f, 0.35f, 0.40f, 0.45f, 0.50f,
                                0.55f, 0.60f, 0.65f, 0.70f, 0.75f, 0.80f, 0.85f, 0.90f, 0.95f, 1.00f};

struct Curve {
  std::vector<float> cue, object;
};

// Largest ratio between the distances of two neighbouring pulls above 10 %; negative when a longer
// pull ran less far.
float LargestStep(const std::vector<float>& d, bool& monotone) {
  float largest = 0;
  for (size_t i = 1; i < d.size(); ++i) {
    if (d[i] + 1e-4f < d[i - 1]) monotone = false;
    if (kPulls[i - 1] >= 0.10f - 1e-4f && d[i - 1] > 0) largest = std::max(largest, d[i] / d[i - 1]);
  }
  return largest;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"shotprobe: shot distances by pull and the frame-rate comparison"};
  std::string assets = FENNICK_SHOTPROBE_ASSETS;
  std::vector<int> levels{1, 2, 3, 4, 5, 6, 7};
  app.add_option("--assets", assets, "Asset folder (levels/ and tables/)");
  app.add_option("--levels", levels, "Levels of the frame-rate comparison")->delimiter(',');
  CLI11_PARSE(app, argc, argv);
  engine::Log::SetStderrLevel(engine::LogLevel::Error);
  if (!shotprobe::Prepare(assets)) {
    std::fprintf(stderr, "shotprobe: no levels under %s\n", assets.c_str());
    return 2;
  }

  const auto& tables = LevelLibrary::Shared().Tables();
  bool monotone = true;
  float largest = 0;
  for (size_t t = 0; t < tables.size(); ++t) {
    Curve curve;
    for (float pull : kPulls) {
      curve.cue.push_back(shotprobe::LoneCueBallDistance(static_cast<int>(t), pull));
      curve.object.push_back(shotprobe::ObjectBallDistance(static_cast<int>(t), pull));
    }
    float length = tables[t].PlayArea.height;
    std::printf("table %zu %s (length %.2f): pull -> distance (table units; in table lengths)\n", t,
                tables[t].Name.c_str(), length);
    std::printf("  pull   cue ball          object ball\n");
    for (size_t i = 0; i < kPulls.size(); ++i)
      std::printf("  %.2f  %7.2f (%5.2f)   %7.2f (%5.2f)\n", kPulls[i], curve.cue[i], curve.cue[i] / length,
                  curve.object[i], curve.object[i] / length);
    largest = std::max({largest, LargestStep(curve.cue, monotone), LargestStep(curve.object, monotone)});
  }

  std::string differs;
  for (int level : levels) {
    std::printf("frame-rate comparison, level %d (same seed, same pointer timeline)\n", level);
    std::vector<shotprobe::FrameRun> runs;
    for (int fps : {30, 60, 120, 144}) {
      runs.push_back(shotprobe::PlayTimeline(level, fps));
      const shotprobe::FrameRun& r = runs.back();
      std::printf("  %3d fps: potted %d, score %d, moves left %d, won %s, cue %s (%.3f, %.3f)\n", fps, r.potted,
                  r.score, r.movesLeft, r.won ? "yes" : "no", r.cueOnTable ? "at" : "beneath the table near", r.cue.x,
                  r.cue.y);
    }
    for (size_t i = 1; i < runs.size(); ++i) {
      std::string what = shotprobe::Compare(runs[0], runs[i]);
      if (!what.empty())
        differs += " level " + std::to_string(level) + " at " + std::to_string(runs[i].fps) + " fps: " + what + ";";
    }
  }
  if (differs.empty())
    std::printf("frame-rate outcomes: identical\n");
  else
    std::printf("frame-rate outcomes: differ%s\n", differs.c_str());
  std::printf("power curve: %s, largest 5%% step ratio %.2f\n", monotone ? "monotone" : "not monotone", largest);
  shotprobe::Finish();
  return differs.empty() && monotone ? 0 : 1;
}
