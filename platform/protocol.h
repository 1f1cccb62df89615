// Typed access to the protocol database. A protocol struct names its own GUID as `kGuid`.
#pragma once

#include "platform/memory.h"

/// The first instance of a protocol, or null.
template <typename Protocol>
Protocol* Locate(const EFI_GUID& guid = Protocol::kGuid) {
  void* interface = nullptr;
  return EFI_ERROR(gBS->LocateProtocol(&guid, nullptr, &interface)) ? nullptr : static_cast<Protocol*>(interface);
}

/// The instance on one handle, or null.
template <typename Protocol>
Protocol* ProtocolOn(EFI_HANDLE handle, const EFI_GUID& guid = Protocol::kGuid) {
  void* interface = nullptr;
  return EFI_ERROR(gBS->HandleProtocol(handle, &guid, &interface)) ? nullptr : static_cast<Protocol*>(interface);
}

/// Whether the protocol is there at all; markers have a null interface.
bool IsInstalled(const EFI_GUID& guid);
bool IsInstalledOn(EFI_HANDLE handle, const EFI_GUID& guid);

using HandleList = PoolArray<EFI_HANDLE>;
HandleList HandlesWith(const EFI_GUID& guid);
HandleList EveryHandle();

/// Who has a protocol of the handle open, and how.
PoolArray<EFI_OPEN_PROTOCOL_INFORMATION_ENTRY> OpenersOf(EFI_HANDLE handle, const EFI_GUID& guid);

/// Connects every driver to every controller, recursively.
void ConnectAllControllers();

/// Installs a protocol for good. A null `*handle`, or no `handle`, makes a new one.
[[nodiscard]] EFI_STATUS InstallProtocol(const EFI_GUID& guid, const void* interface, EFI_HANDLE* handle = nullptr);

template <typename Protocol>
[[nodiscard]] EFI_STATUS InstallProtocol(Protocol& protocol, EFI_HANDLE* handle = nullptr) {
  return InstallProtocol(Protocol::kGuid, &protocol, handle);
}

/// Keeps a protocol installed for as long as it lives.
class InstalledProtocol {
 public:
  InstalledProtocol() = default;
  InstalledProtocol(const InstalledProtocol&) = delete;
  ~InstalledProtocol() { Uninstall(); }

  /// A null `handle` makes a new one.
  [[nodiscard]] EFI_STATUS Install(const EFI_GUID& guid, const void* interface, EFI_HANDLE handle = nullptr);
  template <typename Protocol>
  [[nodiscard]] EFI_STATUS Install(Protocol& protocol, EFI_HANDLE handle = nullptr) {
    return Install(Protocol::kGuid, &protocol, handle);
  }
  void Uninstall();

  /// Null while nothing is installed.
  EFI_HANDLE Handle() const { return handle_; }

 private:
  EFI_HANDLE handle_ = nullptr;
  EFI_GUID guid_{};
  const void* interface_ = nullptr;
};

/// The table of that GUID in the system table, or null.
void* FindConfigurationTable(const EFI_GUID& guid);

/// Makes a protocol member out of a member function of the class that derives from the protocol struct:
/// `Reset = Thunk<&Keyboard::OnReset>;`
template <auto Method>
struct MemberThunk;

template <typename Class, typename Result, typename... Args, Result (Class::*Method)(Args...)>
struct MemberThunk<Method> {
  template <typename Protocol>
  static Result EFIAPI Call(Protocol* self, Args... args) {
    return (static_cast<Class*>(self)->*Method)(args...);
  }

  template <typename Protocol>
  using Member = Result(EFIAPI*)(Protocol*, Args...);

  template <typename Protocol>
  constexpr operator Member<Protocol>() const {
    return Call<Protocol>;
  }  // NOLINT(google-explicit-constructor)
};

template <auto Method>
inline constexpr MemberThunk<Method> Thunk{};

/// A plain function as a protocol member: `.Stall = Exported<Stall>`.
template <auto Function>
struct FunctionThunk;

template <typename Result, typename... Args, Result (*Function)(Args...)>
struct FunctionThunk<Function> {
  static Result EFIAPI Call(Args... args) { return Function(args...); }
};

template <auto Function>
inline constexpr auto Exported = FunctionThunk<Function>::Call;
