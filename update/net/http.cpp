#include "update/net/http.h"

#include "platform/text.h"
#include "update/net/unzip.h"

namespace update {
namespace {

constexpr uint16_t kHttpPort = 80;
constexpr uint64_t kHttpOk = 200;
constexpr size_t kLongestPath = 127;
constexpr size_t kLongestHeader = 16 << 10;
constexpr std::string_view kHeaderEnd = "\r\n\r\n";
constexpr size_t npos = std::string_view::npos;

/// An answer must end within each window, or bring this much in it: a server that sends a byte now and then would
/// otherwise hold the download for ever, as it is never silent for long.
constexpr uint64_t kRateWindow = Seconds(30);
constexpr size_t kLeastPerWindow = 30 << 10;

std::string_view AsText(Bytes bytes) { return {reinterpret_cast<const char*>(bytes.data()), bytes.size()}; }

/// Counts what arrives, and tells when a window has brought too little.
class RateFloor {
 public:
  [[nodiscard]] EFI_STATUS Add(size_t bytes) {
    received_ += bytes;
    if (!windowEnded_) return EFI_SUCCESS;
    windowEnded_ = false;
    if (received_ - atWindowStart_ < kLeastPerWindow) return Logged(EFI_TIMEOUT, "HTTP Receive Fail: %r\n");
    atWindowStart_ = received_;
    return EFI_SUCCESS;
  }

