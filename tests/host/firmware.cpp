#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/event.h"
#include "tests/host/internal.h"

namespace host {

struct Firmware::Thread {
  std::mutex mutex;
  std::condition_variable changed;
  bool firmwareRuns = false;
  bool ended = false;
  uint64_t deadline = 0;

  /// Gives the turn to one side and waits until it comes back.
  void HandOver(bool toFirmware) {
    Give(toFirmware);
    Await(!toFirmware);
  }
  void Give(bool toFirmware) {
    const std::lock_guard lock(mutex);
    firmwareRuns = toFirmware;
    changed.notify_all();
  }
  void Await(bool asFirmware) {
    std::unique_lock lock(mutex);
    changed.wait(lock, [&] { return firmwareRuns == asFirmware; });
  }
};

namespace {

/// Null on the test's own thread.
thread_local Firmware::Thread* gRunning = nullptr;

/// A suspended thread outlives its owner.
auto& gThreads = *new std::deque<Firmware::Thread>;

}  // namespace

Firmware::Firmware(std::function<void()> code) : thread_(&gThreads.emplace_back()) {
  std::thread([thread = thread_, code = std::move(code)] {
    thread->Await(true);
    gRunning = thread;
    code();
    Halt();
  }).detach();
}

Firmware::~Firmware() = default;

bool Firmware::Ended() const { return thread_->ended; }

void Firmware::RunFor(uint64_t milliseconds) {
  thread_->deadline = gNow + Milliseconds(milliseconds);
  if (!Ended()) thread_->HandOver(true);
}

bool Firmware::RunUntil(const std::function<bool()>& condition, uint64_t limitMs) {
  constexpr uint64_t kStepMs = 10;
  for (uint64_t passed = 0; passed < limitMs && !Ended() && !condition(); passed += kStepMs) RunFor(kStepMs);
  return condition();
}

void Spend(uint64_t ticks) {
  const uint64_t end = gNow + ticks;
  while (gRunning && gRunning->deadline < end) {
    AdvanceTo(gRunning->deadline);
    gRunning->HandOver(false);
  }
  AdvanceTo(end);
  if (!gRunning && gNow > Seconds(7 * 24 * 3600)) Panic("firmware has waited for a week; run it in a host::Firmware");
}

void Halt() {
  if (!gRunning) Panic("the machine was reset outside a host::Firmware");
  gRunning->ended = true;
  for (;;) gRunning->HandOver(false);
}

uint64_t NowMs() { return gNow / Milliseconds(1); }

void AdvanceMs(uint64_t milliseconds) { AdvanceTo(gNow + Milliseconds(milliseconds)); }

}  // namespace host
