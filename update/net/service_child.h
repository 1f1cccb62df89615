// Instances of the platform's network protocols, and waiting for what they do in the background.
#pragma once

#include "platform/event.h"
#include "platform/protocol.h"
#include "platform/uefi/network.h"
#include "update/net/log.h"

namespace update {

/// The log's line for each way in which making a child can fail; the status is the argument.
struct ChildFailures {
  std::string_view noBinding, notCreated, notOpened;
};

/// The log's lines for the steps of a child's life, where its layer tells them. The handle is the argument of
/// `created`, and the status that of `closed` and `destroyed`.
struct ChildSteps {
  std::string_view locating, creating, created, opening;
  std::string_view closing, closed, destroyed;
};

inline void LogStep(std::string_view line, const auto&... argument) {
  if (!line.empty()) DebugPrint(line, argument...);
}

/// Owns one child of a service binding. Destroying it gives back the tokens that are still queued, so declare it after
/// their events and buffers.
template <typename Protocol>
class ServiceChild {
 public:
  ServiceChild() = default;
  ServiceChild(const ServiceChild&) = delete;
  ~ServiceChild() { Close(); }

  [[nodiscard]] EFI_STATUS Open(EFI_HANDLE device, const ChildFailures& failures, const ChildSteps& steps = {}) {
    Close();
    steps_ = steps;
    LogStep(steps.locating);
    binding_ = ProtocolOn<EFI_SERVICE_BINDING_PROTOCOL>(device, Protocol::kServiceBinding);
    if (!binding_) return Logged(EFI_UNSUPPORTED, failures.noBinding);
    LogStep(steps.creating);
    RETURN_IF_ERROR(Logged(binding_->CreateChild(binding_, &child_), failures.notCreated));
    if (!child_) return Logged(EFI_LOAD_ERROR, failures.notCreated);
    LogStep(steps.created, child_);

    LogStep(steps.opening);
    void* opened = nullptr;
    EFI_STATUS status =
        gBS->OpenProtocol(child_, &Protocol::kGuid, &opened, gImageHandle, child_, EFI_OPEN_PROTOCOL_BY_DRIVER);
    if (!EFI_ERROR(status) && !opened) status = EFI_LOAD_ERROR;
    protocol_ = static_cast<Protocol*>(opened);
    if (EFI_ERROR(status)) Close();
    return Logged(status, failures.notOpened);
  }

  void Close() {
    if (!child_) return;
    protocol_ = nullptr;
    LogStep(steps_.closing);
    LogStep(steps_.closed, gBS->CloseProtocol(child_, &Protocol::kGuid, gImageHandle, child_));
    if (!steps_.destroyed.empty()) DebugPrint("Debug: Destroy child\n");
    const EFI_STATUS destroyed = binding_->DestroyChild(binding_, std::exchange(child_, nullptr));
    if (!steps_.destroyed.empty() && !EFI_ERROR(destroyed)) DebugPrint("Debug: Destroy child success\n");
    LogStep(steps_.destroyed, destroyed);
  }

  Protocol* Get() const { return protocol_; }
  Protocol* operator->() const { return protocol_; }
  explicit operator bool() const { return protocol_ != nullptr; }

 private:
  EFI_SERVICE_BINDING_PROTOCOL* binding_ = nullptr;
  EFI_HANDLE child_ = nullptr;
  Protocol* protocol_ = nullptr;
  ChildSteps steps_;
};

/// While it is set, hears ten times a second how much of the time allowed a wait for the network has used, in per
/// cent. It runs at the waiting code's priority.
inline std::function<void(size_t percent)> gNetworkWaitWatcher;

/// Tells `gNetworkWaitWatcher` how one wait goes.
class WaitReport {
 public:
  explicit WaitReport(uint64_t ticks)
      : limit_(std::max(ticks / kPeriod, uint64_t{1})),
        timer_(gNetworkWaitWatcher ? Event::Every(kPeriod, [this] { periods_ = periods_ + 1; }) : Event()) {}

  void Tell() {
    const uint64_t periods = periods_;
    if (periods == told_ || !gNetworkWaitWatcher) return;
    told_ = periods;
    gNetworkWaitWatcher(std::min<uint64_t>(periods * 100 / limit_, 100));
  }

 private:
  static constexpr uint64_t kPeriod = Milliseconds(100);
  uint64_t limit_, told_ = 0;
  volatile uint64_t periods_ = 0;
  Event timer_;
};

/// Runs `turn` until `done` holds, or `ticks` have passed.
template <typename Done, typename Turn>
[[nodiscard]] EFI_STATUS WaitUntil(uint64_t ticks, Done done, Turn turn) {
  if (done()) return EFI_SUCCESS;
  const Event limit = Event::After(ticks);
  if (!limit) return Logged(EFI_OUT_OF_RESOURCES, "Create Time Event fail = %r\n");
  WaitReport report(ticks);
  for (turn(); !done(); turn()) {
    if (limit.Check()) return EFI_TIMEOUT;
    report.Tell();
  }
  return EFI_SUCCESS;
}

/// A token with the event that tells when the driver has finished with it.
template <typename Token>
class Completion {
 public:
  Completion() = default;
  Completion(const Completion&) = delete;

  /// Makes the event that the token will carry.
  [[nodiscard]] EFI_STATUS Prepare() {
    if (!event_) event_ = Event::OnSignal([this] { done_ = true; });
    return event_ ? EFI_SUCCESS : EFI_OUT_OF_RESOURCES;
  }

  /// The token, made ready for one more operation. Without memory for the event the driver refuses it.
  Token* Arm() {
    // The token then carries no event, and the driver refuses it.
    (void)Prepare();
    done_ = false;
    token_.Event = event_.Get();
    token_.Status = EFI_NOT_READY;
    return &token_;
  }

  bool Done() const { return done_; }
  Token* Get() { return &token_; }
  Token* operator->() { return &token_; }

  /// The operation's status, or EFI_TIMEOUT with the token still queued.
  template <typename Turn>
  [[nodiscard]] EFI_STATUS Wait(uint64_t ticks, Turn turn) {
    RETURN_IF_ERROR(WaitUntil(
        ticks, [this] { return Done(); }, turn));
    return token_.Status;
  }

 private:
  Token token_{};
  Event event_;
  volatile bool done_ = false;
};

}  // namespace update
