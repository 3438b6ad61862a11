// Speed of the library against the memory limit and against cairo and pixman,
// measured in one run on the same facets, with the ratios printed at the end.
//
// Every contender paints the whole workload once per iteration into a target
// blanked before the iteration (outside the timing).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bevel.h"
#include "covered_spans.h"
#include "limit_loops.h"
#include "target_bitmap.h"
#include "workloads.h"
#if defined(BENCH_HAVE_CAIRO)
#include "cairo_baseline.h"
#endif
#if defined(BENCH_HAVE_PIXMAN)
#include "pixman_baseline.h"
#endif

namespace {

using bench::Workload;

// Every contender starts from this value, so each one begins an iteration from identical memory.
constexpr uint32_t kBlankPixel = 0xFFFFFFFFu;  // position word 65535 accepts any facet
constexpr float kAzimuth = 135.0f, kTilt = 30.0f;
const int kStyles[] = {STYLE_PLANE, STYLE_BANDS_HALF, STYLE_ARC, STYLE_TRIPLE_ARC};
// These names double as the suffixes given to baselineName at registration, so a change here must
// be made in registerWorkload too; otherwise the ratio table finds no time and prints a dash.
const char* const kBaselines[] = {"read-write", "memset", "cairo", "pixman"};

// Member order matters: the constructor initializes in declaration order, so workload must come
// before spans and target, and spans before pixels. Registered benchmarks hold references to the
// fixture and a pointer into target, so a fixture must stay at one address until they have run.
struct Fixture {
    Workload workload;
    std::vector<bench::Span> spans;
    uint64_t pixels;
    bench::TargetBitmap target;

