// Bounded access to the opcodes of a forms package.
#pragma once

#include "platform/memory.h"
#include "platform/uefi/ifr.h"

namespace engine {

class OpcodeRange;

/// One opcode, seen inside the bytes that hold it. An opcode shorter than its header, or longer than what is left,
/// is no opcode at all, so every walk ends at the first fault. All operations are safe on an empty `Opcode`.
class Opcode {
 public:
  Opcode() = default;
  /// The opcode with which `bytes` begin.
  explicit Opcode(Bytes bytes) {
    const auto header = ReadAt<EFI_IFR_OP_HEADER>(bytes);
    if (header && header->Length >= sizeof *header && header->Length <= bytes.size()) rest_ = bytes;
  }

  explicit operator bool() const { return !rest_.empty(); }
  bool operator==(const Opcode& other) const { return Address() == other.Address(); }

  EFI_IFR_OPCODE Code() const { return Header().OpCode; }
  size_t Length() const { return Header().Length; }
  bool OpensScope() const { return Header().Scope != 0; }
  template <typename... Codes>
  bool Is(Codes... codes) const {
    return *this && ((Code() == codes) || ...);
  }

  /// Whether it carries a question header.
  bool IsQuestion() const;
  /// Suppress-if, gray-out-if or disable-if.
  bool IsCondition() const { return Is(EFI_IFR_SUPPRESS_IF_OP, EFI_IFR_GRAY_OUT_IF_OP, EFI_IFR_DISABLE_IF_OP); }
  /// Inconsistent-if, no-submit-if or warning-if.
  bool IsFormCheck() const { return Is(EFI_IFR_INCONSISTENT_IF_OP, EFI_IFR_NO_SUBMIT_IF_OP, EFI_IFR_WARNING_IF_OP); }

  template <PlainData Layout>
  bool Holds() const {
    return Length() >= sizeof(Layout);
  }
  /// A copy of the fields; those that the opcode is too short for are zero.
  template <PlainData Layout>
  Layout As() const {
    Layout fields{};
    CopyBytes(MutableBytesOf(fields), View());
    return fields;
  }
  /// What follows the fields of `Layout` inside the opcode.
  template <PlainData Layout = EFI_IFR_OP_HEADER>
  Bytes After() const {
    return View().subspan(std::min(Length(), sizeof(Layout)));
  }

  Bytes View() const { return rest_.first(Length()); }
  /// From this opcode to the end of the package.
  Bytes Rest() const { return rest_; }
  const uint8_t* Address() const { return rest_.data(); }

  /// The opcode that follows, inside this one's scope or not.
  Opcode Next() const { return Opcode(rest_.subspan(Length())); }
  /// This opcode with its scope and the END that closes it.
  Bytes WithScope() const;
  /// The opcode after this one's scope.
  Opcode NextSibling() const { return Opcode(rest_.subspan(WithScope().size())); }

  /// Every opcode inside the scope, at any depth.
  OpcodeRange Scope() const;
  /// The first opcode of a kind inside the scope.
  Opcode Find(EFI_IFR_OPCODE code) const;

 private:
  EFI_IFR_OP_HEADER Header() const { return ReadAt<EFI_IFR_OP_HEADER>(rest_).value_or(EFI_IFR_OP_HEADER{}); }

  Bytes rest_;
};

/// The opcodes inside a scope, for a range-based loop. The END that closes it is not among them.
class OpcodeRange {
 public:
  struct End {};

  explicit OpcodeRange(Opcode first) : current_(first) {}

  OpcodeRange begin() const { return *this; }
  End end() const { return {}; }
  Opcode operator*() const { return current_; }
  bool operator==(End) const { return !current_ || (depth_ == 0 && current_.Is(EFI_IFR_END_OP)); }
  OpcodeRange& operator++();

 private:
  Opcode current_;
  size_t depth_ = 0;
};

/// A forms package, or a private run of opcodes, that lives for as long as a control refers to it.
class OpcodeBlock {
 public:
  OpcodeBlock() = default;
  explicit OpcodeBlock(Buffer bytes) : shared_(bytes.empty() ? nullptr : new Shared{std::move(bytes)}) {}
  OpcodeBlock(const OpcodeBlock& other) : shared_(other.shared_) {
    if (shared_) ++shared_->users;
  }
  OpcodeBlock& operator=(OpcodeBlock other) {
    std::swap(shared_, other.shared_);
    return *this;
  }
  ~OpcodeBlock() {
    if (shared_ && --shared_->users == 0) delete shared_;
  }

  explicit operator bool() const { return shared_ != nullptr; }
  Bytes View() const { return shared_ ? Bytes(shared_->bytes) : Bytes(); }
  /// The opcode at `offset`; none when that lies outside.
  Opcode At(size_t offset) const { return offset < View().size() ? Opcode(View().subspan(offset)) : Opcode(); }

 private:
  struct Shared {
    Buffer bytes;
    size_t users = 1;
  };

  Shared* shared_ = nullptr;
};

}  // namespace engine
