// startup_bench: the start-up's cost beyond the launch's fixed waits. Runs `fennick --headless --log`
// on a fresh data folder several times; each run logs when the map's Play first takes a tap,
// counted from main() with every frame at least one 60 Hz frame long. The time a process needs
// to reach main() is measured by starting `fennick --help`. Prints the per-run figures and
// `sequence_overhead_ms` (from the launch sequence's start, minus its waits) and, last,
// `startup_overhead_ms: X`: the median of the runs, plus the median start of a process, minus
// the fixed waits (the launch sequence's and the advertising start's).
#include <sys/wait.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// Runs `command` through popen and gives its output, or nothing when it could not run or failed.
std::optional<std::string> Run(const std::string& command) {
  FILE* p = popen(command.c_str(), "r");
  if (!p) return std::nullopt;
  std::string out;
  std::array<char, 4096> buf{};
  size_t n = 0;
  while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) out.append(buf.data(), n);
  const int status = pclose(p);
  if (status == -1 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  return out;
}

std::string Quote(const std::string& s) {
  std::string out = "'";
  for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"startup_bench: start-up time beyond the launch's fixed waits"};
  std::string binary = FENNICK_BINARY;
  int runs = 5;
  app.add_option("--binary", binary, "The fennick program");
  app.add_option("--runs", runs, "Runs (the median is printed)")->check(CLI::PositiveNumber);
  CLI11_PARSE(app, argc, argv);

  const std::string marker = "[Startup] The map's Play takes a tap after ";
  const std::string sequenceMarker = "the launch sequence started at ";
  std::vector<double> ready, launch, sequence;
  for (int i = 0; i < runs; ++i) {
    auto t0 = std::chrono::steady_clock::now();
    if (!Run(Quote(binary) + " --help > /dev/null 2>&1")) {
      std::fprintf(stderr, "startup_bench: cannot run %s\n", binary.c_str());
      return 2;
    }
    launch.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());

    std::string pattern = (std::filesystem::temp_directory_path() / "fennick-startup-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return 2;
    auto out = Run(Quote(binary) + " --headless --log --frames 600 --data-dir " + Quote(pattern + "/data") + " 2>&1");
    std::error_code ec;
    std::filesystem::remove_all(pattern, ec);
    const size_t at = out ? out->find(marker) : std::string::npos;
    if (at == std::string::npos) {
      std::fprintf(stderr, "startup_bench: run %d never reached the map's Play\n", i + 1);
      return 1;
    }
    const double ms = std::strtod(out->c_str() + at + marker.size(), nullptr);
    const size_t seqAt = out->find(sequenceMarker, at);
    const double seq =
        seqAt == std::string::npos ? 0 : std::strtod(out->c_str() + seqAt + sequenceMarker.size(), nullptr);
    ready.push_back(ms);
    sequence.push_back(ms - seq);
    std::printf("run %d ready_ms %.1f sequence_start_ms %.1f process_start_ms %.1f\n", i + 1, ms, seq, launch.back());
  }
  // The launch sequence's fixed waits (0.5 s, 1 s, 1 s and the bar's last 0.75 s tween), and the
  // advertising start's one-second wait between the consent and the service start before it.
  const double sequenceWaits = 3250, advertWait = 1000;
  // The first figure leaves out what comes before the launch sequence: the window, the art, and
  // the advertising service's start (its consent, its wait and its own start-up).
  std::printf("sequence_overhead_ms: %.1f\n", Median(sequence) - sequenceWaits);
  std::printf("startup_overhead_ms: %.1f\n", Median(ready) + Median(launch) - sequenceWaits - advertWait);
  return 0;
}
