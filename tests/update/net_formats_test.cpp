// What the servers send, read without a network.
#include <gtest/gtest.h>

#include "platform/algorithm.h"
#include "platform/text.h"
#include "tests/support/update/fake_network.h"
#include "update/net/dns.h"
#include "update/net/http.h"
#include "update/net/http_body.h"
#include "update/net/ppp/md5.h"
#include "update/net/unzip.h"

namespace update {
namespace {

using host::Blob;
using host::Hex;

TEST(DottedText, OnlyAWholeAddressIsWritten) {
  const struct {
    const char16_t* text;
    EFI_IPv4_ADDRESS address;
  } cases[] = {
      {u"192.168.1.1", {192, 168, 1, 1}},
      {u" \t0.0.0.255\r\nmore", {0, 0, 0, 255}},
      {u"1.2.3", {9}},
      {u"1.2.3.256", {9}},
      {u"1.2.3.4.", {9}},
      {u"1.2.3.4.5", {9}},
      {u"1..3.4", {9}},
      {u"1.2.3.4x", {9}},
  };
  for (const auto& c : cases) {
    EFI_IPv4_ADDRESS address = {9};
    EXPECT_EQ(IPv4TextToBytes(c.text, &address), EFI_SUCCESS);
    EXPECT_EQ(address, c.address) << Narrow(c.text);
  }
}

TEST(Dns, AQueryHoldsTheNameByLabels) {
  EXPECT_EQ(BuildDnsQuery(0x1234, "a.bc"), Hex("1234 0100 0001 0000 0000 0000 0161 026263 00 0001 0001"));
  for (const std::string& host : {std::string(), std::string("a..b"), std::string(64, 'a')})
    EXPECT_FALSE(BuildDnsQuery(1, host));
}

TEST(Dns, OnlyAWholeAnswerToOurQuestionGivesAnAddress) {
  const Blob query = *BuildDnsQuery(0x1234, "a.bc"), good = host::DnsAnswer(query);
  EXPECT_EQ(CheckDnsAnswer(query, good), host::kWebServer);
  for (size_t size = 0; size < good.size(); ++size)
    EXPECT_FALSE(CheckDnsAnswer(query, Bytes(good).first(size))) << size;

  const struct {
    const char* what;
    size_t offset;
    uint8_t value;
  } cases[] = {
      {"another id", 1, 0x35},
      {"a query", 2, 0x01},
      {"no recursion", 3, 0},
      {"two questions", 5, 2},
      {"only the alias counted", 7, 1},
      {"another name", 13, 'x'},
      {"question type 257", 18, 1},
      {"record type 257", good.size() - 14, 1},
      {"record class 257", good.size() - 12, 1},
      {"three bytes", good.size() - 5, 3},
  };
  for (const auto& c : cases) {
    Blob answer = good;
    answer[c.offset] = c.value;
    EXPECT_FALSE(CheckDnsAnswer(query, answer)) << c.what;
  }
}

TEST(HttpHeader, TellsHowTheFileEndsHowItIsPackedAndWhetherTheConnectionStays) {
  constexpr auto kNone = std::nullopt;
  constexpr ContentCoding kPlain = ContentCoding::Identity;
  constexpr BodyEnd kChunks = BodyEnd::LastChunk, kClose = BodyEnd::Close;
  const struct {
    const char* header;
    std::optional<size_t> length;
    ContentCoding coding = kPlain;
    bool keeps = true;
    bool taken = true;
    BodyEnd end = BodyEnd::Length;
  } cases[] = {
      {"HTTP/1.1 200 OK\r\ncontent-LENGTH:12\r\nContent-Encoding: identity", 12},
      {"HTTP/1.1 200 OK\r\nX-Content-Length: 5\r\nContent-Length: 0", 0},
      {"HTTP/1.1 200 OK\r\nContent-Length: 12\r\nContent-Length: 12", 12},
      {"HTTP/1.1 200 OK\r\nContent-Length: 12, 12", 12},
      {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked", kNone, kPlain, true, true, kChunks},
      {"HTTP/1.1 200 OK\r\nContent-Length: 12\r\ntransfer-encoding:\tChunked ", kNone, kPlain, true, true, kChunks},
      {"HTTP/1.1 200 OK\r\nContent-Length: 12\r\nContent-Encoding: gzip", 12, ContentCoding::Gzip},
      {"HTTP/1.1 200 OK\r\nContent-Encoding: x-gzip\r\nTransfer-Encoding: chunked", kNone, ContentCoding::Gzip, true,
       true, kChunks},
      {"HTTP/1.1 200 OK", kNone, kPlain, false, true, kClose},
      {"HTTP/1.0 200 OK\r\nConnection: keep-alive\r\nContent-Encoding: gzip", kNone, ContentCoding::Gzip, false, true,
       kClose},
      {"HTTP/1.1 200 OK\r\nContent-Length: 1\r\nContent-Encoding: DEFLATE", 1, ContentCoding::Deflate},
      {"HTTP/1.1 200 OK\r\nContent-Length: 1\r\nConnection: close", 1, kPlain, false},
      {"HTTP/1.1 200 OK\r\nContent-Length: 1\r\nConnection: Upgrade, Close", 1, kPlain, false},
      {"HTTP/1.0 200 OK\r\nContent-Length: 1", 1, kPlain, false},
      {"HTTP/1.0 200 OK\r\nContent-Length: 1\r\nConnection: Keep-Alive", 1},
      {"HTTP/1.1 404 Not Found\r\nContent-Length: 12", kNone, kPlain, true, false},
      {"HTTP/1.1 200 OK\r\nContent-Length: 12\r\nContent-Encoding: br", kNone, kPlain, true, false},
      {"HTTP/1.1 200 OK\r\nContent-Length: 12\r\nContent-Encoding: gzip, gzip", kNone, kPlain, true, false},
      {"HTTP/1.1 200 OK\r\nTransfer-Encoding: gzip, chunked", kNone, kPlain, true, false},
      {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked, identity", kNone, kPlain, true, false},
      {"HTTP/1.1 200 OK\r\nContent-Length: 12\r\nContent-Length: 13", kNone, kPlain, true, false},
      {"HTTP/1.1 200 OK\r\nContent-Length: -1", kNone, kPlain, true, false},
      {"HTTP/1.1 200 OK\r\nContent-Length: 4000000000", kNone, kPlain, true, false},
      {"HTTP/1.1 200 OK\r\nContent-Length:", kNone, kPlain, true, false},
      {"Content-Length: 12\r\nHTTP/1.1 20", kNone, kPlain, true, false},
  };
  for (const auto& c : cases) {
    const auto answer = ReadAnswerHeader(c.header);
    ASSERT_EQ(answer.has_value(), c.taken) << c.header;
    if (!answer) continue;
    EXPECT_EQ(answer->length, c.length) << c.header;
    EXPECT_EQ(answer->coding, c.coding) << c.header;
    EXPECT_EQ(answer->keepsConnection, c.keeps) << c.header;
    EXPECT_EQ(answer->end, c.end) << c.header;
  }
}

/// What the chunks of `answer`'s body hold, fed to the reader `step` bytes at a time.
std::optional<std::string> Unchunked(std::string_view answer, size_t step, bool* overran = nullptr) {
  answer.remove_prefix(answer.find("\r\n\r\n") + 4);
  GrowingBuffer body(1000, 1);
  ChunkedBody chunks;
  for (size_t at = 0; at < answer.size(); at += step) {
    if (EFI_ERROR(chunks.Take(BytesIn(answer.substr(at, step)), body))) return std::nullopt;
  }
  if (overran) *overran = chunks.Overran();
  if (!chunks.Done()) return std::nullopt;
  const Buffer taken = body.Take();
  return std::string(taken.begin(), taken.end());
}

TEST(HttpChunks, TheDataComesOutWhereverTheSegmentsEnd) {
  const std::string text = "The quick brown fox jumps over the lazy dog, twice: the quick brown fox jumps again.";
  const std::string answer = host::HttpChunked(BytesIn(text), 7);
  for (const size_t step : {size_t{1}, size_t{2}, size_t{5}, size_t{64}, answer.size()})
    EXPECT_EQ(Unchunked(answer, step), text) << step;

  bool overran = false;
  EXPECT_EQ(Unchunked("\r\n\r\n3\r\nabc\r\n0\r\n\r\nHTTP/1.1 200", 100, &overran), "abc");
  EXPECT_TRUE(overran);
  EXPECT_EQ(Unchunked("\r\n\r\n3 ; a=\"b\"\nabc\n0\n\n", 100, &overran), "abc") << "bare line feeds";
  EXPECT_FALSE(overran);
  EXPECT_EQ(Unchunked("\r\n\r\n0\r\n\r\n", 100), "");

  for (const std::string_view bad : {"\r\n\r\nz\r\n", "\r\n\r\n\r\n", "\r\n\r\n3\r\nabcd\r\n0\r\n\r\n",
                                     "\r\n\r\n-3\r\nabc\r\n", "\r\n\r\n1000000000000000\r\n", "\r\n\r\n3e9\r\n"})
    EXPECT_FALSE(Unchunked(bad, 3)) << bad;
  EXPECT_FALSE(Unchunked("\r\n\r\n1;" + std::string(2000, 'x') + "\r\na\r\n0\r\n\r\n", 100)) << "endless size line";
  EXPECT_FALSE(Unchunked("\r\n\r\n0\r\n" + std::string(20'000, 'x') + "\r\n\r\n", 100)) << "endless trailer";
  EXPECT_FALSE(Unchunked("\r\n\r\n3\r\nabc\r\n", 100)) << "no last chunk";
}

TEST(HttpContent, WhatIsPackedIsUnpackedWithinTheLimit) {
  Blob data(300'000);
  for (size_t i = 0; i < data.size(); ++i) data[i] = i * 7 % 251 + i / 1000;
  for (const auto& [coding, packer] : {std::pair{ContentCoding::Gzip, host::Packer::Gzip},
                                       {ContentCoding::Deflate, host::Packer::Zlib},
                                       {ContentCoding::Deflate, host::Packer::RawDeflate}}) {
    SCOPED_TRACE(static_cast<int>(packer));
    const Blob packed = host::Packed(packer, data);
    Buffer body = CopyOf(packed);
    ASSERT_EQ(DecodeContent(coding, body, data.size()), EFI_SUCCESS);
    EXPECT_TRUE(SameBytes(body, data));

    body = CopyOf(packed);
    EXPECT_EQ(DecodeContent(coding, body, data.size() - 1), EFI_BAD_BUFFER_SIZE);
    EXPECT_TRUE(SameBytes(body, packed)) << "what was refused is left as it came";
    for (const size_t cut : {size_t{1}, packed.size() / 2, packed.size() - 1}) {
      body = CopyOf(Bytes(packed).first(cut));
      EXPECT_EQ(DecodeContent(coding, body, data.size()), EFI_CRC_ERROR) << cut;
    }
    if (packer == host::Packer::RawDeflate) continue;  // It has no check.
    Blob damaged = packed;
    damaged[damaged.size() - 1] ^= 0x55;
    body = CopyOf(damaged);
    EXPECT_EQ(DecodeContent(coding, body, data.size()), EFI_CRC_ERROR) << "damaged";
  }

  Buffer bomb = CopyOf(host::Packed(host::Packer::Gzip, Blob(kLargestDownload + 1)));
  EXPECT_EQ(DecodeContent(ContentCoding::Gzip, bomb, kLargestDownload), EFI_BAD_BUFFER_SIZE);
  Buffer plain = CopyOf(data);
  EXPECT_EQ(DecodeContent(ContentCoding::Identity, plain, 1), EFI_SUCCESS);
  EXPECT_TRUE(SameBytes(plain, data));
}

std::string Release(int version, std::string_view path, std::string_view end = "\r\n") {
  return Format("<version> \t%d%a<release-date> 24/03/2021%a<path> %a%a", version, end, end, path, end);
}

TEST(UpdateIndex, TheNewestCompleteReleaseIsOffered) {
  std::string oldestFirst;
  for (int version = 1; version <= 25; ++version) oldestFirst += Release(version, Format("/a/%d.zip", version));
  const std::string old = Release(5, "/a/old.zip"), latest = Release(7, "/b/c/new.zip");

  const struct {
    const char* what;
    std::string text, newest;
    bool wellFormed = true;
  } cases[] = {
      {"oldest first", "noise" + old + latest, "7 /b/c new.zip"},
      {"newest first", latest + old, "7 /b/c new.zip"},
      {"a tie", Release(7, "/a/old.zip") + latest, "7 /b/c new.zip"},
      {"bare line feeds", Release(7, "/b/new.zip", "\n"), "7 /b new.zip"},
      {"a backslash further on", latest + Release(5, "\\a\\old.zip"), "7 /b/c new.zip"},
      {"backslashes", Release(7, "pub\\b\\new.zip"), "7 \\b new.zip"},
      {"cut short", old + latest.substr(0, latest.size() - 4), "5 /a old.zip", false},
      {"without a path", "<version>9\r\n" + old, "5 /a old.zip", false},
      {"without a folder", old + Release(9, "new.zip"), "5 /a old.zip", false},
      {"twenty-five, oldest first", oldestFirst, "25 /a 25.zip"},
      {"twenty-five and a newest first", Release(99, "/b/new.zip") + oldestFirst, "99 /b new.zip"},
      {"empty", "", "", false},
      {"a web page", "<html><body>Not here</body></html>", "", false},
  };
  for (const auto& c : cases) {
    bool wellFormed = !c.wellFormed;
    const auto releases = AnalyzeIdx(c.text, &wellFormed);
    const auto* newest = NewestRelease(releases);
    EXPECT_EQ(newest ? Format("%d %s %s", newest->version, newest->path, newest->name) : "", c.newest) << c.what;
    EXPECT_EQ(wellFormed, c.wellFormed) << c.what;
  }
  const auto dated = AnalyzeIdx(old).at(0);
  EXPECT_EQ(Format("%d %d %d", dated.day, dated.month, dated.year), "24 3 21");
}

TEST(Unzip, AnyDamageIsACrcErrorAndWhatItCannotOpenIsUnsupported) {
  Blob image(5000);
  for (size_t i = 0; i < image.size(); ++i) image[i] = i * i % 23;
  const Blob good = host::Zip("a.CAP", image);
  std::u16string name;
  Buffer contents;
  ASSERT_EQ(UnzipFirstEntry(good, name, contents), EFI_SUCCESS);
  EXPECT_EQ(name, u"a.CAP");
  EXPECT_TRUE(SameBytes(contents, image));

  const size_t data = 30 + name.size() + *ReadAt<uint16_t>(good, 28);
  const struct {
    const char* what;
    size_t offset;
    Blob bytes;
    EFI_STATUS status = EFI_CRC_ERROR;
  } cases[] = {
      {"flipped data", data + 20, {static_cast<uint8_t>(~good[data + 20])}},
      {"another CRC", 14, Hex("00000000")},
      {"sizes in a trailer", 14, Blob(12)},
      {"stream cut short", 18, Hex("08000000")},
      {"stream beyond the archive", 18, Hex("ffffff7f")},
      {"longer than the stream", 22, Hex("89130000")},
      {"enormous", 22, Hex("fffffff0")},
      {"no name", 26, Hex("0000")},
      {"a name that ends early", 32, {0}},
      {"extra field beyond the archive", 28, Hex("ffff")},
      {"stored", 8, Hex("0000"), EFI_UNSUPPORTED},
      {"encrypted", 6, Hex("0100"), EFI_UNSUPPORTED},
      {"sizes after the data", 6, Hex("0800"), EFI_UNSUPPORTED},
      {"zip64", 18, Hex("ffffffff ffffffff"), EFI_UNSUPPORTED},
  };
  for (const auto& c : cases) {
    Blob archive = good;
    CopyBytes(MutableBytes(archive).subspan(c.offset), c.bytes);
    EXPECT_EQ(UnzipFirstEntry(archive, name, contents), c.status) << c.what;
  }
}

TEST(Md5, MatchesTheVectorsOfItsRfc) {
  const auto digest = [](std::string_view text) { return ToVector(Md5Digest(BytesIn(text))); };
  EXPECT_EQ(digest(""), Hex("d41d8cd98f00b204e9800998ecf8427e"));
  EXPECT_EQ(digest("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789"),
            Hex("d174ab98d277d9f5a5611c2c9f419d9f"));
}

}  // namespace
}  // namespace update