 private:
  size_t received_ = 0, atWindowStart_ = 0;
  volatile bool windowEnded_ = false;
  Event window_ = Event::Every(kRateWindow, [this] { windowEnded_ = true; });
};

std::optional<uint64_t> GetResponseCode(std::string_view header) {
  constexpr size_t kCodeOffset = 9, kCodeDigits = 3;
  const size_t start = header.find("HTTP/");
  if (start == npos || header.size() - start < kCodeOffset + kCodeDigits) return std::nullopt;
  const std::string_view digits = header.substr(start + kCodeOffset, kCodeDigits);
  DebugPrint("code[0] = %c\ncode[1] = %c\ncode[2] = %c\n", digits[0], digits[1], digits[2]);
  const auto code = ParseNumber(Widen(digits));
  DebugPrint("GetResponseCode 2 code = %d\n", code.value_or(0));
  return code;
}

std::optional<std::string_view> HeaderField(std::string_view header, std::string_view name) {
  while (!header.empty()) {
    std::string_view line = NextField(header, '\n');
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (EqualIgnoringCase(NextField(line, ':'), name)) return Trimmed(line);
  }
  return std::nullopt;
}

/// Receives up to the header's end. `early` is what came of the body along with it.
[[nodiscard]] EFI_STATUS ReceiveHeader(TCP4_SESSION& session, RateFloor& floor, MutableBytes buffer,
                                       std::string_view& header, Bytes& early) {
  for (size_t size = 0; size < buffer.size();) {
    MutableBytes segment = buffer.subspan(size);
    RETURN_IF_ERROR(session.Receive(segment));
    size += segment.size();
    RETURN_IF_ERROR(floor.Add(segment.size()));
    const std::string_view text = AsText(buffer.first(size));
    if (const size_t end = text.find(kHeaderEnd); end != npos) {
      header = text.substr(0, end);
      early = buffer.first(size).subspan(end + kHeaderEnd.size());
      return EFI_SUCCESS;
    }
  }
  return kHttpFailure;
}

[[nodiscard]] EFI_STATUS ReceiveAnswer(HTTP_INSTANCE& http, Buffer& file) {
  auto start = Buffer::Allocate(kLongestHeader);
  if (!start) return EFI_OUT_OF_RESOURCES;
  RateFloor floor;
  std::string_view header;
  Bytes early;
  RETURN_IF_ERROR(Logged(ReceiveHeader(http.session, floor, *start, header, early), "Fail6\n"));
  // The body is not logged: it is the firmware, and the serial line would take longer than the network.
  DebugPrint(
      "~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~\n%a\n"
      "~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~\n",
      header);

  const auto length = BodyLength(header);
  if (!length) return kHttpFailure;
  DebugPrint("MediaDataSize = %d\n", *length);
  auto body = Buffer::Allocate(*length);
  if (!body) return EFI_OUT_OF_RESOURCES;

  http.expected = *length;
  http.received = CopyBytes(*body, early);
  while (http.received < http.expected) {
    MutableBytes segment = MutableBytes(*body).subspan(http.received);
    RETURN_IF_ERROR(Logged(http.session.Receive(segment), "Fail1\n"));
    http.received += segment.size();
    RETURN_IF_ERROR(floor.Add(segment.size()));
  }
  file = std::move(*body);
  return EFI_SUCCESS;
}

}  // namespace

std::optional<size_t> BodyLength(std::string_view header) {
  if (GetResponseCode(header) != kHttpOk) return std::nullopt;
  // The request offers gzip, but nothing here can decode it.
  if (!EqualIgnoringCase(HeaderField(header, "Content-Encoding").value_or("identity"), "identity")) return std::nullopt;
  const auto length = ParseNumber(Widen(HeaderField(header, "Content-Length").value_or("")));
  return length && *length <= kLargestDownload ? length : std::nullopt;
}

[[nodiscard]] EFI_STATUS SendHttpGet(HTTP_INSTANCE& http, std::string_view host, std::string_view path) {
  const bool breaksRequest = std::any_of(path.begin(), path.end(), [](uint8_t c) { return c <= ' ' || c == '\x7F'; });
  if (path.size() > kLongestPath || breaksRequest) return Logged(kHttpFailure, "GET Fail\n");

  const EFI_STATUS status = http.session.HttpTransmit(Format(
      "GET %a HTTP/1.1\r\nAccept: */*\r\nAccept-Encoding: gzip, deflate\r\nHost: %a\r\nConnection: Keep-Alive\r\n\r\n",
      path, host));
  return EFI_ERROR(status) ? Logged(kHttpFailure, "GET Fail\n") : EFI_SUCCESS;
}

[[nodiscard]] EFI_STATUS HTTP_RecieveFile(HTTP_INSTANCE& http, Buffer& file) {
  DebugPrint("HTTP ReceiveFile1\n");
  const EFI_STATUS status = ReceiveAnswer(http, file);
  DebugPrint("ReceiveFile fin, Status = %r\n", status);
  http.expected = http.received = 0;
  const bool telling =
      status == EFI_CONNECTION_FIN || status == EFI_TIMEOUT || status == EFI_OUT_OF_RESOURCES || status == EFI_ABORTED;
  return EFI_ERROR(status) && !telling ? kHttpFailure : status;
}

[[nodiscard]] EFI_STATUS HTTPInit(NET_HTTP_PROTOCOL*, HTTP_INSTANCE** instance, const EFI_IPv4_ADDRESS* address,
                                  const EFI_IPv4_ADDRESS* mask) {
  DebugPrint("HTTP Init Start\n");
  if (!instance || !address || !mask) return EFI_INVALID_PARAMETER;
  *instance = new (std::nothrow) HTTP_INSTANCE{.address = *address, .mask = *mask};
  return *instance ? EFI_SUCCESS : Logged(EFI_OUT_OF_RESOURCES, "Allocate memory fail\n");
}

[[nodiscard]] EFI_STATUS HTTPConnect(NET_HTTP_PROTOCOL*, EFI_HANDLE device, const STATION_CONFIG* routes,
                                     HTTP_INSTANCE* instance) {
  if (!device) return EFI_ABORTED;
  if (!instance) return EFI_INVALID_PARAMETER;
  DebugPrint("HTTP Connect\n");
  TCP4_SESSION& session = instance->session;
  RETURN_IF_ERROR(session.Open(device, instance->address, instance->mask, instance->server, kHttpPort));
  if (routes) RETURN_IF_ERROR(Logged(session.AddHttpRoutes(*routes), "HTTP add route table fail\n"));
  RETURN_IF_ERROR(session.Connect());
  DebugPrint("HTTP Start\n");
  return EFI_SUCCESS;
}

[[nodiscard]] EFI_STATUS GET_Idx(NET_HTTP_PROTOCOL*, HTTP_INSTANCE* instance, const char* host, const char* path) {
  if (!instance || !host || !path) return EFI_INVALID_PARAMETER;
  RETURN_IF_ERROR(Logged(SendHttpGet(*instance, host, path), "GET_Idx Status = %r\nHTTP_GET cmd fail\n"));
  Buffer text;
  const EFI_STATUS status = HTTP_RecieveFile(*instance, text);
  DebugPrint("HTTP_RecieveFile end, Status = %r\ncontentBufferSize = %d\n", status, text.size());
  RETURN_IF_ERROR(status);

  instance->index = AnalyzeIdx(AsText(text), &instance->indexWellFormed);
  if (const UPDATE_INDEX_ENTRY* newest = NewestRelease(instance->index)) {
    DebugPrint("Final (HTTPptr->IdexDataptr)->Module_name = %s\n", newest->name);
    DebugPrint("Final (HTTPptr->IdexDataptr)->Version = %04d\n", newest->version);
    DebugPrint("Final (HTTPptr->IdexDataptr)->ROMPath = %s\n", newest->path);
    DebugPrint("Final (HTTPptr->IdexDataptr)->Name = %s\n", newest->name);
  }
  return EFI_SUCCESS;
}

[[nodiscard]] EFI_STATUS HTTPDisconnect(NET_HTTP_PROTOCOL*, HTTP_INSTANCE* instance) {
  return instance ? instance->session.Disconnect() : EFI_INVALID_PARAMETER;
}

}  // namespace update
