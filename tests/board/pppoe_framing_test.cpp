#include "board/network/pppoe_framing.h"

#include <gtest/gtest.h>

namespace board {
namespace {

constexpr PPPOE_SESSION_DATA kSession = {
    true,   {2, 0, 0, 0, 0, 1}, {2, 0, 0, 0, 0, 9}, 0, EtherType::PppoeSession, kPppoeVersionAndType, 0,
    0x0201, PppProtocol::Ipv4};
constexpr size_t kWrapperSize = 22, kIpHeaderSize = 20;

/// What a checksum field has to keep unchanged.
uint32_t OnesComplementSum(Bytes bytes) {
  uint32_t sum = 0;
  for (ByteReader in(bytes); !in.AtEnd();) sum += *in.U16Be();
  return sum % UINT16_MAX;
}

TEST(PppoeFraming, ASynAsksForSegmentsThatFitAndKeepsAValidChecksum) {
  const struct {
    std::vector<uint8_t> options;
    size_t field;
    uint16_t size;
  } cases[] = {
      {{2, 4, 0x05, 0xB4, 0, 0, 0, 0}, 2, 1452},
      {{3, 3, 7, 2, 4, 0x05, 0xB4, 0}, 5, 1452},
      {{1, 1, 2, 4, 0x02, 0x18, 0, 0}, 4, 536},
  };
  for (const auto& c : cases) {
    ByteWriter syn;
    syn.U8(0x45).Zeros(8).U8(6).Zeros(10).Zeros(12).U16Be(0x7002).U16Be(0xFFFF).U16Be(0x1234).U16Be(0).Append(
        c.options);
    const auto frame = WrapIpPacket(kSession, syn.View());
    EXPECT_EQ(ByteReader(Bytes(frame).last(c.options.size() - c.field)).U16Be(), c.size);
    EXPECT_EQ(OnesComplementSum(Bytes(frame).subspan(kWrapperSize)), OnesComplementSum(syn.View()));
  }
}

TEST(PppoeFraming, OnlyTheSessionsOwnIpFramesAreUnwrapped) {
  PPPOE_SESSION_DATA fromServer = kSession;
  std::swap(fromServer.ClientAddress, fromServer.ServerAddress);
  const std::vector<uint8_t> packet(kIpHeaderSize, 0x45);
  auto good = WrapIpPacket(fromServer, packet);
  good.resize(60);

  for (size_t offset = 0; offset < kWrapperSize; ++offset) {
    auto other = good;
    other[offset] ^= 0x80;
    EXPECT_EQ(UnwrapIpFrame(kSession, other), other.size()) << offset;
  }
  good.resize(UnwrapIpFrame(kSession, good));
  const auto header = EthernetHeader::Of(kSession.ClientAddress, kSession.ServerAddress, EtherType::Ipv4);
  EXPECT_EQ(good, ByteWriter().Write(header).Append(packet).Take());
}

}  // namespace
}  // namespace board