    explicit Fixture(Workload w)
        : workload(std::move(w)),
          spans(bench::coveredSpans(workload)),
          pixels(bench::pixelCount(spans)),
          target(workload.width, workload.height) {}
};

// The products are totals over the whole run, which kIsRate divides by elapsed time. For example,
// 1000 iterations over 200 quads in 0.5 s give 400000 facets/s. A pixel covered by two quads
// counts twice, since spans are collected per quad.
void setRateCounters(benchmark::State& state, const Fixture& f) {
    const double n = static_cast<double>(state.iterations());
    state.counters["facets/s"] =
        benchmark::Counter(n * f.workload.quads.size(), benchmark::Counter::kIsRate);
    state.counters["pixels/s"] = benchmark::Counter(n * f.pixels, benchmark::Counter::kIsRate);
}

// Timing loop shared by all contenders. The target is blanked before every paint because the
// library's fill depends on what each target word already holds, so a pass over painted pixels
// could do different work from the first.
void runPainter(benchmark::State& state, Fixture& f, const std::function<void()>& paint) {
    for (auto _ : state) {
        state.PauseTiming();
        f.target.fill(kBlankPixel);
        state.ResumeTiming();
        paint();
        // Makes the compiler treat the painted pixels as read, so it cannot drop the stores as
        // dead.
        benchmark::ClobberMemory();
    }
    setRateCounters(state, f);
}

// Binds the target inside the benchmark because the binding is library-wide state: fixtures and
// styles take turns with it, and BevelFillQuad is given no target of its own.
void paintWithLibrary(benchmark::State& state, Fixture& f, int style) {
    f.target.fill(kBlankPixel);
    if (!f.target.bind(style, kAzimuth, kTilt)) {
        state.SkipWithError("BevelSetTarget failed");
        return;
    }
    const std::vector<bench::Quad>& quads = f.workload.quads;
    // An untimed trial pass checks every return code once, so the timed loop below can ignore them
    // and measure only the fills. runPainter blanks the target again before the first iteration.
    for (const bench::Quad& q : quads) {
        if (BevelFillQuad(q.points, q.nx, q.ny) != 0) {
            state.SkipWithError("BevelFillQuad failed");
            return;
        }
    }
    runPainter(state, f, [&] {
        for (const bench::Quad& q : quads) BevelFillQuad(q.points, q.nx, q.ny);
    });
}

std::string libraryName(const std::string& workload, int style) {
    return workload + "/bevel/style:" + std::to_string(style);
}

std::string baselineName(const std::string& workload, const std::string& baseline) {
    return workload + "/" + baseline;
}

// The lambdas run only later, inside RunSpecifiedBenchmarks. They capture f by reference and style
// by value, since the loop variable is gone by then.
void registerWorkload(Fixture& f) {
    const std::string& w = f.workload.name;
    for (int style : kStyles) {
        benchmark::RegisterBenchmark(
            libraryName(w, style).c_str(),
            [&f, style](benchmark::State& s) { paintWithLibrary(s, f, style); })
            ->Unit(benchmark::kMicrosecond)
            ->UseRealTime();
    }
    // Stays valid because fill overwrites the vector's elements without resizing it.
    uint32_t* pixels = f.target.pixels.data();
    benchmark::RegisterBenchmark(baselineName(w, "read-write").c_str(),
                                 [&f, pixels](benchmark::State& s) {
                                     runPainter(s, f,
                                                [&] { bench::readWriteSpans(pixels, f.spans); });
                                 })
        ->Unit(benchmark::kMicrosecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark(baselineName(w, "memset").c_str(),
                                 [&f, pixels](benchmark::State& s) {
                                     runPainter(s, f, [&] { bench::memsetSpans(pixels, f.spans); });
                                 })
        ->Unit(benchmark::kMicrosecond)
        ->UseRealTime();
#if defined(BENCH_HAVE_CAIRO)
    benchmark::RegisterBenchmark(baselineName(w, "cairo").c_str(),
                                 [&f, pixels](benchmark::State& s) {
                                     // Built within the benchmark but before runPainter's loop, so
                                     // creating the surface and context is not timed.
                                     bench::CairoPainter painter(pixels, f.workload.width,
                                                                 f.workload.height);
                                     runPainter(s, f, [&] { painter.paint(f.workload); });
                                 })
        ->Unit(benchmark::kMicrosecond)
        ->UseRealTime();
#endif
#if defined(BENCH_HAVE_PIXMAN)
    benchmark::RegisterBenchmark(baselineName(w, "pixman").c_str(),
                                 [&f, pixels](benchmark::State& s) {
                                     bench::PixmanPainter painter(pixels, f.workload.width,
                                                                  f.workload.height, f.workload);
                                     runPainter(s, f, [&] { painter.paint(); });
                                 })
        ->Unit(benchmark::kMicrosecond)
        ->UseRealTime();
#endif
}

// Keeps the time per iteration of every benchmark for the ratio table: the
// fastest run over repetitions, or the median when only aggregates are
// reported.
class RecordingReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.error_occurred) failed_ = true;
            if (run.error_occurred || run.iterations == 0) continue;
            // GetAdjustedRealTime is per iteration in the run's own unit; dividing by the unit's
            // multiplier gives seconds. For a microsecond benchmark, 250 / 1e6 = 0.00025 s.
            const double seconds =
                run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
            // function_name is the name as registered, without suffixes such as /real_time, so it
            // equals what libraryName and baselineName build for lookups.
            const std::string name = run.run_name.function_name;
            if (run.run_type == Run::RT_Iteration) {
                keepFastest(fastest_, name, seconds);
            } else if (run.aggregate_name == "median") {
                median_[name] = seconds;
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // True when a benchmark stopped with an error (a set-up or fill failed).
    bool failed() const { return failed_; }

    // Prefers a fastest single run to a median and returns null when neither was recorded, as for
    // a benchmark that was filtered out or stopped by an error.
    const double* secondsOf(const std::string& name) const {
        if (auto it = fastest_.find(name); it != fastest_.end()) return &it->second;
        if (auto it = median_.find(name); it != median_.end()) return &it->second;
        return nullptr;
    }

  private:
    static void keepFastest(std::map<std::string, double>& m, const std::string& name, double s) {
        auto it = m.find(name);
        if (it == m.end() || s < it->second) m[name] = s;
    }

    std::map<std::string, double> fastest_, median_;
    bool failed_ = false;
};

void printRatios(const RecordingReporter& r,
                 const std::vector<std::unique_ptr<Fixture>>& fixtures) {
    std::printf(
        "\nbevel time / baseline time, per workload and style (below 1: bevel is faster)\n");
    std::printf("%-6s %5s %10s %10s", "work", "style", "ns/facet", "Mpixel/s");
    for (const char* b : kBaselines) std::printf(" %11s", b);
    std::printf("\n");
    for (const auto& f : fixtures) {
        const std::string& w = f->workload.name;
        for (int style : kStyles) {
            const double* t = r.secondsOf(libraryName(w, style));
            if (t == nullptr) continue;
            // With t = 0.0002 s, 1000 quads and 500000 pixels, this prints 200.0 ns/facet and 2500
            // Mpixel/s.
            std::printf("%-6s %5d %10.1f %10.0f", w.c_str(), style,
                        *t * 1e9 / f->workload.quads.size(), f->pixels / *t * 1e-6);
            for (const char* b : kBaselines) {
                const double* base = r.secondsOf(baselineName(w, b));
                // No time exists when the baseline was not built in or was filtered out; the dash
                // keeps the columns aligned.
                if (base == nullptr) {
                    std::printf(" %11s", "-");
                } else {
                    std::printf(" %11.3f", *t / *base);
                }
            }
            std::printf("\n");
        }
        for (const char* b : kBaselines) {
            const double* base = r.secondsOf(baselineName(w, b));
            if (base != nullptr) {
                std::printf("%-6s %-10s %10.1f ns/facet\n", w.c_str(), b,
                            *base * 1e9 / f->workload.quads.size());
            }
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // Initialize removes the flags it knows from argv, so anything left over is a mistake and ends
    // the program before the fixtures are built.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;

    // unique_ptr keeps each Fixture at a fixed address while the vector grows.
    std::vector<std::unique_ptr<Fixture>> fixtures;
    fixtures.push_back(std::make_unique<Fixture>(bench::makeBandWorkload()));
    fixtures.push_back(std::make_unique<Fixture>(bench::makeBigWorkload()));
    fixtures.push_back(std::make_unique<Fixture>(bench::makeTinyWorkload()));
    for (auto& f : fixtures) {
        std::printf("%s: %zu quads, %zu spans, %llu covered pixels on %d x %d\n",
                    f->workload.name.c_str(), f->workload.quads.size(), f->spans.size(),
                    static_cast<unsigned long long>(f->pixels), f->workload.width,
                    f->workload.height);
        registerWorkload(*f);
    }

    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    printRatios(reporter, fixtures);
    benchmark::Shutdown();
    return reporter.failed() ? 1 : 0;
}
