#include <gtest/gtest.h>
#include <sanitizer/allocator_interface.h>

#include "platform/algorithm.h"
#include "platform/text.h"
#include "tests/host/host.h"
#include "tests/support/update/fake_network.h"
#include "update/internet/update_server.h"
#include "update/net/ppp/md5.h"
#include "update/net/ppp/pppoe_service.h"

namespace update {
namespace {

using host::Blob;
using host::Hex;
using enum PppState;

TEST(PppLink, AnswersEachPacketAndMovesAsItsStateSays) {
  constexpr char kLcpRequest[] = "c021 0101000e 010405d4 0506 11223344";
  constexpr char kIpcpRequest[] = "8021 01010016 0306 00000000 8106 00000000 8306 00000000";
  const struct {
    const char* what;
    PppState before;
    std::string in, out;
    PppState after;
  } cases[] = {
      {"acceptable", ReqSent, "c021 0107000c 010405d4 0304c023 0000", "c021 0207000c 010405d4 0304c023", AckSent},
      {"no options", AckRcvd, "c021 01070004", "c021 02070004", Opened},
      {"unknown option", ReqSent, "c021 0107000c 010405d4 0404c025", "c021 04070008 0404c025", ReqSent},
      {"a Nak goes first", ReqSent, "c021 0107000c 0404c025 0304c227", "c021 03070008 0304c023", ReqSent},
      {"CHAP with MD5", ReqSent, "c021 01070009 0305c22305", "c021 02070009 0305c22305", AckSent},
      {"MS-CHAPv2", ReqSent, "c021 01070009 0305c22381", "c021 03070008 0304c023", ReqSent},
      {"CHAP without its algorithm", ReqSent, "c021 01070008 0304c223", "c021 03070008 0304c023", ReqSent},
      {"asked again", AckSent, "c021 01070004", std::string(kLcpRequest) + "c021 02070004", AckSent},
      {"renegotiation", Opened, "c021 01070004", std::string(kLcpRequest) + "c021 02070004", AckSent},
      {"option of length 0", ReqSent, "c021 01070006 0900", "", ReqSent},
      {"option past the end", ReqSent, "c021 01070008 0506 0000 0000", "", ReqSent},
      {"option too short", ReqSent, "c021 01070007 0303c0", "", ReqSent},
      {"packet past the end", Opened, "c021 09070100 00000000", "", Opened},
      {"ack", AckSent, "c021 02010004", "", Opened},
      {"nak", AckSent, "c021 03010008 01040100", "c021 0101000e 01040100 0506 11223344", AckSent},
      {"a smaller MRU", ReqSent, "c021 03010008 01040578", "c021 0101000e 01040578 0506 11223344", ReqSent},
      {"a larger MRU", AckRcvd, "c021 03010008 010405dc", kLcpRequest, ReqSent},
      {"no MRU", ReqSent, "c021 04010008 010405d4", "c021 0101000a 0506 11223344", ReqSent},
      {"no magic", AckSent, "c021 0401000a 0506 11223344", "c021 01010008 010405d4", AckSent},
      {"rejected after the Ack", AckRcvd, "c021 04010008 010405d4", "c021 0101000a 0506 11223344", ReqSent},
      {"echo", Opened, "c021 09070009 aabbccdd ee", "c021 0a070009 11223344 ee", Opened},
      {"short echo", Opened, "c021 09070005 aa", "", Opened},
      {"terminate", Opened, "c021 05070005 aa", "c021 06070005 aa", Stopping},
      {"terminated", Stopping, "c021 06070004", "", Stopped},
      {"unknown code", Opened, "c021 0c070004", "c021 07070008 0c070004", Opened},
      {"unknown protocol", Opened, "0057 6007ffff aa", "c021 0807000b 0057 6007ffff aa", Opened},

      {"the peer's address", ReqSent, "8021 0107000a 0306 0a000001", "8021 0207000a 0306 0a000001", AckSent},
      {"is not taken as ours", Opened, "8021 0107000a 0306 0a000001",
       std::string(kIpcpRequest) + "8021 0207000a 0306 0a000001", AckSent},
      {"asked for a name server", ReqSent, "8021 01070010 0306 0a000001 8106 00000000", "8021 0407000a 8106 00000000",
       ReqSent},
      {"assigned", AckSent, "8021 03010010 0306 0a000037 8106 0a000002",
       "8021 01010016 0306 0a000037 8106 0a000002 8306 00000000", AckSent},
      {"a hint among others", ReqSent, "8021 03010010 0206 002d0f01 0306 0a000037",
       "8021 01010016 0306 0a000037 8106 00000000 8306 00000000", ReqSent},
      {"short address", AckSent, "8021 03010008 0304 0a00", "", AckSent},
      {"no second name server", AckSent, "8021 0401000a 8306 00000000", "8021 01010010 0306 00000000 8106 00000000",
       AckSent},
      {"no address", AckSent, "8021 0401000a 0306 00000000", "", Stopped},
      {"too early", Initial, "8021 01070004", "", Initial},
  };
  for (const auto& c : cases) {
    ByteWriter sent;
    PPP_LINK link(
        {}, [&](PppProtocol protocol, Bytes packet) { sent.U16Be(static_cast<uint16_t>(protocol)).Append(packet); });
    link.lcp.magic = 0x11223344;
    PppState& state = c.in.starts_with("8021") ? link.ipcp.state : link.lcp.state;
    state = c.before;
    link.PppInput(Hex(c.in));
    EXPECT_EQ(sent.Take(), Hex(c.out)) << c.what;
    EXPECT_EQ(state, c.after) << c.what;
  }
}

TEST(PppLink, OurOwnMagicNumberIsAnsweredWithAnother) {
  Blob sent;
  PPP_LINK link({}, [&](PppProtocol, Bytes packet) { sent = ToVector(packet); });
  link.lcp.state = ReqSent;
  link.PppInput(ByteWriter().Append(Hex("c021 0107000a 0506")).U32Be(link.lcp.magic).View());
  ASSERT_EQ(sent.size(), 10u);
  EXPECT_EQ(sent[0], 3);
  EXPECT_NE(ByteReader(Bytes(sent).last(4)).U32Be(), link.lcp.magic);
}

TEST(PppLink, ANakOfOurMagicNumberBringsARequestWithAnother) {
  Blob sent;
  PPP_LINK link({}, [&](PppProtocol, Bytes packet) { sent = ToVector(packet); });
  link.lcp.state = AckRcvd;
  const uint32_t before = link.lcp.magic;
  link.PppInput(ByteWriter().Append(Hex("c021 0301000a 0506")).U32Be(before).View());
  ASSERT_EQ(sent.size(), 14u);
  EXPECT_EQ(sent[0], 1);
  EXPECT_NE(ByteReader(Bytes(sent).last(4)).U32Be(), before);
  EXPECT_EQ(link.lcp.state, ReqSent);
}

#if __has_feature(address_sanitizer)
/// Each block that is freed while it is set is searched for it.
std::string_view gWatchedSecret;
bool gSecretFreed = false;

void NoteFreedSecret(const volatile void* block) {
  if (gWatchedSecret.empty() || !block) return;
  const size_t size = __sanitizer_get_allocated_size(const_cast<const void*>(block));
  const auto* bytes = static_cast<const char*>(const_cast<const void*>(block));
  if (std::string_view(bytes, size).find(gWatchedSecret) != std::string_view::npos) gSecretFreed = true;
}

TEST(PppLink, TheAnswerToAChallengeLeavesNoCopyOfThePasswordInFreedMemory) {
  static const bool installed =
      __sanitizer_install_malloc_and_free_hooks([](const volatile void*, size_t) {}, NoteFreedSecret);
  ASSERT_TRUE(installed);
  constexpr std::string_view kSecret = "a password of some length";
  PPPOE_CONFIG config{};
  std::copy(kSecret.begin(), kSecret.end(), config.Login_Password);
  Blob sent;
  PPP_LINK link(config, [&](PppProtocol, Bytes packet) { sent = ToVector(packet); });
  link.lcp.state = Opened;
  const Blob challenge = Hex("c223 01070015 10 00112233445566778899aabbccddeeff");
  gWatchedSecret = kSecret;
  link.PppInput(challenge);
  gWatchedSecret = {};
  EXPECT_EQ(sent.size(), 21u);
  EXPECT_FALSE(gSecretFreed);
}
#endif

TEST(PppoeLog, LeavesOutAPasswordThatARejectionQuotes) {
  for (const char* packet : {"c021 0907000a 00000000 1234", "c021 0807000f c023 01010009 0161 027077",
                             "c021 07070013 0807000f c023 01010009 0161 027077"})
    PppoeFrame{.type = EtherType::PppoeSession, .payload = Hex(packet)}.Log("frame");
  EXPECT_NE(host::gRecords.log.find("12 34"), std::string::npos);
  EXPECT_EQ(host::gRecords.log.find("70 77"), std::string::npos);
}

/// The times after the first, in units of `unit` milliseconds, rounded.
std::vector<uint64_t> Offsets(const std::vector<uint64_t>& times, uint64_t unit = 1000) {
  std::vector<uint64_t> offsets;
  for (const uint64_t time : times) offsets.push_back((time - times.front() + unit / 2) / unit);
  return offsets;
}

/// An access concentrator that says all it has to say at once, unless it is told to be slow.
class Pppoe : public testing::Test {
 protected:
  static constexpr EthernetAddress kConcentrator = {2, 0, 0, 0, 0, 9};
  static constexpr uint16_t kSession = 0x0102;
  static constexpr std::string_view kAccount = "an account whose name has forty letters.", kPassword = "Swordfish";
  static constexpr char kService[] = "0101 0004 42494f53", kName[] = "0102 0001 41";
  static constexpr char kPeersIpcpRequest[] = "8021 0101000a 0306 0a000001";

