// A driver that publishes forms.
#pragma once

#include "engine/forms/model.h"
#include "platform/device_path.h"
#include "platform/ifr_builder.h"

namespace host {

/// Parses all forms and builds the caches, as entering setup does.
void OpenForms();

/// Has one buffer storage, "Config", and keeps a record of its callbacks.
class FormDriver : public EFI_HII_CONFIG_ACCESS_PROTOCOL {
 public:
  static constexpr EFI_VARSTORE_ID kStore = 1;

  struct Call {
    EFI_BROWSER_ACTION action;
    EFI_QUESTION_ID question;
    uint8_t type;
    uint64_t value;
  };
  using Handler = std::function<EFI_STATUS(const Call&, EFI_IFR_TYPE_VALUE&, EFI_BROWSER_ACTION_REQUEST&)>;
  using Forms = std::function<void(ifr::Builder&)>;

  /// Drivers with different numbers have different GUIDs and device paths.
  explicit FormDriver(uint8_t number = 1);
  /// One whose formset is for the device at that path.
  FormDriver(uint8_t number, const DevicePath& device);

  /// A question in "Config".
  static ifr::Question At(EFI_QUESTION_ID id, uint16_t offset, uint8_t width = 1, uint8_t flags = 0) {
    return {id, {kStore, offset, width}, 0, 0, flags};
  }

  /// The formset with the storage and these forms. Publishing again replaces the forms under the same handle.
  std::vector<uint8_t> Package(const Forms& forms) const;
  void Publish(const Forms& forms) { PublishPackage(Package(forms)); }
  /// The same for one form, 1.
  void PublishForm(const Forms& statements);
  void PublishPackage(Bytes package);
  void Remove();

  EFI_STRING_ID AddString(const std::u16string& text);

  /// In the engine's model; the question must exist.
  engine::PAGE_RECORD* Page(EFI_FORM_ID form = 1) const;
  engine::CONTROL_RECORD& Control(EFI_QUESTION_ID id) const;
  VariableIndex StorageIndex() const;

  const EFI_GUID guid;
  EFI_HII_HANDLE handle = nullptr;
  std::vector<uint8_t> stored = std::vector<uint8_t>(64);
  /// The value text with which any request for a named value is answered.
  std::u16string namedValue = u"0";
  /// When not empty, the blocks with which any request for a range of "Config" is answered, in place of `stored`.
  std::u16string blocks;
  std::vector<std::u16string> routed;
  EFI_STATUS routeStatus = EFI_SUCCESS;
  std::vector<Call> calls;
  /// Without one, every action is `EFI_UNSUPPORTED`.
  Handler onCallback;

 private:
  EFI_STATUS OnExtract(const char16_t* request, const char16_t** progress, char16_t** results);
  EFI_STATUS OnRoute(const char16_t* configuration, const char16_t** progress);
  EFI_STATUS OnCallback(EFI_BROWSER_ACTION action, EFI_QUESTION_ID question, uint8_t type, EFI_IFR_TYPE_VALUE* value,
                        EFI_BROWSER_ACTION_REQUEST* request);
  void AddPackageList(Bytes forms);

  EFI_HANDLE device_;
};

}  // namespace host
