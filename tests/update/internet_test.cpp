#include <gtest/gtest.h>

#include "board/flash/flash_service.h"
#include "platform/algorithm.h"
#include "platform/contracts/board_variables.h"
#include "platform/contracts/engine_variables.h"
#include "platform/text.h"
#include "tests/host/volume.h"
#include "tests/support/frontend/setup_rig.h"
#include "tests/support/update/fake_network.h"
#include "update/flash/flash_module.h"
#include "update/internet/stick_copy.h"
#include "update/internet/update_server.h"
#include "update/net/dns.h"
#include "update/net/download.h"

namespace update {
namespace {

using host::Blob;
using host::HttpOk;

constexpr char kIndex[] = "/pub/NORV/mb/idx/AM4/private/TARNO-K510M-D.idx", kArchive[] = "/pub/new.zip";
constexpr EFI_IPv4_ADDRESS kPublicDns = {192, 0, 2, 53}, kOwnDns = {10, 0, 0, 2};
constexpr FixedAddresses kFixed = {{10, 0, 0, 7}, {255, 0, 0, 0}, {10, 0, 0, 1}, kOwnDns};

std::string IndexOffering(int version, std::string_view path = "\\pub\\new.zip") {
  return HttpOk(BytesIn(Format("<version>%d\r\n<release-date>1/1/2020\r\n<path>%a\r\n", version, path)));
}

TEST(UpdateServer, TheSecondCardIsTriedAndNothingIsLeftRunning) {
  auto &first = host::AddNetworkCard(), &second = host::AddNetworkCard();
  first.dhcp = host::Network::Dhcp::Refuses;
  first.dns = [](Bytes) { return Blob(); };
  UpdateServer server;
  const size_t events = host::gRecords.openEvents, blocks = host::gRecords.poolBlocks;

  ASSERT_EQ(server.ConnectByDhcp(), EFI_SUCCESS);
  EXPECT_EQ(second.connectedFrom, host::kLease);
  EXPECT_EQ(second.connectedTo, host::kWebServer);
  EXPECT_EQ(second.gateways, std::vector(2, host::kGateway));

  ASSERT_EQ(server.ConnectByFixedIp(kFixed), EFI_SUCCESS);
  EXPECT_EQ(first.nameServersAsked, (std::vector{kOwnDns, kPublicDns, kPublicDns}));
  EXPECT_NEAR(host::NowMs(), 30'000, 500);
  EXPECT_EQ(second.connectedFrom, kFixed.address);

  server.Disconnect();
  EXPECT_EQ(first.held + second.held, 0);
  EXPECT_EQ(host::gRecords.openEvents, events);
  EXPECT_EQ(host::gRecords.poolBlocks, blocks);
}

TEST(UpdateServer, NamesAndFilesGoThroughTheCardThatGotTheLease) {
  auto &first = host::AddNetworkCard(false), &second = host::AddNetworkCard();
  ASSERT_EQ(UpdateServer().ConnectByDhcp(), EFI_SUCCESS);
  EXPECT_TRUE(first.nameServersAsked.empty());
  EXPECT_EQ(first.connectedTo, EFI_IPv4_ADDRESS{});
  EXPECT_EQ(second.nameServersAsked.size(), 1u);
  EXPECT_EQ(second.connectedTo, host::kWebServer);
}

TEST(UpdateServer, OverDhcpTheNetworksOwnNameServersAreAskedBeforeThePublicOne) {
  constexpr EFI_IPv4_ADDRESS kOther = {10, 0, 0, 3};
  using Addresses = std::vector<EFI_IPv4_ADDRESS>;
  const struct {
    const char* what;
    Addresses named, answering, asked;
  } cases[] = {
      {"the second answers", {kOther, kOwnDns}, {kOwnDns, kPublicDns}, {kOther, kOwnDns}},
      {"none of them answers", {kOwnDns}, {kPublicDns}, {kOwnDns, kPublicDns}},
      {"none is named", {}, {kPublicDns}, {kPublicDns}},
  };
  auto& network = host::AddNetworkCard();
  for (const auto& c : cases) {
    network.dhcpNameServers = c.named;
    network.nameServersAsked.clear();
    network.dns = [&](Bytes query) {
      const bool answers =
          std::find(c.answering.begin(), c.answering.end(), network.nameServersAsked.back()) != c.answering.end();
      return answers ? host::DnsAnswer(query) : Blob();
    };
    EXPECT_EQ(UpdateServer().ConnectByDhcp(), EFI_SUCCESS) << c.what;
    EXPECT_EQ(network.nameServersAsked, c.asked) << c.what;
    EXPECT_EQ(network.connectedTo, host::kWebServer) << c.what;
  }
}

TEST(UpdateProtocols, MembersThatMakeAnInstanceRefuseWhatIsMissing) {
  const UpdateProtocols& protocols = InstallUpdateProtocols();
  NET_DNS_PROTOCOL* dns = protocols.dns;
  NET_HTTP_PROTOCOL* http = protocols.http;
  const EFI_IPv4_ADDRESS address{};
  DNS_INSTANCE* resolver = nullptr;
  HTTP_INSTANCE* client = nullptr;
  EXPECT_EQ(dns->DNSInit(dns, nullptr, &address), EFI_INVALID_PARAMETER);
  EXPECT_EQ(dns->DNSInit(dns, &resolver, nullptr), EFI_INVALID_PARAMETER);
  EXPECT_EQ(dns->DNSConnect(dns, gImageHandle, nullptr, nullptr), EFI_INVALID_PARAMETER);
  EXPECT_EQ(dns->GetIPbyName(dns, nullptr, "a.test"), EFI_INVALID_PARAMETER);
  EXPECT_EQ(dns->DNS_GetIdxIPbyName(dns, nullptr), EFI_INVALID_PARAMETER);
  EXPECT_EQ(http->HTTPInit(http, nullptr, &address, &address), EFI_INVALID_PARAMETER);
  EXPECT_EQ(http->HTTPInit(http, &client, nullptr, &address), EFI_INVALID_PARAMETER);
  EXPECT_EQ(http->HTTPInit(http, &client, &address, nullptr), EFI_INVALID_PARAMETER);
  EXPECT_EQ(http->HTTPConnect(http, gImageHandle, nullptr, nullptr), EFI_INVALID_PARAMETER);
  EXPECT_EQ(resolver, nullptr);
  EXPECT_EQ(client, nullptr);

  ASSERT_EQ(dns->DNSInit(dns, &resolver, &address), EFI_SUCCESS);
  delete resolver;
}

TEST(UpdateServer, ARejectedDnsAnswerConnectsToNobody) {
  auto& network = host::AddNetworkCard();
  network.dns = [](Bytes query) { return Blob(query.begin(), query.end()); };
  EXPECT_TRUE(EFI_ERROR(UpdateServer().ConnectByDhcp()));
  EXPECT_EQ(network.connectedFrom, EFI_IPv4_ADDRESS{});
}

TEST(UpdateServer, TheFlagChoosesHostAndFolderAndAPathCannotChangeTheRequest) {
  auto& network = host::AddNetworkCard();
  EXPECT_EQ((Variable{u"FTMActiveFlag", "4034591C-48EA-4CDC-864F-E7CB61CFD0F2"_guid}.WriteAs(uint8_t{0})), EFI_SUCCESS);
  network.web["/pub/NORV/mb/idx/Z2/TARNO-K510M-D.idx"] = IndexOffering(5221, "/a HTTP/1.1\rX: y/b.zip");
  network.segmentSize = 3;
  UpdateServer server;
  std::optional<UPDATE_INDEX_ENTRY> newer;
  ASSERT_EQ(server.ConnectByDhcp(), EFI_SUCCESS);
  ASSERT_EQ(server.FetchUpdateIndex(newer), EFI_SUCCESS);
  Bytes image;
  EXPECT_EQ(server.Download(newer.value(), {}, image), kHttpFailure);
  EXPECT_EQ(
      network.requests,
      std::vector<std::string>{
          "GET /pub/NORV/mb/idx/Z2/TARNO-K510M-D.idx HTTP/1.1\r\nAccept: */*\r\nAccept-Encoding: gzip, deflate\r\n"
          "Host: release.norv.test\r\nConnection: Keep-Alive\r\n\r\n"});
}

std::string AsHttp10(std::string answer) { return answer.replace(0, 8, "HTTP/1.0"); }
std::string WithField(std::string answer, std::string_view field) {
  return answer.insert(answer.find("\r\n") + 2, field);
}
/// As a script sends it, whose output ends where the server closes the connection.
std::string WithoutLength(std::string answer) {
  const size_t field = answer.find("Content-Length: ");
  return answer.erase(field, answer.find("\r\n", field) + 2 - field);
}

TEST(UpdateServer, ANewConnectionCarriesTheRequestWhereTheServerClosedTheLast) {
  const Blob capsule(5000, 7), archive = host::Zip("new.CAP", capsule);
  const std::string index = IndexOffering(5221), file = HttpOk(archive);
  const struct {
    const char* what;
    std::string index, file;
    bool closes = false;
    uint64_t idleCloseMs = 0;
    int connections = 1;
  } cases[] = {
      {"keeps it open", index, file},
      {"HTTP/1.0, closing after each answer", AsHttp10(index), AsHttp10(file), true, 0, 2},
      {"HTTP/1.0 that keeps it open", WithField(AsHttp10(index), "Connection: keep-alive\r\n"),
       WithField(AsHttp10(file), "Connection: keep-alive\r\n")},
      {"says that it closes", WithField(index, "Connection: close\r\n"), file, false, 0, 2},
      {"without a length, ended by the close", AsHttp10(WithoutLength(index)), WithoutLength(file), true, 0, 2},
      {"closes while the offer is read", index, file, false, 5000, 2},
      {"in chunks, and packed", host::HttpChunked(BytesIn(index.substr(index.find("<"))), 9),
       host::HttpChunked(host::Packed(host::Packer::Gzip, archive), 1000, "Content-Encoding: gzip\r\n")},
  };
  auto& network = host::AddNetworkCard();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    network.web = {{kIndex, c.index}, {kArchive, c.file}};
    network.connections = 0;
    network.requests.clear();
    network.closesAfterAnswer = c.closes;
    network.idleCloseMs = c.idleCloseMs;
    UpdateServer server;
    std::optional<UPDATE_INDEX_ENTRY> newer;
    ASSERT_EQ(server.ConnectByDhcp(), EFI_SUCCESS);
    ASSERT_EQ(server.FetchUpdateIndex(newer), EFI_SUCCESS);
    ASSERT_TRUE(newer);
    host::AdvanceMs(10'000);  // The user reads the offer.
    Bytes image;
    ASSERT_EQ(server.Download(*newer, {}, image), EFI_SUCCESS);
    EXPECT_TRUE(SameBytes(image, capsule));
    EXPECT_EQ(network.connections, c.connections);
    EXPECT_EQ(network.requests.size(), 2u + (c.idleCloseMs != 0)) << "a request is sent again only when unanswered";
    server.Disconnect();
    EXPECT_EQ(network.held, 0);
  }
}

TEST(Download, HandsTheImageToTheCallerAndKeepsItOnlyWhereTheCallerSays) {
  const Blob capsule(3000, 5);
  host::AddNetworkCard().web = {{kArchive, HttpOk(host::Zip("new.CAP", capsule))}};
  auto& stick = host::AddUsbStick();
  const UpdateProtocols& protocols = InstallUpdateProtocols();
  NET_HTTP_PROTOCOL* http = protocols.http;
  NET_DOWNLOAD_PROTOCOL* download = protocols.download;
  const EFI_IPv4_ADDRESS address = host::kLease, mask = {255, 255, 255, 0};
  HTTP_INSTANCE* made = nullptr;
  ASSERT_EQ(http->HTTPInit(http, &made, &address, &mask), EFI_SUCCESS);
  const std::unique_ptr<HTTP_INSTANCE> client(made);
  client->server = host::kWebServer;
  size_t cards = 0;
  EFI_HANDLE* handles = nullptr;
  ASSERT_EQ(http->DeviceHandle(http, &cards, &handles), EFI_SUCCESS);
  const HandleList card = HandleList::Adopt(handles, cards);
  ASSERT_EQ(http->HTTPConnect(http, card[0], nullptr, made), EFI_SUCCESS);
  download->Instance = made;

  const void* data = nullptr;
  size_t size = 0;
  ASSERT_EQ(download->Download_File(download, "release.norv.test", kArchive, true, true, &data, &size), EFI_SUCCESS);
  EXPECT_TRUE(SameBytes(BytesAt(data, size), capsule));
  EXPECT_EQ(data, client->download.data()) << "the instance holds what it hands out";
  EXPECT_TRUE(stick.files.empty()) << "without the caller's word nothing is kept";

  std::u16string keptAs;
  Blob kept;
  client->keepOnSticks = [&](std::u16string_view name, Bytes image) {
    keptAs = name;
    kept.assign(image.begin(), image.end());
    return EFI_SUCCESS;
  };
  ASSERT_EQ(download->Download_File(download, "release.norv.test", kArchive, true, false, &data, &size), EFI_SUCCESS);
  EXPECT_TRUE(kept.empty()) << "nor is an image that the caller did not ask to keep";
  ASSERT_EQ(download->Download_File(download, "release.norv.test", kArchive, true, true, &data, &size), EFI_SUCCESS);
  EXPECT_EQ(keptAs, u"new.CAP");
  EXPECT_EQ(kept, capsule);
  download->Instance = nullptr;
}

TEST(CopyToUsb, GoesIntoTheRootOfEachStickWhateverTheEntryIsCalled) {
  auto &stick = host::AddUsbStick(), &other = host::AddUsbStick(2), &disk = host::AddSataDisk();
  stick.files = {{u"\\EFI\\BOOT\\BOOTX64.EFI", {7}}, {u"\\new.CAP", {1, 2, 3}}};
  for (const char16_t* name :
       {u"..\\EFI\\BOOT\\new.CAP", u"..\\EFI\\BOOT\\BOOTX64.EFI", u"startup.nsh", u"EFI/BOOT/..", u"fs0:", u"EFI\\."})
    (void)CopyFileToUSB(name, Blob{9});  // Some are refused; none may land outside the root.
  EXPECT_EQ(stick.files, (decltype(stick.files){{u"\\EFI\\BOOT\\BOOTX64.EFI", {7}}, {u"\\new.CAP", {9}}}));
  EXPECT_EQ(other.files.size(), 1u);
  EXPECT_TRUE(disk.files.empty());
}

TEST(CopyToUsb, LeavesNoCutCapsuleOnAFullStick) {
  auto& stick = host::AddUsbStick();
  stick.capacity = 100;
  EXPECT_TRUE(EFI_ERROR(CopyFileToUSB(u"new.CAP", Blob(200, 9))));
  EXPECT_TRUE(stick.files.empty());
}

class InternetPage : public testing::Test {
 protected:
  InternetPage() {
    EXPECT_EQ(board::InstallFlashService(chip), EFI_SUCCESS);
    brought = *Locate<FIRMWARE_FLASH_PROTOCOL>();
    host::AddProgram({}, [this](EFI_HANDLE) { return InstallProtocol(brought); });
    EXPECT_EQ(kEnterJyUpdate.WriteAs(uint8_t{1}), EFI_SUCCESS);
    EXPECT_EQ(kNetworkStackVar.WriteAs(uint64_t{1}), EFI_SUCCESS);
    network.web = {{kIndex, IndexOffering(5221)}, {kArchive, HttpOk(archive)}};
  }

  void Open() {
    ASSERT_TRUE(setup.RunUntil([&] { return setup.InSetup(); }));
    setup.Wait(500).Click(u"via Internet").Click(u"Next");
  }

  /// How long it took, in seconds.
  double Await(std::u16string_view text) {
    const uint64_t start = host::NowMs();
    setup.RunUntil([&] { return static_cast<bool>(setup.Shows(text)); }, 60'000);
    EXPECT_TRUE(setup.Shows(text)) << host::gRecords.log.substr(host::gRecords.log.size() -
                                                                std::min<size_t>(host::gRecords.log.size(), 3000));
    const uint64_t took = host::NowMs() - start;
    setup.Wait(100);
    return took / 1000.0;
  }

  void ConnectByDhcp() { setup.Click(u"DHCP").Click(u"Next"); }
  void TryAgain() { setup.Press(host::kEnter).Click(u"Internet (Offline)"); }

  host::SetupRig setup;
  host::Network& network = host::AddNetworkCard();
  const Blob volume = host::FirmwareVolume(
      {host::FfsFile(kFlashModuleFile, EFI_FV_FILETYPE_DRIVER, {host::Section(EFI_SECTION_PE32, Blob(4000))})});
  const Blob archive = host::Zip("new.CAP", host::SignedCapsule(volume));
  host::FakeFlashChip chip{Blob(16)};
  FIRMWARE_FLASH_PROTOCOL brought{};
};

TEST_F(InternetPage, ABadServerFlashesNothingAndASecondTryWorks) {
  const std::string good = network.web[kArchive];
  Blob damaged = archive;
  damaged[100] ^= 1;
  constexpr std::u16string_view kNotFound = u"File not found!", kTooSlow = u"too slowly",
                                kNotUnpacked = u"could not be unpacked";
  const struct {
    const char* what;
    std::string answer;
    bool closes;
    double seconds;
    std::u16string_view says;
    uint64_t dripMs = 0;
    bool resets = false;
  } cases[] = {
      {"silent", "", false, 30, kTooSlow},
      {"drips", good, false, 32, kTooSlow, 3000},
      {"closes half way", good.substr(0, good.size() / 2), true, 0, kNotFound},
      {"announces too much", good.substr(0, good.size() - 1), false, 30, kTooSlow},
      {"announces too little", HttpOk(Bytes(archive).first(200)) + good.substr(200), false, 0, kNotUnpacked},
      {"no length, and silent at the end", WithoutLength(good), false, 30, kTooSlow},
      {"no length, and a reset at the end", WithoutLength(good), true, 0, kNotFound, 0, true},
      {"endless header", std::string(100'000, 'x'), false, 0, kNotFound},
      {"damaged", HttpOk(damaged), false, 0, kNotUnpacked},
  };
  Open();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    network.web[kArchive] = c.answer;
    network.closesAfterAnswer = c.closes;
    network.closeResets = c.resets;
    network.segmentSize = 1460;
    network.segmentPauseMs = 0;
    ConnectByDhcp();
    Await(u"new.zip");
    if (c.dripMs) network.segmentSize = 1;
    network.segmentPauseMs = c.dripMs;
    setup.Press(host::kEnter);
    EXPECT_NEAR(Await(c.says), c.seconds, 1);
    if (c.dripMs) setup.Screenshot("internet-too-slow");
    EXPECT_EQ(network.held, 0);
    TryAgain();
  }
  network.segmentPauseMs = 0;
  network.closeResets = false;

  network.web[kArchive] = HttpOk(host::Zip("new.CAP", host::SignedCapsule(volume, {.foreignKey = true})));
  ConnectByDhcp();
  setup.Press(host::kEnter);
  Await(u"Selected file is not a proper BIOS!");
  EXPECT_EQ(chip.BootVolume(), Blob(16));

  network.web[kArchive] = good;
  network.segmentSize = 1;
  setup.Press(host::kEnter).Click(u"Internet (Online)").Wait(500).Press(host::kEnter);
  Await(u"Progress: ");
  setup.Screenshot("internet-download");
  Await(u"Download successfully!");
  setup.Click(u"Yes");
  EXPECT_TRUE(setup.RunUntil([&] { return setup.WasReset(); }));
  EXPECT_EQ(chip.BootVolume(), volume);
}

TEST_F(InternetPage, EscapeOrCancelCallsTheDownloadOffAtAnyMoment) {
  const struct {
    const char* what;
    std::string answer;
    size_t segmentSize = 1460;
    bool byPointer = false;
  } cases[] = {
      {"before the server answers", ""},
      {"as the file creeps in", HttpOk(archive), 40},
      {"in chunks of unknown size", host::HttpChunked(archive, 100), 40},
      {"by Cancel, before the server answers", "", 1460, true},
      {"by Cancel, as the file creeps in", HttpOk(archive), 40, true},
  };
  Open();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    network.web[kArchive] = c.answer;
    network.segmentSize = 1460;
    network.segmentPauseMs = 0;
    ConnectByDhcp();
    Await(u"new.zip");
    network.segmentSize = c.segmentSize;
    network.segmentPauseMs = 1000;
    setup.Press(host::kEnter).Wait(5000);
    EXPECT_TRUE(setup.Shows(u"Progress: "));
    if (c.byPointer) setup.Screenshot("internet-download-cancel");
    c.byPointer ? setup.Click(u"Cancel") : setup.Press(host::kEscape);
    EXPECT_LT(Await(u"The download was cancelled"), 1);
    setup.Screenshot("internet-called-off");
    EXPECT_EQ(network.held, 0);
    EXPECT_EQ(chip.BootVolume(), Blob(16));
    c.segmentSize == 1460 ? setup.Press(host::kEscape) : setup.Press(host::kEnter);
    Await(u"Please select the BIOS update method.");
    setup.Click(u"via Internet").Click(u"Next");
  }
}

TEST_F(InternetPage, OnlyAVerifiedCapsuleTakesThePlaceOfOneOnTheStick) {
  auto& stick = host::AddUsbStick();
  const Blob kept = {1, 2, 3};
  stick.files = {{u"\\new.CAP", kept}};
  network.web[kArchive] = HttpOk(host::Zip("new.CAP", host::SignedCapsule(volume, {.foreignKey = true})));
  Open();
  ConnectByDhcp();
  setup.Press(host::kEnter);
  Await(u"Selected file is not a proper BIOS!");
  EXPECT_EQ(stick.files.at(u"\\new.CAP"), kept);

  network.web[kArchive] = HttpOk(archive);
  setup.Press(host::kEnter).Click(u"Internet (Online)").Wait(500).Press(host::kEnter);
  Await(u"Download successfully!");
  EXPECT_EQ(stick.files.at(u"\\new.CAP"), host::SignedCapsule(volume));
}

TEST_F(InternetPage, TheOfferAndTheFileListTellWhatTheStickHolds) {
  auto& stick = host::AddUsbStick();
  stick.files = {{u"\\new.CAP", {1, 2, 3}}};
  const auto listed = [&](size_t size) { return setup.Shows(Format(u"%10d        new.CAP", size)); };
  Open();
  stick.readOnly = true;
  ConnectByDhcp();
  Await(u"new.zip");
  setup.Press(host::kEnter);
  Await(u"could not be copied to the USB flash drive");
  setup.Screenshot("internet-not-copied").Click(u"No");
  EXPECT_TRUE(listed(3));

  stick.readOnly = false;
  setup.Click(u"Internet (Online)").Wait(500).Press(host::kEnter);
  Await(u"Download successfully!");
  EXPECT_FALSE(setup.Shows(u"could not be copied"));
  setup.Click(u"No");
  EXPECT_TRUE(listed(host::SignedCapsule(volume).size())) << "the list is of the stick as it is now";
}

TEST_F(InternetPage, SaysWhyThereIsNothingToDownload) {
  Open();
  network.dhcp = host::Network::Dhcp::Silent;
  ConnectByDhcp();
  EXPECT_LT(Await(u"Waiting for an address from the DHCP server"), 1);
  setup.Wait(5000).Screenshot("internet-waiting");
  EXPECT_TRUE(setup.Shows(u"Waiting for an address from the DHCP server"));
  EXPECT_NEAR(Await(u"Connection Failed."), 6, 1);
  setup.Screenshot("internet-failed");
  EXPECT_EQ(host::MiddleOf(host::FindShownText(u"OK")->GetView()).x, 512) << "a lone button stands in the middle";

  network.dhcp = host::Network::Dhcp::Leases;
  for (const std::string& index :
       {std::string("HTTP/1.1 404 Not Found\r\n\r\n"), IndexOffering(5221, "/" + std::string(99, 'a'))}) {
    network.web[kIndex] = index;
    TryAgain();
    ConnectByDhcp();
    Await(u"File not found!");
  }

  network.web[kIndex] = IndexOffering(5220);
  TryAgain();
  ConnectByDhcp();
  Await(u"BIOS version is already up to date!");
  network.web[kIndex] = HttpOk({});
  setup.Press(host::kEnter).Click(u"Internet (Online)");
  Await(u"list of releases could not be read");
  setup.Screenshot("internet-unreadable-index");
  for (const std::string_view garbage :
       {"<html>Moved</html>", "<version>5221\r\n<path>/pub/new.zip\r\n", "<version>5219\r\n<release-date>"}) {
    network.web[kIndex] = HttpOk(BytesIn(garbage));
    TryAgain();
    ConnectByDhcp();
    Await(u"list of releases could not be read");
  }
}

TEST_F(InternetPage, TheMachineRestartsForTheNetworkOnlyWhenTheSwitchWasStored) {
  EXPECT_EQ(kNetworkStackVar.Delete(), EFI_SUCCESS);
  host::gFaults.variableWrite = [](std::u16string_view name) { return name == u"NetworkStackVar"; };
  Open();
  setup.Click(u"Yes");
  EXPECT_TRUE(setup.Shows(u"the setting could not be saved"));
  EXPECT_FALSE(setup.WasReset());
  EXPECT_EQ(kEnterJyUpdate.ReadAs<uint8_t>(), 0);

  host::gFaults = {};
  setup.Press(host::kEnter).Click(u"via Internet").Click(u"Next").Click(u"Yes");
  EXPECT_TRUE(setup.WasReset());
  EXPECT_EQ(kEnterJyUpdate.ReadAs<uint8_t>(), 1);
  EXPECT_EQ(ToVector(kNetworkStackVar.Read()), Blob({1, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(kSetupVariable.Read()[SetupByte::NetworkRoms], 6);
}

TEST(InternetUpdate, TheRestartForTheNetworkSaysWhenItDropsUnsavedChanges) {
  host::SetupRig setup;
  const auto ask = [&]() -> host::SetupRig& {
    return setup.OpenTab(u"Tool").Open(u"BIOS Update Utility").Wait(500).Click(u"via Internet").Click(u"Next");
  };
  setup.Enter();
  EXPECT_FALSE(ask().Shows(u"not saved will be lost"));
  setup.Click(u"No").Press(host::kEscape);
  setup.OpenTab(u"Advanced").Choose(u"Firmware TPM", u"Enabled");
  EXPECT_TRUE(ask().Screenshot("internet-unsaved-changes").Shows(u"not saved will be lost"));
  setup.Click(u"No");
  EXPECT_FALSE(setup.WasReset());
}

}  // namespace
}  // namespace update
