/*
 * Plays a driver with setup forms: it publishes packages in the HII database and answers the
 * configuration calls that come back for them. Forms are published first, then `OpenForms` makes
 * the engine parse them, and only then can pages, controls and the storage be looked up in the
 * engine's model. Reads and writes of the storage go through the routing protocol to one byte
 * buffer, while routed texts and callbacks are also recorded for the test.
 */
#include "tests/support/engine/form_driver.h"

#include "engine/core/settings/defaults.h"
#include "engine/forms/parser.h"
#include "platform/algorithm.h"
#include "platform/debug.h"
#include "platform/hii.h"
#include "platform/protocol.h"
#include "platform/text.h"
#include "tests/host/host.h"

namespace host {
namespace {

EFI_HII_DATABASE_PROTOCOL* Database() { return Locate<EFI_HII_DATABASE_PROTOCOL>(); }
EFI_HII_CONFIG_ROUTING_PROTOCOL* Routing() { return Locate<EFI_HII_CONFIG_ROUTING_PROTOCOL>(); }

/// "en-US", with the one string that names the language.
std::vector<uint8_t> StringPackage() {
  // The sum of what stands before the first string block: 4 for the package header, 4 + 4 for the
  // offsets, 32 zeros, 2 for the name's ID and 6 for "en-US" with its terminator.
  constexpr uint32_t kHeaderSize = 52;
  constexpr uint8_t kTextBlock = 0x14, kEndBlock = 0;
  ByteWriter out;
  out.U32(0)
      .U32(kHeaderSize)
      .U32(kHeaderSize)
      .Zeros(32)
      .U16(1)
      .Text("en-US")
      .U8(kTextBlock)
      .Text(u"English")
      .U8(kEndBlock);
  // Fills in the placeholder from the start, as the package length is known only at the end.
  out.Patch(0, EFI_HII_PACKAGE_HEADER{static_cast<uint32_t>(out.Size()), EFI_HII_PACKAGE_STRINGS});
  return out.Take();
}

// A view, not a copy: the bytes must outlive the call that takes the pointer. The temporaries
// passed below last until the end of their full expression.
const EFI_HII_PACKAGE_LIST_HEADER* AsList(const std::vector<uint8_t>& bytes) {
  return reinterpret_cast<const EFI_HII_PACKAGE_LIST_HEADER*>(bytes.data());
}

}  // namespace

void OpenForms() {
  // The order matters, as defaults are loaded for the questions that parsing found, and the cache
  // below is built from what was loaded.
  ASSERT(engine::ParseHiiFormSets() == EFI_SUCCESS && engine::LoadDefaults() == EFI_SUCCESS);
  ASSERT(engine::BuildVarCache(&engine::Caches().standardDefaults) == EFI_SUCCESS);
}

FormDriver::FormDriver(uint8_t number) : FormDriver(number, PciPath(number, 7)) {}

FormDriver::FormDriver(uint8_t number, const DevicePath& device)
    : EFI_HII_CONFIG_ACCESS_PROTOCOL{Thunk<&FormDriver::OnExtract>, Thunk<&FormDriver::OnRoute>,
                                     Thunk<&FormDriver::OnCallback>},
      guid{0x7E57, number},
      device_(AddDevice(device)) {
  // The host's database takes every protocol that it is given once.
  (void)InstallProtocol(kGuid, static_cast<EFI_HII_CONFIG_ACCESS_PROTOCOL*>(this), &device_);
}

std::vector<uint8_t> FormDriver::Package(const Forms& forms) const {
  ifr::Builder builder;
  builder.FormSet(guid, 1, 0, [&] {
    // Takes the size of `stored` as it is now, so resize the buffer before making the package.
    builder.VarStore(kStore, {u"Config", guid}, stored.size());
    forms(builder);
  });
  return builder.Package();
}

void FormDriver::PublishForm(const Forms& statements) {
  Publish([&](ifr::Builder& f) { f.Form(1, 1, [&] { statements(f); }); });
}

void FormDriver::AddPackageList(Bytes forms) {
  Database()->NewPackageList(Database(), AsList(MakePackageList(guid, {StringPackage(), forms})), device_, &handle);
}

void FormDriver::PublishPackage(Bytes package) {
  // The first package needs a new list, with strings. Later ones only update it, which replaces
  // packages of the same type, so strings added in between survive.
  if (!handle) return AddPackageList(package);
  Database()->UpdatePackageList(Database(), handle, AsList(MakePackageList(guid, {package})));
}

// Clears the handle too, so that publishing again starts a new list.
void FormDriver::Remove() { Database()->RemovePackageList(Database(), std::exchange(handle, nullptr)); }

EFI_STRING_ID FormDriver::AddString(const std::u16string& text) {
  // Makes a list without forms, so a string can exist before the forms that mention its ID.
  if (!handle) AddPackageList({});
  return engine::NewStringAllLanguages(handle, text);
}

engine::PAGE_RECORD* FormDriver::Page(EFI_FORM_ID form) const { return engine::FindPageByFormSetAndFormId(guid, form); }

engine::CONTROL_RECORD& FormDriver::Control(EFI_QUESTION_ID id) const {
  auto* found = FindIf(engine::Model().controls, [&](const engine::CONTROL_RECORD& c) {
    // Statements without a question are passed over, and the handle tells apart drivers that use
    // the same question ID.
    return c.handle == handle && c.questionId == id && c.question;
  });
  ASSERT(found);
  return *found;
}

VariableIndex FormDriver::StorageIndex() const {
  return engine::FindVariableByName(u"Config", guid).value_or(Var::None);
}

EFI_STATUS FormDriver::OnExtract(const char16_t* request, const char16_t** progress, char16_t** results) {
  const size_t range = ViewOf(request).find(u"&OFFSET=");
  // Keeps the request up to and including the "&" before "OFFSET=", so `blocks` must itself begin
  // with "OFFSET=".
  if (range != std::u16string_view::npos && !blocks.empty()) {
    *results = PoolCopyOf(std::u16string(ViewOf(request).substr(0, range + 1)) + blocks);
    return EFI_SUCCESS;
  }
  if (range != std::u16string_view::npos)
    return Routing()->BlockToConfig(Routing(), request, stored.data(), stored.size(), results, progress);
  *results = PoolCopyOf(std::u16string(request) + u"=" + namedValue);
  return EFI_SUCCESS;
}

EFI_STATUS FormDriver::OnRoute(const char16_t* configuration, const char16_t** progress) {
  // A refused configuration is neither recorded nor stored.
  RETURN_IF_ERROR(routeStatus);
  // Named values are only recorded; ranges also change `stored`.
  if (routed.emplace_back(configuration).find(u"&OFFSET=") == std::u16string::npos) return EFI_SUCCESS;
  // A copy, because the call writes back through this pointer.
  size_t size = stored.size();
  return Routing()->ConfigToBlock(Routing(), configuration, stored.data(), &size, progress);
}

EFI_STATUS FormDriver::OnCallback(EFI_BROWSER_ACTION action, EFI_QUESTION_ID question, uint8_t type,
                                  EFI_IFR_TYPE_VALUE* value, EFI_BROWSER_ACTION_REQUEST* request) {
  // Copied before the handler runs, so the record keeps the incoming value even if the handler
  // changes it.
  const Call call{action, question, type, value->u64};
  calls.push_back(call);
  return onCallback ? onCallback(call, *value, *request) : EFI_UNSUPPORTED;
}

}  // namespace host