  Pppoe() {
    network.peer = [this](Bytes bytes) {
      const PppoeFrame frame = *PppoeFrame::Parse(bytes);
      if (frame.code == PppoeCode::Session) return OnPacket(frame.payload);
      codes.push_back(frame.code);
      sentAt.push_back(host::NowMs());
      const PppoeTags tags = PppoeTags::Parse(frame.payload).value();
      services.emplace_back();
      for (const Bytes service : tags.services) services.back().emplace_back(AsciiIn(service));
      if (frame.code == PppoeCode::Padr || frame.code == PppoeCode::Padt)
        relays.push_back(ToVector(tags.relay.value_or(Bytes())));
      const Blob uniq = ByteWriter().Append(Hex("0103 0004")).U32(tags.hostUniq.value_or(0)).Take();
      if (frame.code == PppoeCode::Padi && offer)
        Say(PppoeCode::Pado, 0, ByteWriter().Append(Hex(*offer)).Append(uniq).View());
      if (frame.code == PppoeCode::Padr)
        Say(PppoeCode::Pads, kSession, ByteWriter().Append(Hex(granted)).Append(uniq).View(), granter);
    };
  }

  // The server hangs up as it goes, when the records of what was sent are gone.
  ~Pppoe() override {
    network.peer = [](Bytes) {};
  }

