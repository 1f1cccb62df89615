// What the servers send, read without a network.
#include <gtest/gtest.h>

#include "platform/algorithm.h"
#include "platform/text.h"
#include "tests/support/update/fake_network.h"
#include "update/net/dns.h"
#include "update/net/http.h"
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

TEST(HttpHeader, OnlyThePlainFileOfAKnownLengthIsTaken) {
  const struct {
    const char* header;
    std::optional<size_t> length;
  } cases[] = {
      {"HTTP/1.1 200 OK\r\ncontent-LENGTH:12\r\nContent-Encoding: identity", 12},
      {"HTTP/1.1 200 OK\r\nX-Content-Length: 5\r\nContent-Length: 0", 0},
      {"HTTP/1.1 404 Not Found\r\nContent-Length: 12", {}},
      {"HTTP/1.1 200 OK\r\nContent-Length: 12\r\nContent-Encoding: gzip", {}},
      {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked", {}},
      {"HTTP/1.1 200 OK\r\nContent-Length: -1", {}},
      {"HTTP/1.1 200 OK\r\nContent-Length: 4000000000", {}},
      {"Content-Length: 12\r\nHTTP/1.1 20", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(BodyLength(c.header), c.length) << c.header;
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
