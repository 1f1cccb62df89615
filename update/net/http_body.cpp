#include "update/net/http_body.h"

#include "platform/text.h"
#include "update/net/log.h"
#include "update/net/unzip.h"

namespace update {
namespace {

constexpr uint64_t kHttpOk = 200;
constexpr size_t npos = std::string_view::npos;
/// A chunk's size line may carry extensions, which are ignored; this much of one is read.
constexpr size_t kLongestLine = 1024;
constexpr size_t kLongestTrailer = 16 << 10;
constexpr size_t kMostSizeDigits = 15;
constexpr std::string_view kBlanks = " \t";

std::string_view WithoutBlanks(std::string_view text) {
  text.remove_prefix(std::min(text.size(), text.find_first_not_of(kBlanks)));
  return text.substr(0, text.find_last_not_of(kBlanks) + 1);
}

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

/// An HTTP/1.0 server closes the connection after each answer unless it says otherwise.
bool IsHttp10(std::string_view header) {
  constexpr std::string_view kVersion10 = "HTTP/1.0";
  const size_t start = header.find(kVersion10.substr(0, 5));
  return start != npos && header.substr(start).starts_with(kVersion10);
}

/// The values of every field of that name, as one list: a field may be repeated, or list its values itself. Nothing
/// when the header has no such field.
std::optional<std::string> Field(std::string_view header, std::string_view name) {
  std::optional<std::string> list;
  NextField(header, '\n');  // The status line.
  while (!header.empty()) {
    std::string_view line = NextField(header, '\n');
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (!EqualIgnoringCase(WithoutBlanks(NextField(line, ':')), name)) continue;
    list ? list->append(",") : list.emplace();
    list->append(line);
  }
  return list;
}

std::string FieldList(std::string_view header, std::string_view name) { return Field(header, name).value_or(""); }

/// Each element of a list, without its blanks; empty elements are skipped, as the list syntax allows.
template <typename Each>
void ForEachElement(std::string_view list, Each each) {
  while (!list.empty()) {
    if (const std::string_view element = WithoutBlanks(NextField(list, ',')); !element.empty()) each(element);
  }
}

bool ListHas(std::string_view list, std::string_view token) {
  bool found = false;
  ForEachElement(list, [&](std::string_view element) { found = found || EqualIgnoringCase(element, token); });
  return found;
}

/// Every copy of the field must give the same number.
std::optional<size_t> ContentLength(std::string_view list) {
  std::optional<uint64_t> length;
  bool agreed = true;
  ForEachElement(list, [&](std::string_view element) {
    const auto value = ParseNumber(Widen(element));
    agreed = agreed && value && (!length || *length == *value);
    length = value;
  });
  return agreed && length && *length <= kLargestDownload ? std::optional<size_t>(*length) : std::nullopt;
}

std::optional<ContentCoding> CodingOf(std::string_view list) {
  std::optional<ContentCoding> coding = ContentCoding::Identity;
  size_t count = 0;
  ForEachElement(list, [&](std::string_view element) {
    ++count;
    if (EqualIgnoringCase(element, "gzip") || EqualIgnoringCase(element, "x-gzip")) {
      coding = ContentCoding::Gzip;
    } else if (EqualIgnoringCase(element, "deflate")) {
      coding = ContentCoding::Deflate;
    } else if (!EqualIgnoringCase(element, "identity")) {
      coding.reset();
    }
  });
  // Only the codings that the request offers, and only one of them.
  return count <= 1 ? coding : std::nullopt;
}

/// A server may send "deflate" as RFC 1950 asks, or bare, as some do.
DeflateWrapper DeflateWrapperOf(Bytes body) {
  constexpr uint8_t kDeflateMethod = 8, kMethodBits = 0x0F;
  constexpr unsigned kCheckDivisor = 31;
  const bool zlib =
      body.size() >= 2 && (body[0] & kMethodBits) == kDeflateMethod && (body[0] << 8 | body[1]) % kCheckDivisor == 0;
  return zlib ? DeflateWrapper::Zlib : DeflateWrapper::None;
}

}  // namespace

std::optional<HttpAnswer> ReadAnswerHeader(std::string_view header) {
  if (GetResponseCode(header) != kHttpOk) return std::nullopt;
  const std::string connection = FieldList(header, "Connection");
  HttpAnswer answer{.keepsConnection =
                        IsHttp10(header) ? ListHas(connection, "keep-alive") : !ListHas(connection, "close")};

  const auto coding = CodingOf(FieldList(header, "Content-Encoding"));
  if (!coding) return std::nullopt;
  answer.coding = *coding;

  // The transfer coding decides where the body ends, whatever a length says.
  if (const std::string transfer = FieldList(header, "Transfer-Encoding"); !transfer.empty()) {
    answer.end = BodyEnd::LastChunk;
    return EqualIgnoringCase(WithoutBlanks(transfer), "chunked") ? std::optional(answer) : std::nullopt;
  }
  const auto lengths = Field(header, "Content-Length");
  if (!lengths) {
    // Only the close can tell where such a body ends, so the connection carries no other answer.
    answer.end = BodyEnd::Close;
    answer.keepsConnection = false;
    return answer;
  }
  answer.length = ContentLength(*lengths);
  return answer.length ? std::optional(answer) : std::nullopt;
}

EFI_STATUS ChunkedBody::Take(Bytes arrived, GrowingBuffer& body) {
  while (!arrived.empty()) {
    if (state_ == State::Done) {
      overran_ = true;
      return EFI_SUCCESS;
    }
    if (state_ == State::Data) {
      const size_t part = std::min<uint64_t>(left_, arrived.size());
      RETURN_IF_ERROR(body.Append(arrived.first(part)));
      arrived = arrived.subspan(part);
      if ((left_ -= part) == 0) state_ = State::DataEnd;
      continue;
    }
    const char c = static_cast<char>(arrived[0]);
    arrived = arrived.subspan(1);
    if (c != '\n') {
      if (line_.size() == kLongestLine) return Logged(kHttpFailure, "HTTP chunk line too long\n");
      line_ += c;
      continue;
    }
    std::string_view line = line_;
    if (line.ends_with('\r')) line.remove_suffix(1);
    RETURN_IF_ERROR(EndLine(line));
    line_.clear();
  }
  return EFI_SUCCESS;
}

EFI_STATUS ChunkedBody::EndLine(std::string_view line) {
  switch (state_) {
    case State::Size: {
      const std::string_view digits = WithoutBlanks(line.substr(0, line.find(';')));
      const auto size = digits.size() <= kMostSizeDigits ? ParseNumber(Widen(digits), 16) : std::nullopt;
      if (!size) return Logged(kHttpFailure, "HTTP chunk size unreadable\n");
      left_ = *size;
      state_ = left_ == 0 ? State::Trailer : State::Data;
      return EFI_SUCCESS;
    }
    case State::DataEnd:
      if (!line.empty()) return Logged(kHttpFailure, "HTTP chunk longer than its size\n");
      state_ = State::Size;
      return EFI_SUCCESS;
    case State::Trailer:
      if (line.empty()) state_ = State::Done;
      trailer_ += line.size();
      return trailer_ <= kLongestTrailer ? EFI_SUCCESS : Logged(kHttpFailure, "HTTP trailer too long\n");
    case State::Data:
    case State::Done: break;
  }
  return EFI_SUCCESS;
}

EFI_STATUS DecodeContent(ContentCoding coding, Buffer& body, size_t limit) {
  if (coding == ContentCoding::Identity) return EFI_SUCCESS;
  const DeflateWrapper wrapper = coding == ContentCoding::Gzip ? DeflateWrapper::Gzip : DeflateWrapperOf(body);
  Buffer decoded;
  const EFI_STATUS status = Inflate(body, wrapper, limit, body.size(), decoded);
  DebugPrint("HTTP content decoded from %d to %d bytes = %r\n", body.size(), decoded.size(), status);
  if (!EFI_ERROR(status)) body = std::move(decoded);
  return status;
}

}  // namespace update
