#include "engine/forms/opcode.h"

namespace engine {

bool Opcode::IsQuestion() const {
  return Is(EFI_IFR_ONE_OF_OP, EFI_IFR_CHECKBOX_OP, EFI_IFR_NUMERIC_OP, EFI_IFR_PASSWORD_OP, EFI_IFR_ACTION_OP,
            EFI_IFR_REF_OP, EFI_IFR_DATE_OP, EFI_IFR_TIME_OP, EFI_IFR_STRING_OP, EFI_IFR_ORDERED_LIST_OP);
}

Bytes Opcode::WithScope() const {
  if (!OpensScope()) return View();
  size_t size = Length();
  for (const Opcode inner : Scope()) size += inner.Length();
  return rest_.first(size + Opcode(rest_.subspan(size)).Length());
}

OpcodeRange Opcode::Scope() const { return OpcodeRange(OpensScope() ? Next() : Opcode()); }

Opcode Opcode::Find(EFI_IFR_OPCODE code) const {
  for (const Opcode inner : Scope()) {
    if (inner.Is(code)) return inner;
  }
  return {};
}

OpcodeRange& OpcodeRange::operator++() {
  if (current_.Is(EFI_IFR_END_OP)) {
    --depth_;
  } else if (current_.OpensScope()) {
    ++depth_;
  }
  current_ = current_.Next();
  return *this;
}

}  // namespace engine
