// The stretch of time in which a driver runs on the engine's behalf, and may use `BrowserCallback`.
#pragma once

#include "engine/forms/model.h"

namespace engine {

/// Marks a scope as a driver call. With a handle it also names the form and the variable that the driver means when
/// it names none; without one, those of the enclosing call stand.
class [[nodiscard]] DriverCall {
 public:
  explicit DriverCall(EFI_HII_HANDLE handle = nullptr, VariableIndex variable = Var::None)
      : outer_(innermost_),
        handle_(handle || !outer_ ? handle : outer_->handle_),
        variable_(handle || !outer_ ? variable : outer_->variable_) {
    innermost_ = this;
  }
  DriverCall(const DriverCall&) = delete;
  ~DriverCall() { innermost_ = outer_; }

  /// Null while no driver is being called.
  static const DriverCall* Current() { return innermost_; }

  EFI_HII_HANDLE Handle() const { return handle_; }
  VariableIndex Variable() const { return variable_; }

 private:
  static inline const DriverCall* innermost_ = nullptr;

  const DriverCall* outer_;
  EFI_HII_HANDLE handle_;
  VariableIndex variable_;
};

}  // namespace engine
