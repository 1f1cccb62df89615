#include <chrono>

#include "tests/bench/figure.h"
#include "tests/host/host.h"

namespace {

std::vector<void (*)()>& Figures() {
  static std::vector<void (*)()> figures;
  return figures;
}

}  // namespace

Figure::Figure(void (*measure)()) { Figures().push_back(measure); }

double TimeOf(const std::function<void()>& work, int runs) {
  using Clock = std::chrono::steady_clock;
  auto best = Clock::duration::max();
  while (runs-- > 0) {
    const auto start = Clock::now();
    work();
    best = std::min(best, Clock::now() - start);
  }
  return std::chrono::duration<double, std::milli>(best).count();
}

void Require(EFI_STATUS status) {
  if (!EFI_ERROR(status)) return;
  std::printf("a step that the figure needs failed with %zx\n", status);
  host::Exit(true);
}

void Report(const char* what, double measured, double baseline, const char* unit, double limit) {
  const double ratio = measured / baseline;
  std::printf("%-66s %12.3f %12.3f %-6s %8.3f %8.3f %s\n", what, measured, baseline, unit, ratio, limit,
              ratio <= limit ? "" : "MISSED");
}

int main() {
  host::PowerOn();
  bool measured = true;
  for (const auto measure : Figures()) measured &= host::PowerCycle(measure, host::Nvram::Dropped);
  host::Exit(!measured);
}