  void Say(PppoeCode code, uint16_t session, Bytes payload, const EthernetAddress& from = kConcentrator) {
    const EtherType type = code == PppoeCode::Session ? EtherType::PppoeSession : EtherType::PppoeDiscovery;
    Blob frame = PppoeFrame{host::kCardAddress, from, type, code, session, payload}.Encode();
    const auto late = lateBy.find(code);
    if (late == lateBy.end()) return network.arriving.push_back(std::move(frame));
    delayed.push_back(Event::After(Milliseconds(late->second), [this, frame] { network.arriving.push_back(frame); }));
  }
  void Say(std::string_view packet) { Say(PppoeCode::Session, kSession, Hex(packet)); }

  void Admit(std::string_view verdict) {
    Say(verdict);
    if (!ipcpWaits) Say(kPeersIpcpRequest);
    Say(verdict);
  }

  void OnPacket(Bytes payload) {
    const auto is = [&](std::string_view start) { return SameBytes(payload.first(3), Hex(start)); };
    const Bytes data = payload.subspan(6);
    if (is("c021 01")) lcpRequestedAt.push_back(host::NowMs());
    if (mute) return;
    if (is("c021 01")) {
      if (lcpRequestedAt.size() <= lcpIgnored) return;
      lcpRequests.push_back(ToVector(payload));
      if (hangUp) return Say(PppoeCode::Padt, kSession, {});
      if (nakMru && lcpRequests.size() == 1) return Say("c021 03010008 01040578");
      network.arriving.emplace_back();
      Say("c021 02010004");
      const std::string option = authentication == "c223" ? "0305 c223 05" : "0304" + authentication;
      Say(authentication.empty() ? "c021 01010004" : Format("c021 0101%04x ", 4 + Hex(option).size()) + option);
      if (authentication == "c223") Say("c223 012a0008 03 616263");
    } else if (is("c023 01")) {
      papIdentifiers.push_back(payload[3]);
      if (papIdentifiers.size() <= papIgnored) return;
      const Blob expected = ByteWriter()
                                .U8(kAccount.size())
                                .Append(BytesIn(kAccount))
                                .U8(kPassword.size())
                                .Append(BytesIn(kPassword))
                                .Take();
      SameBytes(data, expected) ? Admit("c023 02010004") : Say("c023 03010004");
    } else if (is("c223 02")) {
      const Blob expected =
          ByteWriter().U8(16).Append(Md5Digest(BytesIn(Format("*%aabc", kPassword)))).Append(BytesIn(kAccount)).Take();
      SameBytes(data, expected) ? Admit("c223 032a0004") : Say("c223 042a0004");
    } else if (is("8021 01")) {
      ipcpRequestedAt.push_back(host::NowMs());
      if (ipcpRequestedAt.size() <= ipcpIgnored) return;
      if (data[2] != 0) return Say("8021 02020004");
      if (authentication.empty() || ipcpWaits) Say(kPeersIpcpRequest);
      Say("8021 03010010 0306 0a000037 8106 0a000002");
    }
  }

