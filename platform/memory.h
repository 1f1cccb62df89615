// Pool memory and its owners. `new` is for sizes that the program chooses and stops the machine when memory is out;
// a size that comes from outside goes through the functions here, which can fail.
#pragma once

#include <memory>
#include <utility>

#include "platform/bytes.h"
#include "platform/uefi/services.h"

/// A zero-filled pool block, or null.
void* AllocateZeroPool(size_t size, EFI_MEMORY_TYPE type = EfiBootServicesData);

/// A pool block that holds a copy of `bytes`, or null.
void* AllocateCopyPool(Bytes bytes);

/// Frees a pool block, if there is one, and clears the pointer that held it.
template <typename T>
[[nodiscard]] EFI_STATUS FreeAndNull(T*& block) {
  return block ? gBS->FreePool(const_cast<std::remove_const_t<T>*>(std::exchange(block, nullptr))) : EFI_SUCCESS;
}

/// Overwrites a secret in a way that the compiler cannot drop.
void Wipe(MutableBytes secret);

struct PoolDeleter {
  // Freeing a block of the pool does not fail for one that it handed out.
  void operator()(const void* block) const { (void)FreeAndNull(block); }
};

/// Owns a pool block, usually one that a protocol handed out.
template <typename T>
using PoolPtr = std::unique_ptr<T, PoolDeleter>;

/// Lets a protocol fill a `PoolPtr`: `gop->QueryMode(gop, mode, &size, Out(info))`. The owner holds the block once
/// the full expression has ended.
template <typename T>
class Out {
 public:
  explicit Out(PoolPtr<T>& owner) : owner_(owner) {}
  Out(const Out&) = delete;
  ~Out() { owner_.reset(block_); }

  operator std::remove_extent_t<T>**() { return &block_; }  // NOLINT(google-explicit-constructor)

 private:
  PoolPtr<T>& owner_;
  std::remove_extent_t<T>* block_ = nullptr;
};

/// A sized run of plain elements in the pool. Converts to a span.
template <PlainData T>
class PoolArray {
 public:
  PoolArray() = default;
  PoolArray(PoolArray&& other) noexcept { *this = std::move(other); }
  PoolArray& operator=(PoolArray&& other) noexcept {
    block_ = std::move(other.block_);
    size_ = std::exchange(other.size_, 0);
    return *this;
  }

  /// Takes over a block that a protocol allocated.
  static PoolArray Adopt(void* block, size_t count) {
    PoolArray array;
    array.block_.reset(static_cast<T*>(block));
    array.size_ = block ? count : 0;
    return array;
  }

  /// `count` zeroed elements, or nothing when memory is out.
  static std::optional<PoolArray> Allocate(size_t count) {
    if (count == 0) return PoolArray();
    void* block = count <= SIZE_MAX / sizeof(T) ? AllocateZeroPool(count * sizeof(T)) : nullptr;
    return block ? std::optional(Adopt(block, count)) : std::nullopt;
  }

  static std::optional<PoolArray> CopyOf(std::span<const T> elements) {
    auto array = Allocate(elements.size());
    if (array) std::copy(elements.begin(), elements.end(), array->begin());
    return array;
  }

  /// Keeps the elements and zeroes new ones. False, with nothing changed, when memory is out.
  [[nodiscard]] bool Resize(size_t count) {
    if (count > size_) {
      auto larger = Allocate(count);
      if (!larger) return false;
      std::copy(begin(), end(), larger->begin());
      *this = std::move(*larger);
    }
    size_ = count;
    return true;
  }

  void Truncate(size_t count) { size_ = std::min(size_, count); }

  /// Hands the block to a caller that will free it.
  T* Release() {
    size_ = 0;
    return block_.release();
  }

  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  /// Whether the array has a block: one that was truncated to nothing keeps it, one that was never filled has none.
  bool HasBlock() const { return block_ != nullptr; }
  T* data() { return block_.get(); }
  const T* data() const { return block_.get(); }
  T* begin() { return data(); }
  const T* begin() const { return data(); }
  T* end() { return data() + size_; }
  const T* end() const { return data() + size_; }
  T& operator[](size_t index) { return data()[index]; }
  const T& operator[](size_t index) const { return data()[index]; }

 private:
  PoolPtr<T> block_;
  size_t size_ = 0;
};

using Buffer = PoolArray<uint8_t>;

/// Empty when memory is out.
inline Buffer CopyOf(Bytes bytes) { return Buffer::CopyOf(bytes).value_or(Buffer()); }

/// Runs `fetch(size_t* size, void* data)` until the buffer is as large as it asks for.
template <typename Fetch>
[[nodiscard]] EFI_STATUS FetchSized(Buffer& out, Fetch fetch) {
  constexpr int kMostTries = 4;  // The data may grow between two calls, but not for ever.
  Buffer buffer;
  EFI_STATUS status = EFI_BUFFER_TOO_SMALL;
  for (int i = 0; i < kMostTries && status == EFI_BUFFER_TOO_SMALL; ++i) {
    size_t size = buffer.size();
    status = fetch(&size, buffer.data());
    if (status != EFI_BUFFER_TOO_SMALL) {
      buffer.Truncate(size);
    } else if (!buffer.Resize(size)) {
      return EFI_OUT_OF_RESOURCES;
    }
  }
  if (!EFI_ERROR(status)) out = std::move(buffer);
  return status;
}

/// Gives a variable another value for a scope.
template <typename T>
class [[nodiscard]] ScopedValue {
 public:
  ScopedValue(T& variable, std::type_identity_t<T> value)
      : variable_(variable), before_(std::exchange(variable, std::move(value))) {}
  ScopedValue(const ScopedValue&) = delete;
  ~ScopedValue() { variable_ = std::move(before_); }

 private:
  T& variable_;
  T before_;
};

/// Runs a function when the scope is left.
template <typename Function>
class [[nodiscard]] OnExit {
 public:
  explicit OnExit(Function function) : function_(std::move(function)) {}
  OnExit(const OnExit&) = delete;
  ~OnExit() { function_(); }

 private:
  Function function_;
};
