// From the varstores of a forms package to the variables of the model.
#pragma once

#include "engine/forms/model.h"

namespace engine {

/// Gives a formset a variable named "Setup" under its own GUID, unless it has one.
void AddFormSetVariable(const EFI_GUID& formSet);

/// The varstores of one package, while it is parsed.
class VarStores {
 public:
  explicit VarStores(EFI_HII_HANDLE handle) : handle_(handle) {}

  /// Finds or adds the variable for a varstore opcode. Any other opcode is passed over.
  void BindVarStore(Opcode opcode);

  /// The variable that holds a question's value of `width` bytes; each name of a name/value storage gets its own.
  VariableIndex ResolveQuestionVariable(Opcode question, size_t width);

 private:
  struct VARSTORE_BINDING {
    uint32_t varStoreId;
    VariableIndex variable;
  };

  EFI_HII_HANDLE handle_;
  std::vector<VARSTORE_BINDING> bindings_;
};

}  // namespace engine
