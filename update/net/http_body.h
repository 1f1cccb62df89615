// What the header of an answer says of its body, and the body's framing and coding taken off as it comes.
#pragma once

#include <optional>
#include <string_view>

#include "update/net/growing_buffer.h"

namespace update {

/// A refused request, or an answer other than the file.
inline constexpr EFI_STATUS kHttpFailure = ~EFI_STATUS{0};

enum class ContentCoding : uint8_t { Identity, Gzip, Deflate };

/// Where the body ends: at the length that the header gives, at its last chunk, or where the server closes the
/// connection, as an answer that tells neither ends.
enum class BodyEnd : uint8_t { Length, LastChunk, Close };

struct HttpAnswer {
  /// Of the body as sent, when it ends at a length.
  std::optional<size_t> length;
  BodyEnd end = BodyEnd::Length;
  ContentCoding coding = ContentCoding::Identity;
  /// The server leaves the connection open for another request.
  bool keepsConnection = false;
};

/// Nothing unless the answer is the file itself, sent in a way that this client reads.
std::optional<HttpAnswer> ReadAnswerHeader(std::string_view header);

/// Takes a body in chunks apart, as its bytes arrive.
class ChunkedBody {
 public:
  /// Adds the data of what arrived to `body`. Bytes after the end are no part of it.
  [[nodiscard]] EFI_STATUS Take(Bytes arrived, GrowingBuffer& body);
  bool Done() const { return state_ == State::Done; }
  /// Bytes came after the end: the connection no longer holds answers where they belong.
  bool Overran() const { return overran_; }

 private:
  enum class State : uint8_t { Size, Data, DataEnd, Trailer, Done };

  [[nodiscard]] EFI_STATUS EndLine(std::string_view line);

  State state_ = State::Size;
  uint64_t left_ = 0;
  size_t trailer_ = 0;
  std::string line_;
  bool overran_ = false;
};

/// Undoes the content coding, into at most `limit` bytes.
[[nodiscard]] EFI_STATUS DecodeContent(ContentCoding coding, Buffer& body, size_t limit);

}  // namespace update
