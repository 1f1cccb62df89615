#include "platform/variable.h"

EFI_STATUS Variable::Read(Buffer& value, uint32_t* storedAttributes) const {
  return FetchSized(
      value, [&](size_t* size, void* data) { return gRT->GetVariable(name, &guid, storedAttributes, size, data); });
}

Buffer Variable::Read() const {
  Buffer value;
  // A value that cannot be read is empty, which is how this reads it.
  (void)Read(value);
  return value;
}

Buffer Variable::ReadOwn() const {
  Buffer value;
  uint32_t stored = 0;
  if (EFI_ERROR(Read(value, &stored)) || !IsOwnCopy(attributes, stored)) return {};
  return value;
}

bool Variable::Exists() const {
  size_t size = 0;
  return gRT->GetVariable(name, &guid, nullptr, &size, nullptr) == EFI_BUFFER_TOO_SMALL;
}

EFI_STATUS Variable::Write(Bytes value) const {
  // Signed and appended writes are the store's to judge, and their attributes never read back as they were given.
  constexpr uint32_t kPlainAttributes =
      EFI_VARIABLE_NON_VOLATILE | EFI_VARIABLE_BOOTSERVICE_ACCESS | EFI_VARIABLE_RUNTIME_ACCESS;
  const EFI_STATUS status = gRT->SetVariable(name, &guid, attributes, value.size(), value.data());
  if (!EFI_ERROR(status) || value.empty() || (attributes & ~kPlainAttributes)) return status;
  Buffer stored;
  uint32_t storedAttributes = 0;
  if (EFI_ERROR(Read(stored, &storedAttributes)) || storedAttributes == attributes ||
      (storedAttributes & ~kPlainAttributes) || EFI_ERROR(Delete()))
    return status;
  return gRT->SetVariable(name, &guid, attributes, value.size(), value.data());
}

EFI_STATUS Variable::Update(Bytes value) const {
  Buffer stored;
  const EFI_STATUS status = Read(stored);
  const bool known = !EFI_ERROR(status) || status == EFI_NOT_FOUND;
  return known && SameBytes(stored, value) ? EFI_SUCCESS : Write(value);
}

EFI_STATUS Variable::Delete() const { return gRT->SetVariable(name, &guid, 0, 0, nullptr); }

std::vector<VariableName> ListVariables() {
  std::vector<VariableName> names;
  std::vector<char16_t> name(64);
  EFI_GUID guid{};
  for (;;) {
    size_t size = name.size() * sizeof(char16_t);
    const EFI_STATUS status = gRT->GetNextVariableName(&size, name.data(), &guid);
    if (status == EFI_BUFFER_TOO_SMALL) {
      name.resize(size / sizeof(char16_t) + 1);
    } else if (EFI_ERROR(status)) {
      return names;
    } else {
      names.push_back({name.data(), guid});
    }
  }
}
