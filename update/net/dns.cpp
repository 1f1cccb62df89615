#include "update/net/dns.h"

#include "generated/settings.h"
#include "platform/text.h"
#include "update/net/random.h"

namespace update {
namespace {

constexpr uint16_t kDnsPort = 53;
constexpr size_t kHeaderSize = 12, kQuestionTailSize = 4;
constexpr size_t kLongestLabel = 63, kLongestHost = 253;
constexpr uint8_t kPointerBits = 0xC0;
constexpr uint16_t kTypeA = 1, kClassIn = 1;

constexpr uint16_t kResponse = 0x8000, kRecursionDesired = 0x0100, kRecursionAvailable = 0x0080;

/// Steps over one name, whether it is spelled out or ends in a pointer.
bool SkipDnsName(ByteReader& in) {
  while (const auto length = in.U8()) {
    if (*length == 0) return true;
    if ((*length & kPointerBits) == kPointerBits) return in.Skip(1);
    if (!in.Skip(*length)) return false;
  }
  return false;
}

bool ReadsAsInternetAddress(ByteReader& in) {
  const auto type = in.U16Be(), family = in.U16Be();
  return type == kTypeA && family == kClassIn;
}

/// Reads the header and the question, and gives the number of records that follow.
bool ReadQuestion(Bytes query, ByteReader& in, uint16_t& records) {
  constexpr uint16_t kRecursiveAnswer = kResponse | kRecursionAvailable;
  if (in.U16() != ReadAt<uint16_t>(query)) return Dropped("Transaction ID wrong!\n");
  if ((in.U16Be().value_or(0) & kRecursiveAnswer) != kRecursiveAnswer)
    return Dropped("Query error: not standard query!\n");
  if (in.U16Be() != 1) return Dropped("question count wrong!\n");
  records = in.U16Be().value_or(0);

  const Bytes asked = query.subspan(kHeaderSize, query.size() - kHeaderSize - kQuestionTailSize);
  const auto name = in.Seek(kHeaderSize) ? in.Take(asked.size()) : std::nullopt;
  if (!name || !SameBytes(*name, asked)) return Dropped("question query wrong!\n");
  return ReadsAsInternetAddress(in) || Dropped("Not Type A,Class IN!\n");
}

[[nodiscard]] EFI_STATUS Resolve(DNS_INSTANCE& dns, std::string_view host, std::string_view caller) {
  const uint16_t id = TimeBasedRandom();
  DebugPrint("%a TransactionID = %X\n", caller, id);
  auto query = BuildDnsQuery(id, host);
  if (!query) return EFI_INVALID_PARAMETER;
  RETURN_IF_ERROR(Logged(dns.session.UDPTransmit(*query), "DNSTransmit Fail\n"));

  DebugPrint("DNS Receive\n");
  Buffer answer;
  RETURN_IF_ERROR(Logged(dns.session.UDPReceive(answer), "DNS Receive Fail: %r\n"));
  DebugPrint("RxData size = %d\nRxData = %a\n", answer.size(), HexList(answer));
  const auto address = CheckDnsAnswer(*query, answer);
  if (!address) return kDnsAnswerRejected;
  DebugPrint("RemoteIP = %a\n", Dotted(*address));
  dns.resolved = *address;
  return EFI_SUCCESS;
}

}  // namespace

std::optional<std::vector<uint8_t>> BuildDnsQuery(uint16_t id, std::string_view host) {
  if (host.empty() || host.size() > kLongestHost) return std::nullopt;
  ByteWriter query;
  query.U16Be(id).U16Be(kRecursionDesired).U16Be(1).Zeros(kHeaderSize - query.Size());
  while (!host.empty()) {
    const std::string_view label = NextField(host, '.');
    if (label.empty() || label.size() > kLongestLabel) return std::nullopt;
    query.U8(label.size()).Append(BytesIn(label));
  }
  return query.U8(0).U16Be(kTypeA).U16Be(kClassIn).Take();
}

std::optional<EFI_IPv4_ADDRESS> CheckDnsAnswer(Bytes query, Bytes answer) {
  ByteReader in(answer);
  uint16_t records = 0;
  if (!ReadQuestion(query, in, records)) return std::nullopt;

  while (records-- > 0 && SkipDnsName(in)) {
    const bool isAddress = ReadsAsInternetAddress(in);
    const auto timeToLive = in.U32Be();
    const auto length = in.U16Be();
    if (length) DebugPrint("AnswerLen = %d\n", *length);
    const auto data = timeToLive && length ? in.Take(*length) : std::nullopt;
    if (!data) break;
    if (isAddress && data->size() == sizeof(EFI_IPv4_ADDRESS)) return ReadAt<EFI_IPv4_ADDRESS>(*data);
  }
  DebugPrint("no IP answer!\n");
  return std::nullopt;
}

[[nodiscard]] EFI_STATUS DNSInit(NET_DNS_PROTOCOL*, DNS_INSTANCE** instance, const EFI_IPv4_ADDRESS* mask) {
  DebugPrint("DNS Init Start\n");
  if (!instance || !mask) return EFI_INVALID_PARAMETER;
  *instance = new (std::nothrow) DNS_INSTANCE{.mask = *mask};
  return *instance ? EFI_SUCCESS : Logged(EFI_OUT_OF_RESOURCES, "Allocate memory fail\n");
}

[[nodiscard]] EFI_STATUS DNSConnect(NET_DNS_PROTOCOL*, EFI_HANDLE device, const STATION_CONFIG* routes,
                                    DNS_INSTANCE* instance) {
  if (!device) return EFI_ABORTED;
  if (!instance) return EFI_INVALID_PARAMETER;
  DebugPrint("DNS Connect start\n");
  RETURN_IF_ERROR(instance->session.Open(device, instance->address, instance->mask, instance->server, kDnsPort));
  return routes ? Logged(instance->session.AddDnsRoutes(*routes), "DNS add route table fail\n") : EFI_SUCCESS;
}

[[nodiscard]] EFI_STATUS DNS_GetIPbyName(NET_DNS_PROTOCOL*, DNS_INSTANCE* instance, const char* host) {
  return instance && host ? Resolve(*instance, host, "DNS_GetIPbyName") : EFI_INVALID_PARAMETER;
}

[[nodiscard]] EFI_STATUS DNS_GetIdxIPbyName(NET_DNS_PROTOCOL*, DNS_INSTANCE* instance) {
  return instance ? Resolve(*instance, settings::kIndexHost, "DNS_GetIdxIPbyName") : EFI_INVALID_PARAMETER;
}

}  // namespace update
