#include "update/net/http.h"

#include "platform/text.h"
#include "update/net/unzip.h"

namespace update {
namespace {

constexpr uint16_t kHttpPort = 80;
constexpr size_t kLongestPath = 127;
constexpr size_t kLongestHeader = 16 << 10;
/// What one receive takes of a body whose end only its chunks tell.
constexpr size_t kSegmentSize = 64 << 10;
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

/// Control characters and blanks would end the path early, or start another line of the request.
bool IsSendablePath(std::string_view path) {
  return path.size() <= kLongestPath &&
         std::none_of(path.begin(), path.end(), [](uint8_t c) { return c <= ' ' || c == '\x7F'; });
}

/// Receives one segment of the answer.
[[nodiscard]] EFI_STATUS ReceiveSegment(HTTP_INSTANCE& http, RateFloor& floor, MutableBytes& segment) {
  RETURN_IF_ERROR(http.session.Receive(segment));
  http.heard += segment.size();
  return floor.Add(segment.size());
}

/// Receives up to the header's end. `early` is what came of the body along with it.
[[nodiscard]] EFI_STATUS ReceiveHeader(HTTP_INSTANCE& http, RateFloor& floor, MutableBytes buffer,
                                       std::string_view& header, Bytes& early) {
  for (size_t size = 0; size < buffer.size();) {
    MutableBytes segment = buffer.subspan(size);
    RETURN_IF_ERROR(ReceiveSegment(http, floor, segment));
    size += segment.size();
    const std::string_view text = AsText(buffer.first(size));
    if (const size_t end = text.find(kHeaderEnd); end != npos) {
      header = text.substr(0, end);
      early = buffer.first(size).subspan(end + kHeaderEnd.size());
      return EFI_SUCCESS;
    }
  }
  return kHttpFailure;
}

/// A body of the length given. Reading stops at its end, so that the next answer starts where it should.
[[nodiscard]] EFI_STATUS ReceiveSizedBody(HTTP_INSTANCE& http, RateFloor& floor, size_t length, Bytes early,
                                          Buffer& file) {
  auto body = Buffer::Allocate(length);
  if (!body) return EFI_OUT_OF_RESOURCES;
  http.expected = length;
  http.received = CopyBytes(*body, early);
  if (early.size() > length) http.reusable = false;
  while (http.received < http.expected) {
    MutableBytes segment = MutableBytes(*body).subspan(http.received);
    RETURN_IF_ERROR(Logged(ReceiveSegment(http, floor, segment), "Fail1\n"));
    http.received += segment.size();
  }
  file = std::move(*body);
  return EFI_SUCCESS;
}

/// A body in chunks, whose size is known only at its end.
[[nodiscard]] EFI_STATUS ReceiveChunkedBody(HTTP_INSTANCE& http, RateFloor& floor, Bytes early, Buffer& file) {
  GrowingBuffer body(kLargestDownload);
  ChunkedBody chunks;
  RETURN_IF_ERROR(chunks.Take(early, body));
  auto segments = Buffer::Allocate(kSegmentSize);
  if (!segments) return EFI_OUT_OF_RESOURCES;
  while (!chunks.Done()) {
    MutableBytes segment = *segments;
    RETURN_IF_ERROR(Logged(ReceiveSegment(http, floor, segment), "Fail1\n"));
    http.received += segment.size();
    RETURN_IF_ERROR(chunks.Take(segment, body));
  }
  if (chunks.Overran()) http.reusable = false;
  file = body.Take();
  return EFI_SUCCESS;
}

/// A body that ends where the server closes the connection. A reset or silence is no end, and fails.
[[nodiscard]] EFI_STATUS ReceiveBodyUntilClose(HTTP_INSTANCE& http, RateFloor& floor, Bytes early, Buffer& file) {
  GrowingBuffer body(kLargestDownload);
  RETURN_IF_ERROR(body.Append(early));
  http.received = body.size();
  for (;;) {
    MutableBytes room;
    RETURN_IF_ERROR(body.Room(room));
    const EFI_STATUS status = ReceiveSegment(http, floor, room);
    if (status == EFI_CONNECTION_FIN) break;
    RETURN_IF_ERROR(Logged(status, "Fail1\n"));
    body.Filled(room.size());
    http.received += room.size();
  }
  DebugPrint("HTTP body ended by the server's close after %d bytes\n", body.size());
  file = body.Take();
  return EFI_SUCCESS;
}

[[nodiscard]] EFI_STATUS ReceiveBody(HTTP_INSTANCE& http, RateFloor& floor, const HttpAnswer& answer, Bytes early,
                                     Buffer& file) {
  switch (answer.end) {
    case BodyEnd::Length: return ReceiveSizedBody(http, floor, *answer.length, early, file);
    case BodyEnd::LastChunk: return ReceiveChunkedBody(http, floor, early, file);
    case BodyEnd::Close: return ReceiveBodyUntilClose(http, floor, early, file);
  }
  return kHttpFailure;
}

[[nodiscard]] EFI_STATUS ReceiveAnswer(HTTP_INSTANCE& http, Buffer& file) {
  auto start = Buffer::Allocate(kLongestHeader);
  if (!start) return EFI_OUT_OF_RESOURCES;
  RateFloor floor;
  std::string_view header;
  Bytes early;
  RETURN_IF_ERROR(Logged(ReceiveHeader(http, floor, *start, header, early), "Fail6\n"));
  // The body is not logged: it is the firmware, and the serial line would take longer than the network.
  DebugPrint(
      "~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~\n%a\n"
      "~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~\n",
      header);

  const auto answer = ReadAnswerHeader(header);
  if (!answer) return kHttpFailure;
  DebugPrint("MediaDataSize = %d\n", answer->length.value_or(0));
  http.reusable = answer->keepsConnection;
  RETURN_IF_ERROR(ReceiveBody(http, floor, *answer, early, file));
  return DecodeContent(answer->coding, file, kLargestDownload);
}

/// What the connection may have done before the server answered: it may have closed it in the meantime.
bool MayBeClosedUnanswered(const HTTP_INSTANCE& http, EFI_STATUS status) {
  const bool given = status == EFI_ABORTED || status == EFI_TIMEOUT || status == EFI_OUT_OF_RESOURCES;
  return EFI_ERROR(status) && !given && http.heard == 0;
}

/// A new connection, in place of the one before.
[[nodiscard]] EFI_STATUS OpenConnection(HTTP_INSTANCE& http) {
  // The old one is gone whether or not the server takes the goodbye.
  (void)http.session.Disconnect();
  http.answers = 0;
  TCP4_SESSION& session = http.session;
  RETURN_IF_ERROR(session.Open(http.device, http.address, http.mask, http.server, kHttpPort));
  if (http.routes) RETURN_IF_ERROR(Logged(session.AddHttpRoutes(*http.routes), "HTTP add route table fail\n"));
  return session.Connect();
}

/// One request and its answer. A connection that the server will not keep is closed at once.
[[nodiscard]] EFI_STATUS Exchange(HTTP_INSTANCE& http, std::string_view host, std::string_view path, Buffer& file) {
  http.heard = 0;
  http.reusable = false;
  EFI_STATUS status = SendHttpGet(http, host, path);
  if (!EFI_ERROR(status)) status = HTTP_RecieveFile(http, file);
  if (!EFI_ERROR(status) && http.reusable) {
    ++http.answers;
  } else {
    DebugPrint("HTTP connection closed after the answer\n");
    (void)http.session.Disconnect();  // The next request opens another.
  }
  return status;
}

}  // namespace

[[nodiscard]] EFI_STATUS SendHttpGet(HTTP_INSTANCE& http, std::string_view host, std::string_view path) {
  if (!IsSendablePath(path)) return Logged(kHttpFailure, "GET Fail\n");
  const EFI_STATUS status = http.session.HttpTransmit(Format(
      "GET %a HTTP/1.1\r\nAccept: */*\r\nAccept-Encoding: gzip, deflate\r\nHost: %a\r\nConnection: Keep-Alive\r\n\r\n",
      path, host));
  return Logged(status, "GET Fail\n");
}

[[nodiscard]] EFI_STATUS HTTP_RecieveFile(HTTP_INSTANCE& http, Buffer& file) {
  DebugPrint("HTTP ReceiveFile1\n");
  const EFI_STATUS status = ReceiveAnswer(http, file);
  DebugPrint("ReceiveFile fin, Status = %r\n", status);
  http.expected = http.received = 0;
  if (EFI_ERROR(status)) http.reusable = false;
  const bool telling = status == EFI_CONNECTION_FIN || status == EFI_TIMEOUT || status == EFI_OUT_OF_RESOURCES ||
                       status == EFI_ABORTED || status == EFI_CRC_ERROR || status == EFI_BAD_BUFFER_SIZE;
  return EFI_ERROR(status) && !telling ? kHttpFailure : status;
}

EFI_STATUS HttpGetFile(HTTP_INSTANCE& http, std::string_view host, std::string_view path, Buffer& file) {
  if (!IsSendablePath(path)) return Logged(kHttpFailure, "GET Fail\n");
  if (!http.session.IsOpen()) RETURN_IF_ERROR(Logged(OpenConnection(http), "HTTP connect again = %r\n"));
  const bool reused = http.answers > 0;
  const EFI_STATUS status = Exchange(http, host, path, file);
  if (!reused || !MayBeClosedUnanswered(http, status)) return status;
  // A server may close an idle connection at any time, even as the request goes out. Nothing of it was answered, so
  // it is asked again.
  DebugPrint("HTTP connection closed by the server before the answer; connecting again\n");
  RETURN_IF_ERROR(Logged(OpenConnection(http), "HTTP connect again = %r\n"));
  return Exchange(http, host, path, file);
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
  instance->device = device;
  instance->routes = routes ? std::optional(*routes) : std::nullopt;
  RETURN_IF_ERROR(OpenConnection(*instance));
  DebugPrint("HTTP Start\n");
  return EFI_SUCCESS;
}

[[nodiscard]] EFI_STATUS GET_Idx(NET_HTTP_PROTOCOL*, HTTP_INSTANCE* instance, const char* host, const char* path) {
  if (!instance || !host || !path) return EFI_INVALID_PARAMETER;
  Buffer text;
  const EFI_STATUS status = HttpGetFile(*instance, host, path, text);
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
