// A network card with the platform's protocols on it, and servers behind it that do what a test tells them.
#pragma once

#include <deque>
#include <functional>
#include <map>

#include "platform/uefi/network.h"
#include "tests/support/board/firmware_images.h"

namespace host {

inline constexpr EthernetAddress kCardAddress = {2, 0, 0, 0, 0, 1};
inline constexpr EFI_IPv4_ADDRESS kLease = {198, 51, 100, 100}, kGateway = {198, 51, 100, 1},
                                  kWebServer = {192, 0, 2, 80};

/// "c0 0c" as bytes.
Blob Hex(std::string_view digits);
/// An alias and then `kWebServer`.
Blob DnsAnswer(Bytes query);
std::string HttpOk(Bytes body);
/// The body in chunks of `chunkSize` bytes, each with an extension, and a trailer after them.
std::string HttpChunked(Bytes body, size_t chunkSize, std::string_view fields = "");
enum class Packer { Gzip, Zlib, RawDeflate };
/// Packed by Python's zlib.
Blob Packed(Packer packer, Bytes data);
/// Made by the zip tool; the entry gets `name` afterwards, so that it can be one that the tool would refuse.
Blob Zip(std::string_view name, const Blob& contents);

/// Lives until the process ends.
struct Network {
  enum class Dhcp { Leases, Refuses, Silent } dhcp = Dhcp::Leases;
  /// What the lease names, in the answer's options.
  std::vector<EFI_IPv4_ADDRESS> dhcpNameServers;
  /// Empty for no answer.
  std::function<Blob(Bytes query)> dns = DnsAnswer;
  /// The whole answer, by path; any other gets a 404.
  std::map<std::string, std::string> web;
  /// The server closes the connection after each answer, or once it has been idle that long after one.
  bool closesAfterAnswer = false;
  uint64_t idleCloseMs = 0;
  /// The server ends the connection with a reset rather than a goodbye.
  bool closeResets = false;
  size_t segmentSize = 1460;
  /// Between the segments of an answer.
  uint64_t segmentPauseMs = 0;

  /// Gets the frames that are sent. What it puts into `arriving` is received; an empty frame is a receive error.
  std::function<void(Bytes frame)> peer = [](Bytes) {};
  std::deque<Blob> arriving;

  std::vector<EFI_IPv4_ADDRESS> nameServersAsked, gateways;
  EFI_IPv4_ADDRESS connectedFrom{}, connectedTo{};
  std::vector<std::string> requests;
  /// Connections made to the web server.
  int connections = 0;
  /// Children not destroyed, and received packets not recycled.
  int held = 0;
};

/// A card without DHCP is one whose driver for it did not start.
Network& AddNetworkCard(bool withDhcp = true);

}  // namespace host