  EFI_STATUS Connect(std::string_view password = kPassword) {
    codes.clear();
    sentAt.clear();
    relays.clear();
    lcpRequests.clear();
    lcpRequestedAt.clear();
    ipcpRequestedAt.clear();
    services.clear();
    papIdentifiers.clear();
    network.arriving.clear();
    return server.ConnectByPppoe(Widen(kAccount) + u" and more", Widen(password));
  }

  host::Network& network = host::AddNetworkCard();
  UpdateServer server;
  std::optional<std::string> offer = std::string(kService) + kName;
  std::string granted = kService, authentication;
  EthernetAddress granter = kConcentrator;
  bool mute = false, hangUp = false, nakMru = false;
  /// The peer's IPCP asks only once it has heard our request.
  bool ipcpWaits = false;
  /// How long the concentrator takes to answer a discovery frame with one of these.
  std::map<PppoeCode, uint64_t> lateBy;
  std::vector<Event> delayed;
  /// A peer's PPP may start some time after its concentrator granted the session.
  size_t papIgnored = 0, lcpIgnored = 0, ipcpIgnored = 0;
  std::vector<PppoeCode> codes;
  /// The Service-Name tags of each discovery frame that was sent.
  std::vector<std::vector<std::string>> services;
  std::vector<uint64_t> sentAt, lcpRequestedAt, ipcpRequestedAt;
  std::vector<Blob> relays, lcpRequests;
  std::vector<uint8_t> papIdentifiers;
};

TEST_F(Pppoe, EachAuthenticationEndsInASessionThatIsPublishedUntilItStops) {
  for (const char* kind : {"c023", "c223", ""}) {
    SCOPED_TRACE(authentication = kind);
    ASSERT_EQ(Connect(), EFI_SUCCESS) << host::gRecords.log;
    EXPECT_EQ(network.connectedFrom, (EFI_IPv4_ADDRESS{10, 0, 0, 55}));
    EXPECT_EQ(network.nameServersAsked.back(), (EFI_IPv4_ADDRESS{10, 0, 0, 2}));
    const auto& data = *Locate<PPPOE_SESSION_DATA>();
    EXPECT_EQ(ToVector(BytesOf(data)), Hex("01 020000000001 020000000009 00 6488 11 00 0102 2100"));

    server.Disconnect();
    EXPECT_FALSE(data.Active);
    EXPECT_EQ(codes, (std::vector{PppoeCode::Padi, PppoeCode::Padr, PppoeCode::Padt}));
    EXPECT_EQ(network.held, 0);
  }
  for (const std::string& secret : {std::string(kPassword), HexList(BytesIn(kAccount).first(8), "%02x ")}) {
    EXPECT_EQ(host::gRecords.log.find(secret), std::string::npos);
  }
}

TEST_F(Pppoe, AWrongPasswordOrAPeerGoneSilentEndsTheSession) {
  for (const char* kind : {"c023", "c223"}) {
    authentication = kind;
    EXPECT_EQ(Connect("wrong"), EFI_INVALID_PARAMETER) << kind;
  }
  mute = true;
  EXPECT_EQ(Connect(), EFI_UNSUPPORTED);
  EXPECT_NE(host::gRecords.log.find("LCP_FAIL"), std::string::npos);
  EXPECT_EQ(Offsets(lcpRequestedAt), (std::vector<uint64_t>{0, 3, 6, 9, 12, 15, 18, 21, 24, 27}));
  EXPECT_NEAR(host::NowMs() - lcpRequestedAt.front(), 30'000, 100);
  EXPECT_EQ(codes.back(), PppoeCode::Padt);
  EXPECT_EQ(network.held, 0);
}

TEST_F(Pppoe, APeerWhosePppListensOnlyLaterHearsTheRequestAgain) {
  authentication = "c023";
  lcpIgnored = 1;
  ASSERT_EQ(Connect(), EFI_SUCCESS) << host::gRecords.log;
  EXPECT_EQ(Offsets(lcpRequestedAt), (std::vector<uint64_t>{0, 3}));
}

TEST_F(Pppoe, IpcpAsksFirstAndAsksAgainWhileItsRequestGoesUnanswered) {
  const struct {
    const char* authentication;
    bool peerWaits;
    size_t lost;
    std::vector<uint64_t> requests;
    EFI_STATUS status = EFI_SUCCESS;
  } cases[] = {
      {"c023", true, 0, {0, 0}},
      {"c223", true, 1, {0, 3, 3}},
      {"c023", false, 1, {0, 3, 3}},
      {"", false, 2, {0, 3, 6, 6}},
      {"c223", false, 100, {0, 3, 6, 9, 12, 15, 18, 21, 24, 27}, EFI_UNSUPPORTED},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "\"" << c.authentication << "\", lost " << c.lost);
    authentication = c.authentication;
    ipcpWaits = c.peerWaits;
    ipcpIgnored = c.lost;
    ASSERT_EQ(Connect(), c.status) << host::gRecords.log.substr(host::gRecords.log.size() - 2000);
    EXPECT_EQ(Offsets(ipcpRequestedAt), c.requests);
    server.Disconnect();
    EXPECT_EQ(network.held, 0);
  }
  EXPECT_NE(host::gRecords.log.find("IPCP_FAIL"), std::string::npos);
}

TEST_F(Pppoe, DiscoveryAsksForAnyServiceAndSessionsForTheOneOffered) {
  const struct {
    const char* what;
    std::string offered, granted, requested;
  } cases[] = {
      {"the firmware's own", kService, kService, "BIOS"},
      {"a provider's", "0101 0008 696e7465726e6574", "0101 0008 696e7465726e6574", "internet"},
      {"any", "0101 0000", "0101 0000", ""},
      {"the first of two", "0101 0001 58 0101 0004 42494f53", "0101 0001 58", "X"},
      {"any, and granted under a name", "0101 0000", "0101 0001 58", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    offer = c.offered + kName;
    granted = c.granted;
    ASSERT_EQ(Connect(), EFI_SUCCESS) << host::gRecords.log.substr(host::gRecords.log.size() - 2000);
    ASSERT_EQ(codes, (std::vector{PppoeCode::Padi, PppoeCode::Padr}));
    EXPECT_EQ(services, (std::vector<std::vector<std::string>>{{""}, {c.requested}}));
    server.Disconnect();
  }
}

TEST_F(Pppoe, DiscoveryWaitsTwiceAsLongForEachAnswerAndStartsAgainWhenARequestGoesUnanswered) {
  const std::string good = *offer;
  const std::optional<std::string> badOffers[] = {
      std::nullopt, kService, kName, good + "0203 0000", good + "0103 0003 000000", good + "0104 ffff",
  };
  const std::vector<uint64_t> doubling = {0, 5, 15, 35, 75};  // Tenths of a second.
  for (const auto& bad : badOffers) {
    offer = bad;
    const uint64_t start = host::NowMs();
    EXPECT_EQ(Connect(), EFI_UNSUPPORTED);
    EXPECT_EQ(codes, std::vector(5, PppoeCode::Padi)) << bad.value_or("none");
    EXPECT_EQ(Offsets(sentAt, 100), doubling) << bad.value_or("none");
    EXPECT_NEAR(host::NowMs() - start, 10'000, 100);
  }

  // A PADR that goes unanswered takes discovery back to a PADI, which gets the time that is left.
  offer = good;
  granter = {2, 0, 0, 0, 0, 66};
  const uint64_t start = host::NowMs();
  EXPECT_EQ(Connect(), EFI_UNSUPPORTED);
  std::vector<PppoeCode> twice = {PppoeCode::Padi, PppoeCode::Padr, PppoeCode::Padr,
                                  PppoeCode::Padr, PppoeCode::Padr, PppoeCode::Padr};
  twice.insert(twice.end(), twice.begin(), twice.end());
  ASSERT_EQ(codes, twice);
  EXPECT_EQ(Offsets({sentAt.begin() + 1, sentAt.begin() + 6}, 100), doubling);
  EXPECT_EQ(Offsets({sentAt.begin() + 7, sentAt.end()}, 100), doubling);
  EXPECT_NEAR(sentAt[6] - sentAt[1], 10'000, 100);
  EXPECT_NEAR(host::NowMs() - start, 20'000, 200);

  granter = kConcentrator;
  granted = "0101 0001 58";
  EXPECT_EQ(Connect(), EFI_UNSUPPORTED);
  EXPECT_EQ(codes, (std::vector{PppoeCode::Padi, PppoeCode::Padr, PppoeCode::Padt}));
  EXPECT_EQ(network.held, 0);
}

TEST_F(Pppoe, AConcentratorThatAnswersLateIsHeardWhateverRequestItAnswers) {
  lateBy = {{PppoeCode::Pado, 1200}, {PppoeCode::Pads, 1200}};
  ASSERT_EQ(Connect(), EFI_SUCCESS) << host::gRecords.log;
  EXPECT_EQ(codes, (std::vector{PppoeCode::Padi, PppoeCode::Padi, PppoeCode::Padr, PppoeCode::Padr}));
  server.Disconnect();
}

TEST_F(Pppoe, ARelayALostAuthenticationAndASmallerMruAreMetAsTheRfcsAsk) {
  offer = *offer + "0110 0002 abcd";
  authentication = "c023";
  papIgnored = 1;
  nakMru = true;
  ASSERT_EQ(Connect(), EFI_SUCCESS) << host::gRecords.log;
  ASSERT_EQ(lcpRequests.size(), 2u);
  EXPECT_EQ(ToVector(Bytes(lcpRequests[1]).subspan(6, 4)), Hex("0104 0578"));
  ASSERT_EQ(papIdentifiers.size(), 2u);
  EXPECT_NE(papIdentifiers[0], papIdentifiers[1]);
  server.Disconnect();
  EXPECT_EQ(relays, (std::vector{Hex("abcd"), Hex("abcd")}));
}

TEST_F(Pppoe, APadtEndsTheSessionAtOnceInItsNegotiationAndUnderADownload) {
  hangUp = true;
  uint64_t start = host::NowMs();
  EXPECT_EQ(Connect(), EFI_UNSUPPORTED);
  EXPECT_LT(host::NowMs() - start, 1000);
  server.Disconnect();
  EXPECT_EQ(codes, (std::vector{PppoeCode::Padi, PppoeCode::Padr}));

  hangUp = false;
  authentication = "c023";
  ASSERT_EQ(Connect(), EFI_SUCCESS);
  network.web["/pub/new.zip"] = host::HttpOk(Blob(100'000));
  network.segmentPauseMs = 1000;
  Say(PppoeCode::Padt, kSession, {});
  start = host::NowMs();
  Bytes image;
  EXPECT_EQ(server.Download({.name = u"new.zip", .path = u"/pub"}, {}, image), EFI_ABORTED);
  EXPECT_LT(host::NowMs() - start, 1000);
  EXPECT_FALSE(Locate<PPPOE_SESSION_DATA>()->Active);
  server.Disconnect();
  EXPECT_EQ(codes, (std::vector{PppoeCode::Padi, PppoeCode::Padr}));
  EXPECT_EQ(network.held, 0);
}

}  // namespace
}  // namespace update
