// The board maker's handlers that connect the engine to the platform's other drivers.
#include <gmock/gmock.h>

#include <map>

#include "board/device_models.h"
#include "board/legacy/legacy_bios.h"
#include "engine/core/boot/boot_options.h"
#include "engine/core/hooks.h"
#include "engine/core/maker/processor_setup.h"
#include "engine/core/maker/security_state.h"
#include "engine/core/maker/setup_service.h"
#include "engine/core/maker/table_copy.h"
#include "engine/core/strings.h"
#include "engine/core/var_cache.h"
#include "engine/forms/parser.h"
#include "platform/contracts/board_variables.h"
#include "platform/contracts/boot_observers.h"
#include "platform/contracts/chipset_access.h"
#include "platform/contracts/legacy_region.h"
#include "platform/contracts/milestones.h"
#include "platform/contracts/platform_requests.h"
#include "platform/contracts/setup_services.h"
#include "platform/contracts/tpm_info.h"
#include "platform/hii.h"
#include "platform/ifr_builder.h"
#include "platform/protocol.h"
#include "tests/host/volume.h"
#include "tests/support/engine/signature_lists.h"
#include "tests/support/engine/started_engine.h"
#include "tests/support/engine/text_user.h"

namespace engine {
namespace {

using namespace host;
using testing::ElementsAre;
using Blob = std::vector<uint8_t>;

// Joins two values into a new one and leaves both operands as they were, so the cases below can
// use the same list in several values.
Blob operator+(const Blob& a, const Blob& b) { return ByteWriter().Append(a).Append(b).Take(); }

// The form sets are parsed first because the cache is built for the variables that they declare. A
// failed ASSERT_EQ ends this helper and not the test that called it, so that test would run on
// with whatever was built.
void StartWithForms() {
  StartEngine();
  ASSERT_EQ(ParseHiiFormSets(), EFI_SUCCESS);
  ASSERT_EQ(BuildVarCache(), EFI_SUCCESS);
}

// Changes one byte by reading the whole stored variable, patching it and writing it back, so the
// other bytes keep their values. If WriteAt refuses the offset, the helper ends before anything is
// written.
void StoreSetupByte(size_t offset, uint8_t value) {
  Buffer setup = kSetupVariable.Read();
  ASSERT_TRUE(WriteAt(setup, offset, value));
  EXPECT_EQ(kSetupVariable.Write(setup), EFI_SUCCESS);
}

TEST(SecureBootKeys, AreClassifiedAgainstTheirDefaults) {
  StartEngine();
  const Blob factory = SignatureListOf(EFI_CERT_X509_GUID, "the maker's certificate");
  const Blob own = SignatureListOf(EFI_CERT_SHA256_GUID, "a digest that the owner enrolled");
  const Blob known = SignatureListOf(EFI_CERT_X509_GUID, "NORV test certificate 2");
  // The list is taken by value, so the patch changes a copy, and own and known stay intact for the
  // other cases. The new value is 32 bits wide, like the size fields that it replaces.
  const auto patched = [](Blob list, size_t field, uint32_t value) { return WriteAt(list, field, value), list; };
  const struct {
    const char* what;
    Blob value;
    // Empty where no verdict is expected: for a list size or signature size of zero and for an
    // unknown type, even when a well-formed list stands before it. Signature sizes of 5000 and 3
    // do not fit either, yet those values still count as Present.
    std::optional<KeyState> state;
  } cases[] = {
      {"missing", {}, KeyState::Missing},
      {"the owner's", own, KeyState::Present},
      {"the default", factory, KeyState::Default},
      {"the default after another list", own + factory, KeyState::DefaultAndMore},
      {"stray bytes at the end", factory + Blob(10), KeyState::DefaultAndMore},
      {"a known certificate", factory + known, KeyState::KnownCertificate},
      {"its text in a list of digests", SignatureListOf(EFI_CERT_SHA256_GUID, "NORV test certificate 2"),
       KeyState::Present},
      {"a signature larger than its list", patched(known, offsetof(EFI_SIGNATURE_LIST, SignatureSize), 5000),
       KeyState::Present},
      {"a signature smaller than its owner", patched(known, offsetof(EFI_SIGNATURE_LIST, SignatureSize), 3),
       KeyState::Present},
      {"signatures of no size", patched(own, offsetof(EFI_SIGNATURE_LIST, SignatureSize), 0), std::nullopt},
      {"a second list of no size", own + patched(own, offsetof(EFI_SIGNATURE_LIST, SignatureListSize), 0),
       std::nullopt},
      {"an unknown type", own + SignatureListOf(EFI_GLOBAL_VARIABLE, "?"), std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(ClassifyKeyVariable(c.value, factory), c.state) << c.what;

  using enum KeyState;
  // db gets the same bytes as dbDefault, which is what makes the one Default entry in the last
  // check. KEK is filled without a default to compare it with.
  EXPECT_EQ((Variable{u"db", EFI_IMAGE_SECURITY_DATABASE_GUID}.Write(factory)), EFI_SUCCESS);
  EXPECT_EQ(Variable{u"dbDefault"}.Write(factory), EFI_SUCCESS);
  EXPECT_EQ(Variable{u"KEK"}.Write(own), EFI_SUCCESS);
  // The hook runs once with db and KEK filled and again after PK and KEK have changed, so the last
  // check shows what the second run leaves in the variable.
  InvokeHook(Hook::Discarded);
  // A hundred equal bytes are no real signature list: the type is none of those used above, and
  // the list size reads as 0xEEEEEEEE, far more than the 100 bytes that are there.
  EXPECT_EQ(Variable{u"PK"}.Write(Blob(100, 0xEE)), EFI_SUCCESS);
  EXPECT_EQ(Variable{u"KEK"}.Delete(), EFI_SUCCESS);
  InvokeHook(Hook::Discarded);
  EXPECT_EQ(kSecureVarPresent.ReadAs<KeyStates>(), (KeyStates{Missing, Missing, Missing, Default, Present, Missing}));
}

TEST(TpmState, IsCopiedIntoTheSettings) {
  StartWithForms();
  // The pointer leads into the protocol's own data, so the two writes below change what the engine
  // will read from it.
  uint8_t* info = Locate<TPM_INFO_PROTOCOL>()->State;
  info[19] = 7;
  info[24] = 0b11010;
  EXPECT_EQ(kPcrBitmap.WriteAs(std::array<uint8_t, 20>{0b10101}), EFI_SUCCESS);
  CopyTpmStateToSetup();
  const Bytes setup = CachedVariable(Var::Setup);
  EXPECT_EQ(setup[SetupByte::TpmInfo19], 7);
  // Each bit gets a byte of its own that holds the bit's mask. The first five bytes come from the
  // bitmap, where 0b10101 gives 1, 0, 4, 0, 16. The other five come from info[24], where 0b11010
  // gives 0, 2, 0, 8 and then 1, because the last bit is stored as a plain flag and not as 16.
  EXPECT_THAT(ToVector(setup.subspan(SetupByte::TpmActiveBanks, 10)), ElementsAre(1, 0, 4, 0, 16, 0, 2, 0, 8, 1));
}

TEST(CsmPolicy, IsSettledAtTheFirstSaveOnly) {
  const struct {
    const char* what;
    uint8_t choice, secureBoot;
    bool forced;
    // A choice of 2 stands even when the forcing variable exists. With a choice of 0 the result is
    // 1, unless secure boot is on and nothing forces the other way, which gives 2.
    uint8_t inEffect;
  } cases[] = {{"chosen off", 2, 0, true, 2},
               {"automatic", 0, 0, false, 1},
               {"secure boot", 0, 1, false, 2},
               {"forced", 0, 1, true, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A power cycle that drops the variables surrounds each case, so that neither the stored
    // settings nor the fact that the policy was already settled reaches the next one.
    EXPECT_TRUE(PowerCycle(
        [&] {
          StartWithForms();
          // The stored mode starts as 2, so a result of 1 is a change. The default boot order
          // written next has to disappear with that change and to survive where the mode is still
          // 2.
          StoreSetupByte(SetupByte::CsmInEffect, 2);
          EXPECT_EQ(kDefaultBootOrder.WriteAs<uint16_t>(1), EFI_SUCCESS);
          // The value written is 0, so it is the variable's presence that forces the mode and not
          // what it holds.
          if (c.forced) EXPECT_EQ((Variable{u"ForceCsmEnable", kSetupVariable.guid}.WriteAs<uint8_t>(0)), EFI_SUCCESS);
          InvokeHook(Hook::AfterPagesAdjusted);
          // This is a view into the cache, not a copy. The checks after the event read the
          // engine's changes through it.
          const MutableBytes setup = CachedVariable(Var::Setup);
          setup[SetupByte::CsmChoice] = c.choice;
          setup[SetupByte::NetworkRoms] = 9;
          FindCachedVariable(u"SecureBootSetup", kMainFormSetGuid).value()[0] = c.secureBoot;

          SignalGuidEvent(milestone::kBeforeSave);
          EXPECT_EQ(setup[SetupByte::CsmInEffect], c.inEffect);
          // The automatic choice replaces the 9 by 5. An explicit choice leaves the user's value
          // alone.
          EXPECT_EQ(setup[SetupByte::NetworkRoms], c.choice == 0 ? 5 : 9);
          EXPECT_EQ(kDefaultBootOrder.Exists(), c.inEffect == 2);
          // 9 is a mark that the policy itself does not produce here, so finding it after the
          // second event proves that the mode was not worked out again.
          setup[SetupByte::CsmInEffect] = 9;
          SignalGuidEvent(milestone::kBeforeSave);
          EXPECT_EQ(setup[SetupByte::CsmInEffect], 9);
        },
        Nvram::Dropped));
  }
}

TEST(TableCopy, IsPlacedForAnEfiBootAndClearedForALegacyOne) {
  StartEngine();
  // Static, because Place is a plain function pointer and its lambda cannot capture locals. The
  // region is four bytes longer than rsdp, which shows whether clearing stops at the length that
  // was placed.
  static uint8_t rsdp[20], legacyRegion[24];
  static std::vector<size_t> lengths;
  std::fill(std::begin(legacyRegion), std::end(legacyRegion), 0xAA);
  Locate<TABLE_COPY_PROTOCOL>()->Place = [](const void*, size_t, size_t length, TABLE_PLACEMENT* placement) EFIAPI {
    lengths.push_back(length);
    // A caller may pass no placement, and the length is recorded either way.
    if (placement) *placement = {reinterpret_cast<uintptr_t>(legacyRegion), length};
    return EFI_SUCCESS;
  };
  // Each register has a value of its own, so a mix-up would show. The lookups use at(), which
  // throws for an index outside this map, so touching another register fails the test.
  const std::map<uint32_t, uint64_t> atStart{{0x26C, 1}, {0x26D, 2}, {0x26E, 3}, {0x26F, 4}, {0xC0010010, 5}};
  auto msrs = atStart;
  gHardware.readMsr = [&](uint32_t index) { return msrs.at(index); };
  gHardware.writeMsr = [&](uint32_t index, uint64_t value) { msrs.at(index) = value; };
  constexpr EFI_GUID kAcpi10 = "EB9D2D30-2D88-11D3-9A16-0090273FC14D"_guid;
  gBS->InstallConfigurationTable(&kAcpi10, rsdp);

  EXPECT_EQ(kExitFlag.WriteAs<uint8_t>(0), EFI_SUCCESS);
  PublishTablesToPlatform();
  EXPECT_EQ(kExitFlag.Delete(), EFI_SUCCESS);
  PublishTablesToPlatform();
  // The two runs, one with the exit flag stored and one without it, make two placements between
  // them: the 20 bytes of rsdp and one of 5 bytes.
  EXPECT_THAT(lengths, ElementsAre(20, 5));

  // Mode 2 has to come first, since it must find the region untouched. Mode 1 then clears the 20
  // placed bytes, and the last four keep their 0xAA.
  for (const uint8_t csm : {2, 1}) {
    StoreSetupByte(SetupByte::CsmInEffect, csm);
    ClearLegacyTableCopy();
    EXPECT_EQ(std::count(std::begin(legacyRegion), std::end(legacyRegion), 0), csm == 1 ? 20 : 0);
  }
  // Whatever was written to the registers in order to reach the region, they must hold their first
  // values again afterwards.
  EXPECT_EQ(msrs, atStart);

  std::fill(std::begin(legacyRegion), std::end(legacyRegion), 0xAA);
  gHardware.writeMsr = [](uint32_t index, uint64_t) { ADD_FAILURE() << "MSR " << index << " was written"; };
  const EFI_GUID region = LEGACY_REGION_PROTOCOL::kGuid;
  // Uninstalling needs the very handle and interface pointer that were installed, so both are
  // looked up here.
  ASSERT_EQ(gBS->UninstallProtocolInterface(HandlesWith(region)[0], &region, Locate<void>(region)), EFI_SUCCESS);
  ClearLegacyTableCopy();
  EXPECT_EQ(std::count(std::begin(legacyRegion), std::end(legacyRegion), 0), 0) << "a board without the switch";
}

TEST(BootRedirect, StartsTheAskedForManagerOnceAndNeverFromAStick) {
  StartEngine();
  std::vector<std::string> started;
  for (const auto& [name, volume] : {std::pair("stick", &AddUsbStick()), std::pair("disk", &AddSataDisk())}) {
    ProtocolOn<EFI_BLOCK_IO_PROTOCOL>(volume->handle)->Media->RemovableMedia = std::string_view(name) == "stick";
    // Both volumes carry the same file, so the removable flag is what decides between them.
    volume->files[u"\\EFI\\Rescue\\Boot\\bootmgfw.efi"] = {1};
    AddProgram(DevicePath(volume->path).Append(DevicePath::File(u"EFI\\Rescue\\Boot\\bootmgfw.efi")),
               [&started, name = name, volume = volume](EFI_HANDLE) {
                 // The file that was opened to look for the manager must be closed again before
                 // the manager starts.
                 EXPECT_EQ(volume->openFiles, 0u);
                 return started.emplace_back(name), EFI_SUCCESS;
               });
  }
  // The variable holds just the folder name. The fixed parts of the path around it are those of
  // the files added above.
  EXPECT_EQ((Variable{u"BootRedirect", board::kDeviceModelGuid}.Write(BytesIn(std::u16string(u"Rescue")))),
            EFI_SUCCESS);
  // The started program returns, so the second run of the hook could start it again. One entry in
  // the list proves that it does not.
  InvokeHook(Hook::BeforeImageStart);
  InvokeHook(Hook::BeforeImageStart);
  EXPECT_THAT(started, ElementsAre("disk"));
}

TEST(PlatformRequests, AResetRequestIsCarriedOutWithItsType) {
  StartEngine();
  *Locate<RESET_REQUEST_PROTOCOL>() = {1, EfiResetWarm};
  Firmware([] { InvokeHook(Hook::QuietBootScreen); }).RunFor(100);
  EXPECT_THAT(gRecords.resets, ElementsAre(EfiResetWarm));
}

TEST(PlatformRequests, AReturnedLegacyBootGivesEachFurtherDeviceOfItsGroupATurn) {
  StartEngine();
  for (uint16_t port = 0; port < 3; ++port) AddSataDisk(port);
  StoreSetupByte(SetupByte::CsmChoice, 1);
  StoreSetupByte(SetupByte::CsmInEffect, 1);
  board::SyncLegacyBoot();
  BuildBootOptionLists();
  const auto legacyBoots = [] {
    size_t count = 0;
    // Stepping one past each match lets the next search find the following entry instead of the
    // same one.
    for (size_t at = 0; (at = gRecords.log.find("legacy boot:", at)) != std::string::npos; ++at) ++count;
    return count;
  };
  const BOOT_OPTION* group = FindIf(BootOptionList.options, std::mem_fn(&BOOT_OPTION::IsLegacy));
  ASSERT_TRUE(group && group->devices.size() == 3);
  // BootCurrent names the group whose first device counts as already tried. With three disks that
  // leaves two further boots, and LastBoot is used up on the way.
  EXPECT_EQ(kBootCurrent.WriteAs(group->number), EFI_SUCCESS);
  EXPECT_EQ(kLastBoot.WriteAs(uint8_t{1}), EFI_SUCCESS);
  InvokeHook(Hook::AfterLegacyBoot);
  EXPECT_EQ(legacyBoots(), 2U);
  EXPECT_FALSE(kLastBoot.Exists());

  EXPECT_EQ(kBootCurrent.WriteAs(uint16_t(group->number + 1)), EFI_SUCCESS);
  InvokeHook(Hook::AfterLegacyBoot);
  EXPECT_EQ(legacyBoots(), 2U) << "BootCurrent names another option";
}

TEST(PlatformRequests, OnlyPresentDisksAreToldToForgetTheirSettings) {
  StartEngine();
  using Device = SATA_DEVICE_RECORD;
  static std::vector<uint16_t> ports;
  // The records form a chain from portless over disk and optical to absent, and they are declared
  // from its end so that each can point to the next. Three of them miss one condition each: a port
  // number, being a plain disk, or being present. That leaves port 1.
  Device absent{nullptr, 3, 0, Device::kDisk},
      optical{&absent, 2, Device::kPresent, Device::kDisk | Device::kPacketDevice};
  Device disk{&optical, 1, Device::kPresent, Device::kDisk},
      portless{&disk, Device::kNoPort, Device::kPresent, Device::kDisk};
  *Locate<SATA_STORAGE_PROTOCOL>() = {&portless, [](Device* device, const ATA_COMMAND_BLOCK* block) EFIAPI {
                                        EXPECT_EQ(std::tie(block->Command, block->Features, block->SectorCount),
                                                  std::tuple(0xEF, 0x90, 6));
                                        return ports.push_back(device->Port), EFI_SUCCESS;
                                      }};
  InvokeHook(Hook::BeforeReset);
  EXPECT_THAT(ports, ElementsAre(1));
}

TEST(ProcessorSetup, IsCopiedOnlyOnAProcessorOfItsFamily) {
  StartEngine();
  constexpr Variable kProcessorSetup{u"AmdSetup", "3A997502-647A-4C82-998E-52EF9486A247"_guid};
  EXPECT_EQ(kProcessorSetup.Write(Blob(16)), EFI_SUCCESS);
  ifr::Builder f;
  f.FormSet(kProcessorSetup.guid, 0, 0, [&] {
    // The store makes the variable known to the parser, so BuildVarCache gives it an entry that
    // FindVariableByName can return.
    f.EfiVarStore(1, kProcessorSetup, 16);
    f.Form(1, 0, [&] { f.Checkbox({1, {1, 0, 1}}); });
  });
  auto* database = Locate<EFI_HII_DATABASE_PROTOCOL>();
  const Blob list = MakePackageList(kProcessorSetup.guid, {f.Package()});
  ASSERT_EQ(database->UpdatePackageList(database, gEngineStrings,
                                        reinterpret_cast<const EFI_HII_PACKAGE_LIST_HEADER*>(list.data())),
            EFI_SUCCESS);
  ASSERT_EQ(ParseHiiFormSets(), EFI_SUCCESS);
  ASSERT_EQ(BuildVarCache(), EFI_SUCCESS);
  const VariableIndex index = *FindVariableByName(kProcessorSetup.name, kProcessorSetup.guid);

  static hardware::CpuidResult identity;
  // The same answer is given for whatever leaf is asked, so identity must suit each query the
  // engine makes.
  Locate<CHIPSET_ACCESS_PROTOCOL>()->Cpuid = [](uint32_t, hardware::CpuidResult* result) EFIAPI { *result = identity; };
  const struct {
    uint32_t signature, package;
    // The index of the copy that should be filled, or none. Bits 16 to 27, the extended model and
    // family, and the package decide. 0xF087FFF1 differs from 0x00870F10 in its stepping, its low
    // model digit and reserved bits and still selects 2, while 0x01870F10 has another extended
    // family and selects nothing.
    std::optional<size_t> copiedBy;
  } cases[] = {
      {0x00870F10, 2, 2},
      {0x00810F81, 2, 1},
      {0x00800F12, 2, 0},
      {0x00870F10, 1, std::nullopt},
      {0x00660F51, 2, std::nullopt},
      {0xF087FFF1, 2, 2},
      {0x01870F10, 2, std::nullopt},
  };
  // The mark grows with each case, so a copy left over from an earlier case cannot pass for a new
  // one. An empty copiedBy equals no family, which demands that no copy carries the mark.
  for (uint8_t mark = 1; const auto& c : cases) {
    identity = {c.signature, c.package << 28};
    CachedVariable(index)[0] = mark;
    InvokeHook(Hook::BeforePagesBuilt);
    for (size_t family = 0; family < ProcessorSetupCopies().size(); ++family) {
      const Buffer& copy = ProcessorSetupCopies()[family].value;
      EXPECT_EQ(!copy.empty() && copy[0] == mark, c.copiedBy == family) << std::hex << c.signature;
    }
    ++mark;
  }
}

TEST(SetupService, LetsDriversReachKeysTheCacheAndBoxes) {
  StartWithForms();
  bool requested = false;
  EXPECT_EQ(Locate<ENGINE_STATUS_PROTOCOL>()->GetPostKeyState(&requested, nullptr), EFI_NOT_READY);
  PressKey(ScanKey(SCAN_DELETE));
  EXPECT_EQ(Locate<ENGINE_STATUS_PROTOCOL>()->GetPostKeyState(&requested, nullptr), EFI_SUCCESS);
  EXPECT_TRUE(requested);

  InvokeHook(Hook::AfterPagesAdjusted);
  const auto& service = *ProtocolOn<SETUP_SERVICE_PROTOCOL>(gImageHandle);
  void* value = nullptr;
  size_t size = 0;
  // The name alone is not enough: the same name under another GUID is not found.
  EXPECT_EQ(service.FindCachedVariable(u"Setup", &EFI_GLOBAL_VARIABLE, &value, &size), EFI_NOT_FOUND);
  ASSERT_EQ(service.FindCachedVariable(u"Setup", &kSetupVariable.guid, &value, &size), EFI_SUCCESS);
  // The service hands out the cache's own memory, so a driver's write to the last byte is seen by
  // the engine without a further call.
  static_cast<uint8_t*>(value)[size - 1] = 42;
  EXPECT_EQ(GetVarCacheAs<uint8_t>(Var::Setup, kSetupVariableSize - 1), 42);

  const GUI_MSGBOX_REQUEST request{.title = kNoString, .text = HiiId(Str::ClearOldPassword)};
  uint8_t answer = 0;
  // The message box waits for an answer, so it runs under TextUser while the test looks at the
  // screen and presses the keys. The answer is valid once Enter has ended the box.
  TextUser user([&] { answer = service.ShowMessageRequest(&request, MessageBoxType::YesNo); });
  EXPECT_TRUE(Shows(u"Clear Old Password"));
  user.Press(kRight).Press(kEnter);
  EXPECT_EQ(answer, 1);
}

TEST(SetupService, IsAnnouncedOnlyWhenItCanBeFound) {
  StartWithForms();
  int announced = 0;
  const Event announcement = Event::OnProtocol(
      SETUP_SERVICE_PROTOCOL::kInstalled, [&] { ++announced; }, TPL_NOTIFY);
  // Makes the installation of the service fail, while other protocols can still be installed.
  gFaults.installation = [](const EFI_GUID& protocol) { return protocol == SETUP_SERVICE_PROTOCOL::kGuid; };
  InvokeHook(Hook::AfterPagesAdjusted);
  EXPECT_EQ(announced, 0) << "announced a service that is not there";
  gFaults.installation = {};
  // The hook can be run again after a failure: it then installs the service and announces it once.
  InvokeHook(Hook::AfterPagesAdjusted);
  EXPECT_EQ(announced, 1);
  EXPECT_TRUE(ProtocolOn<SETUP_SERVICE_PROTOCOL>(gImageHandle));
}

}  // namespace
}  // namespace engine
