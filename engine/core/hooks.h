// The fixed points at which a board maker's code changes what the engine does.
#pragma once

#include <initializer_list>
#include <span>

#include "engine/core/input.h"
#include "engine/core/var_cache.h"
#include "platform/algorithm.h"

namespace engine {

struct GUI_MSGBOX_REQUEST;

enum class Hook : uint32_t {
  QuietBootScreen = 0xFFFF0001,
  PostPassword,
  SetupEntry,
  BeforeBoot,
  CacheReady,
  BootFlowStart,
  MapKey,
  PollKeys,
  BeforeLegacyBoot,
  AfterLegacyBoot,
  BeforeImageStart,
  AfterImageReturn,
  Saved,
  DefaultsApplied,
  KeyWaitTurn,
  Spare1 = 0xFFFF0010,
  Spare2,
  Spare3,
  Spare4,
  EncodePassword,
  ColorScheme,
  KeyRefused,
  SnapshotRestored,
  DefaultsLoaded,
  Discarded,
  ValueChanged,
  TextBootMenu,
  BootMenuChoice,
  ApplyDefaults,
  BeforeReset,
  MapPointer,
  BeforeBootEntry = 0xFFFF0020,
  ScreenStarted,
  BeforePagesBuilt,
  PostScreenShown,
  Spare5,
  LogoDismissed,
  AfterPagesAdjusted,
  Spare6 = 0xFFFF0027,
};

/// Text attributes of the engine's boxes and controls.
using ColorScheme = std::array<uint8_t, 15>;

template <typename Signature>
struct HookRow {
  Hook id;
  std::initializer_list<Signature*> handlers;
};

/// Rows by the signature of their handlers. A hook without a row runs its caller's default; one whose row is empty
/// runs nothing.
struct HOOK_TABLE {
  template <typename Signature>
  using Rows = std::initializer_list<HookRow<Signature>>;

  Rows<void()> plain;
  Rows<uint8_t()> flags;
  Rows<uint64_t(uint64_t)> withResult;
  Rows<Action::Code(KEY_RECORD)> key;
  Rows<Action::Code(const Action::Pointer*)> pointer;
  Rows<void(ColorScheme&)> colors;
  Rows<void(std::span<char16_t>)> password;
  Rows<void(const VarCache&, const GUI_MSGBOX_REQUEST*)> defaults;
};

/// The board maker's table.
extern const HOOK_TABLE kHookTable;

/// Hands `call` each handler of a hook in turn, or `fallback` when the hook has no row.
template <typename Signature, typename Call>
void ForEachHandler(HOOK_TABLE::Rows<Signature> rows, Hook id, std::type_identity_t<Signature>* fallback, Call call) {
  if (const auto* row = FindBy(rows, &HookRow<Signature>::id, id)) {
    std::for_each(row->handlers.begin(), row->handlers.end(), call);
  } else if (fallback) {
    call(fallback);
  }
}

/// Each handler gets its own copy of arguments that it takes by value.
template <typename Signature, typename... Args>
void InvokeHookWithArgs(HOOK_TABLE::Rows<Signature> rows, Hook id, std::type_identity_t<Signature>* fallback,
                        Args&&... args) {
  ForEachHandler(rows, id, fallback, [&](Signature* handler) { handler(args...); });
}

/// The last handler's result; zero when none ran.
template <typename Result, typename Argument>
Result InvokeHookWithResult(HOOK_TABLE::Rows<Result(Argument)> rows, Hook id, Result (*fallback)(Argument),
                            std::type_identity_t<Argument> argument) {
  Result result{};
  ForEachHandler(rows, id, fallback, [&](auto* handler) { result = handler(argument); });
  return result;
}

inline void InvokeHook(Hook id, void (*fallback)() = nullptr) { InvokeHookWithArgs(kHookTable.plain, id, fallback); }

/// Runs the POST password hook and joins its handlers' results.
uint8_t InvokeHookOrBytes();
void HookPollKeys();
Action::Code HookMapKeyToAction(const KEY_RECORD& key);
Action::Code HookMapMouseToAction(const Action::Pointer* event);
ColorScheme HookGetColorScheme();
void HookApplyDefaults(const VarCache& defaults, const GUI_MSGBOX_REQUEST* confirmation);

}  // namespace engine
