#include "platform/sha256.h"

#include <bit>

namespace {

/// The first 32 bits of the fractions of the cube roots of the first 64 primes.
constexpr auto kRoundConstants = [] {
  std::array<uint32_t, 64> constants{};
  unsigned prime = 1;
  for (uint32_t& constant : constants) {
    for (unsigned divisor = 0; divisor != prime;) {
      ++prime;
      for (divisor = 2; prime % divisor != 0;) ++divisor;
    }
    __uint128_t root = 0;
    for (uint64_t bit = uint64_t{1} << 35; bit != 0; bit >>= 1) {
      const __uint128_t guess = root | bit;
      if (guess * guess * guess <= __uint128_t{prime} << 96) root = guess;
    }
    constant = static_cast<uint32_t>(root);
  }
  return constants;
}();
static_assert(kRoundConstants.front() == 0x428A2F98 && kRoundConstants.back() == 0xC67178F2);

}  // namespace

Sha256& Sha256::Add(Bytes bytes) {
  for (const uint8_t byte : bytes) {
    block_[length_++ % block_.size()] = byte;
    if (length_ % block_.size() == 0) Compress();
  }
  return *this;
}

Sha256Digest Sha256::Finish() {
  const uint64_t bits = __builtin_bswap64(length_ * 8);
  Add(BytesOf(uint8_t{0x80}));
  while ((length_ + sizeof bits) % block_.size() != 0) Add(BytesOf(uint8_t{0}));
  Add(BytesOf(bits));
  for (uint32_t& word : state_) word = __builtin_bswap32(word);
  return std::bit_cast<Sha256Digest>(state_);
}

void Sha256::Compress() {
  using std::rotr;
  std::array<uint32_t, kRoundConstants.size()> w{};
  ByteReader in(block_);
  for (size_t i = 0; i < w.size(); ++i) {
    if (const auto word = in.U32Be()) {
      w[i] = *word;
    } else {
      const uint32_t x = w[i - 15], y = w[i - 2];
      w[i] = w[i - 16] + (rotr(x, 7) ^ rotr(x, 18) ^ x >> 3) + w[i - 7] + (rotr(y, 17) ^ rotr(y, 19) ^ y >> 10);
    }
  }
  auto v = state_;
  for (size_t i = 0; i < w.size(); ++i) {
    const auto [a, b, c, d, e, f, g, h] = v;
    const uint32_t t1 = h + (rotr(e, 6) ^ rotr(e, 11) ^ rotr(e, 25)) + ((e & f) ^ (~e & g)) + kRoundConstants[i] + w[i];
    const uint32_t t2 = (rotr(a, 2) ^ rotr(a, 13) ^ rotr(a, 22)) + ((a & b) ^ (a & c) ^ (b & c));
    v = {t1 + t2, a, b, c, d + t1, e, f, g};
  }
  for (size_t i = 0; i < v.size(); ++i) state_[i] += v[i];
}
