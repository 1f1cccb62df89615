// All that a hostile network can send to the Internet update.
#include "board/network/pppoe_framing.h"
#include "tests/fuzz/target.h"
#include "tests/host/host.h"
#include "update/net/dns.h"
#include "update/net/http.h"
#include "update/net/http_body.h"
#include "update/net/ppp/pppoe_client.h"
#include "update/net/unzip.h"

namespace {

using namespace update;

// An Ethernet header of 14 bytes and a payload of 1500.
constexpr size_t kLargestFrame = 1514;

/// Also forgets the log of the last run.
std::string TextOf(Bytes input) {
  host::gRecords.log.clear();
  return {input.begin(), input.end()};
}

/// The input is pieces, each after its length in two bytes. Each is copied, so that reading past it is seen.
template <typename Take>
void ForEachPiece(Bytes input, Take take) {
  host::gRecords.log.clear();
  for (ByteReader in(input); const auto length = in.U16Be();) {
    // A length beyond the end is cut to what is left, so Take has enough bytes: 00 03 61 62 gives
    // the piece 61 62. A length of zero gives an empty piece.
    const Bytes piece = *in.Take(std::min<size_t>(*length, in.Remaining()));
    take(std::vector(piece.begin(), piece.end()));
  }
}

// Puts the link straight into the given states, so that the input reaches the protocol's handler
// without having to negotiate its way there first.
void FuzzLink(Bytes input, PppProtocol protocol, PppState lcp, PppState ipcp) {
  // Whatever the link sends in answer must fit the MRU and parse as one packet with no bytes left
  // over.
  PPP_LINK link({.Login_Name = "user", .Login_Password = "secret"}, [](PppProtocol, Bytes packet) {
    ASSERT(packet.size() <= kPppoeMru && PppPacket::Parse(packet)->whole.size() == packet.size());
  });
  link.lcp = {.state = lcp, .magic = 1};
  link.ipcp.state = ipcp;
  ForEachPiece(input, [&](Bytes packet) {
    link.PppInput(ByteWriter().U16Be(static_cast<uint16_t>(protocol)).Append(packet).View());
  });
}

// Checks the frames that the client sends, for size and form, and drops them. Listen reports
// success, so that discovery can go on.
struct CheckingPort final : FramePort {
  void Send(std::vector<uint8_t> frame) override { ASSERT(frame.size() <= kLargestFrame && PppoeFrame::Parse(frame)); }
  EFI_STATUS Listen(EtherType) override { return EFI_SUCCESS; }
};

}  // namespace

FUZZ_TARGET(dns_answer) {
  host::gRecords.log.clear();
  CheckDnsAnswer(*BuildDnsQuery(0, "a"), input);
}

FUZZ_TARGET(http_header) {
  const auto answer = ReadAnswerHeader(TextOf(input));
  // An answer without a length passes; one that states a length must keep within the largest
  // download.
  ASSERT(!answer || answer->length.value_or(0) <= kLargestDownload);
}

FUZZ_TARGET(http_body) {
  constexpr size_t kLimit = 1 << 20;
  GrowingBuffer body(kLimit);
  ChunkedBody chunks;
  bool whole = true;
  // After the first error no further piece reaches the decoder, as a caller would stop there too.
  ForEachPiece(input, [&](Bytes piece) { whole = whole && !EFI_ERROR(chunks.Take(piece, body)); });
  ASSERT(body.size() <= kLimit);
  Buffer decoded = body.Take();
  // Decoding is tried on a complete body alone, and the limit holds for the unpacked size as well.
  if (whole && chunks.Done() && !EFI_ERROR(DecodeContent(ContentCoding::Gzip, decoded, kLimit)))
    ASSERT(decoded.size() <= kLimit);
}

FUZZ_TARGET(update_index) {
  for (const UPDATE_INDEX_ENTRY& release : AnalyzeIdx(TextOf(input))) ASSERT(!release.name.empty());
}

FUZZ_TARGET(zip_archive) {
  host::gRecords.log.clear();
  std::u16string name;
  Buffer contents;
  // Failure and empty contents must go together: an error leaves nothing behind, and a success has
  // at least one byte.
  ASSERT(EFI_ERROR(UnzipFirstEntry(input, name, contents)) == contents.empty());
}

FUZZ_TARGET(pppoe_frames) {
  CheckingPort port;
  PppoeClient client(port, {}, {});
  client.StartDiscovery();
  ForEachPiece(input, [&](std::vector<uint8_t> frame) {
    // An empty piece stands for a tick of the timer, so the input also decides when timeouts fall
    // between frames.
    frame.empty() ? client.PppoeTimerTick() : client.Receive_PPPOE_Frame(frame);
    const PPPOE_SESSION_DATA session{
        .Type = EtherType::PppoeSession, .VersionAndType = kPppoeVersionAndType, .Protocol = PppProtocol::Ipv4};
    board::WrapIpPacket(session, frame);
    ASSERT(board::UnwrapIpFrame(session, frame) <= frame.size());
  });
}

// These four start LCP while it still negotiates, the two login protocols with LCP open, and IPCP
// with LCP open and its own request sent.
FUZZ_TARGET(lcp) { FuzzLink(input, PppProtocol::Lcp, PppState::ReqSent, PppState::Initial); }
FUZZ_TARGET(pap) { FuzzLink(input, PppProtocol::Pap, PppState::Opened, PppState::Initial); }
FUZZ_TARGET(chap) { FuzzLink(input, PppProtocol::Chap, PppState::Opened, PppState::Initial); }
FUZZ_TARGET(ipcp) { FuzzLink(input, PppProtocol::Ipcp, PppState::Opened, PppState::ReqSent); }
