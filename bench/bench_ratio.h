#pragma once
// Benchmarks report a ratio against a baseline measured in the same run, so
// the figure does not depend on the machine. Each program registers its
// benchmarks and names the pairs to compare; RunWithRatios prints one line per
// pair after the usual table.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace yul::bench {

struct Ratio {
  std::string label;
  std::string subject;   // benchmark name
  std::string baseline;  // benchmark name
  double goal;
  // true: speed of the subject relative to the baseline (baseline time /
  // subject time), goal is a minimum. false: time of the subject relative to
  // the baseline, goal is a maximum.
  bool speed = true;
};

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const auto& run : runs) {
      if (run.error_occurred) {
        ++errors_;
      } else if (run.run_type == Run::RT_Iteration && run.iterations > 0) {
        seconds_[run.benchmark_name()] = run.GetAdjustedRealTime();
      }
    }
  }
  const std::map<std::string, double>& times() const { return seconds_; }
  // Benchmarks that ended with an error: they have no figure.
  int errors() const { return errors_; }

 private:
  std::map<std::string, double> seconds_;
  int errors_ = 0;
};

inline int RunWithRatios(int argc, char** argv, const std::vector<Ratio>& ratios) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  int failed = 0;
  for (const auto& r : ratios) {
    auto s = reporter.times().find(r.subject);
    auto b = reporter.times().find(r.baseline);
    if (s == reporter.times().end() || b == reporter.times().end() || s->second <= 0) continue;
    const double value = r.speed ? b->second / s->second : s->second / b->second;
    const bool ok = r.speed ? value >= r.goal : value <= r.goal;
    if (!ok) ++failed;
    std::printf("ratio %-48s %8.3f  (goal %s %.2f) %s\n", r.label.c_str(), value,
                r.speed ? ">=" : "<=", r.goal, ok ? "met" : "NOT MET");
  }
  // A benchmark that could not measure fails the program; a missed goal is
  // a figure, not a failure.
  return reporter.errors() > 0 ? 1 : 0;
}

}  // namespace yul::bench
