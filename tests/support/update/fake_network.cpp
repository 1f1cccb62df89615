/*
 * Plays a network card and the servers behind it through UEFI protocols. AddNetworkCard puts one
 * service binding per protocol on one handle, and the children they create all refer to the same
 * Network, where a test sets the answers and reads what was asked. UDP and TCP prepare the answer
 * while transmitting; UDP hands it out at the next receive, TCP piece by piece as the caller
 * polls, and the managed network delivers queued frames from a timer. `held` rises with each child
 * and each lent packet and falls when they are given back. The functions at the end build DNS,
 * HTTP and packed data to serve.
 */
#include "tests/support/update/fake_network.h"

#include <unistd.h>

#include <fstream>

#include "platform/debug.h"
#include "platform/event.h"
#include "platform/protocol.h"
#include "platform/text.h"
#include "platform/uefi/dhcp4.h"
#include "platform/uefi/managed_network.h"
#include "platform/uefi/tcp4.h"
#include "platform/uefi/udp4.h"
#include "tests/host/host.h"

namespace host {
namespace {

// Finishes a queued token: status first, then the event. The slot is emptied before the signal, so
// a callback that queues its next token at once does not have it wiped. An empty slot gives
// EFI_NOT_FOUND. Where the caller passes its own parameter, just that copy is cleared.
template <typename Token>
EFI_STATUS Complete(Token*& queued, EFI_STATUS status) {
  if (!queued) return EFI_NOT_FOUND;
  queued->Status = status;
  return gBS->SignalEvent(std::exchange(queued, nullptr)->Event);
}

struct Child {
  explicit Child(Network& card) : network(card) { ++network.held; }
  ~Child() { --network.held; }

  // Shared by UDP and TCP. The gateway is read without a check, so the caller has to pass one.
  EFI_STATUS OnRoutes(bool, const EFI_IPv4_ADDRESS*, const EFI_IPv4_ADDRESS*, const EFI_IPv4_ADDRESS* gateway) {
    network.gateways.push_back(*gateway);
    return EFI_SUCCESS;
  }

  /// The event with which a received packet is given back.
  EFI_EVENT Lend() {
    ++network.held;
    // One event serves all packets of this child, and each signal counts one back. It refers to
    // the child, so packets are to be returned before the child is destroyed.
    if (!recycled) recycled = Event::OnSignal([this] { --network.held; }, TPL_NOTIFY);
    return recycled.Get();
  }

  Network& network;
  Event recycled;
};

struct Dhcp : EFI_DHCP4_PROTOCOL, Child {
  explicit Dhcp(Network& card) : EFI_DHCP4_PROTOCOL{}, Child(card) {
    GetModeData = Thunk<&Dhcp::OnGetModeData>;
    Configure = [](auto, auto) EFIAPI { return EFI_SUCCESS; };
    Start = Thunk<&Dhcp::OnStart>;
    Stop = [](auto) EFIAPI { return EFI_SUCCESS; };
  }

  EFI_STATUS OnGetModeData(EFI_DHCP4_MODE_DATA* mode) {
    *mode = {.State = state, .ClientAddress = kLease, .RouterAddress = kGateway, .SubnetMask = {255, 255, 255, 0}};
    // Points into `reply`, so the packet is good until the next call builds a new one.
    if (state == Dhcp4Bound) mode->ReplyPacket = Reply().data();
    return EFI_SUCCESS;
  }

  /// The server's answer: its sizes, then the message, with the name servers after a pad and a time offset.
  Blob& Reply() {
    ByteWriter message;
    message.Append(Blob(236)).Append(Hex("63825363 00 0204 00000e10"));
    if (!network.dhcpNameServers.empty()) {
      // The length byte counts bytes, not servers: two name servers give 8.
      message.U8(6).U8(network.dhcpNameServers.size() * sizeof(EFI_IPv4_ADDRESS));
      for (const EFI_IPv4_ADDRESS& server : network.dhcpNameServers) message.Append(BytesOf(server));
    }
    message.U8(255);
    const Blob body = message.Take();
    // The first size includes the two size fields themselves, hence the 8. With one name server
    // the message has 254 bytes and the sizes are 262 and 254.
    reply = ByteWriter().U32(body.size() + 8).U32(body.size()).Append(body).Take();
    return reply;
  }

  // Three outcomes: a lease binds and signals; Silent reports success but never signals, so the
  // caller has to run into its own time limit; any other setting signals with the state still
  // unbound.
  EFI_STATUS OnStart(EFI_EVENT done) {
    if (network.dhcp == Network::Dhcp::Leases) state = Dhcp4Bound;
    return network.dhcp == Network::Dhcp::Silent ? EFI_SUCCESS : gBS->SignalEvent(done);
  }

  EFI_DHCP4_STATE state = Dhcp4Init;
  Blob reply;
};

struct Udp : EFI_UDP4_PROTOCOL, Child {
  explicit Udp(Network& card) : EFI_UDP4_PROTOCOL{}, Child(card) {
    GetModeData = [](auto, auto, auto, auto, auto) EFIAPI { return EFI_SUCCESS; };
    Configure = [](auto, auto) EFIAPI { return EFI_SUCCESS; };
    Routes = [](Self* self, auto... route) EFIAPI { return static_cast<Udp*>(self)->OnRoutes(route...); };
    Transmit = Thunk<&Udp::OnTransmit>;
    Receive = Thunk<&Udp::OnReceive>;
    Cancel = [](auto, auto token) EFIAPI { return Complete(token, EFI_ABORTED); };
    Poll = [](auto) EFIAPI { return gBS->Stall(1000); };
  }

  EFI_STATUS OnTransmit(EFI_UDP4_COMPLETION_TOKEN* token) {
    network.nameServersAsked.push_back(token->TxData->UdpSessionData->DestinationAddress);
    answer = network.dns(BytesAt(token->TxData->FragmentTable[0].FragmentBuffer, token->TxData->DataLength));
    return Complete(token, EFI_SUCCESS);
  }

  /// The datagram comes in two fragments.
  EFI_STATUS OnReceive(EFI_UDP4_COMPLETION_TOKEN* token) {
    // No answer leaves the token unsignalled, as when a datagram is lost on the way.
    if (answer.empty()) return EFI_SUCCESS;
    // An odd size puts the extra byte in the second fragment: 5 bytes become 2 and 3.
    const uint32_t size = answer.size(), half = size / 2;
    received = {{{}, Lend(), {}, size, 2, {{half, answer.data()}}}, {size - half, &answer[half]}};
    token->RxData = &received.data;
    return Complete(token, EFI_SUCCESS);
  }

  // Kept after a receive, so another receive gets the same datagram until the next transmit
  // replaces it. The fragments point into it.
  Blob answer;
  // The protocol's structure ends in a table of one fragment. The second has to follow it directly
  // in memory, because the receiver reads it as the next table entry.
  struct {
    EFI_UDP4_RECEIVE_DATA data;
    NETWORK_FRAGMENT second;
  } received{};
};

struct Tcp : EFI_TCP4_PROTOCOL, Child {
  explicit Tcp(Network& card) : EFI_TCP4_PROTOCOL{}, Child(card) {
    Configure = Thunk<&Tcp::OnConfigure>;
    Routes = [](Self* self, auto... route) EFIAPI { return static_cast<Tcp*>(self)->OnRoutes(route...); };
    Connect = [](Self* self, auto token) EFIAPI {
      ++static_cast<Tcp*>(self)->network.connections;
      return Complete(token, EFI_SUCCESS);
    };
    Transmit = Thunk<&Tcp::OnTransmit>;
    Receive = Thunk<&Tcp::OnReceive>;
    Close = [](auto, auto token) EFIAPI { return Complete(token, EFI_SUCCESS); };
    Cancel = [](auto, auto) EFIAPI { return EFI_UNSUPPORTED; };
    Poll = Thunk<&Tcp::OnPoll>;
  }
  // A receive still waiting is finished here, so its owner is not left waiting for a child that is
  // gone.
  ~Tcp() { Complete(reading, EFI_ABORTED); }

  EFI_STATUS OnConfigure(const EFI_TCP4_CONFIG_DATA* config) {
    network.connectedFrom = config->AccessPoint.StationAddress;
    network.connectedTo = config->AccessPoint.RemoteAddress;
    return EFI_SUCCESS;
  }

  EFI_STATUS OnTransmit(EFI_TCP4_IO_TOKEN* token) {
    std::string_view request(static_cast<char*>(token->TxData->FragmentTable[0].FragmentBuffer),
                             token->TxData->DataLength);
    // Noted before the check for a closed connection, so a test also sees requests that were lost.
    network.requests.emplace_back(request);
    // What reaches a server that has closed the connection is lost.
    if (ServerHasClosed()) return Complete(token, EFI_SUCCESS);
    // Drops the method, so that the next field is the path: "GET /a HTTP/1.1" looks up "/a".
    NextField(request, ' ');
    const auto page = network.web.find(std::string(NextField(request, ' ')));
    unread = page == network.web.end() ? std::string_view("HTTP/1.1 404 Not Found\r\nContent-Length: 2\r\n\r\nno")
                                       : page->second;
    return Complete(token, EFI_SUCCESS);
  }

  /// As the platform's driver does, a receive after the server's goodbye fails at once.
  EFI_STATUS OnReceive(EFI_TCP4_IO_TOKEN* token) {
    if (ServerHasClosed()) return CloseStatus();
    reading = token;
    return EFI_SUCCESS;
  }

  // Once true it stays true. The server closes only after an answer was read to its end, either at
  // once or after the idle time. With idleCloseMs at 500 and the last byte taken at 1000 ms, it is
  // closed from 1500 on; 0 turns the idle limit off.
  bool ServerHasClosed() {
    const bool idle = network.idleCloseMs != 0 && answeredAt && NowMs() >= *answeredAt + network.idleCloseMs;
    closed = closed || (unread.empty() && answeredAt && (network.closesAfterAnswer || idle));
    return closed;
  }

  EFI_STATUS CloseStatus() const { return network.closeResets ? EFI_CONNECTION_RESET : EFI_CONNECTION_FIN; }

  // Each poll stalls for 1000 microseconds and then does at most one thing for the waiting
  // receive: end it, or fill it with one segment.
  EFI_STATUS OnPoll() {
    gBS->Stall(1000);
    if (!reading) return EFI_NOT_READY;
    if (unread.empty()) {
      // With closesAfterAnswer a waiting receive is ended here even when nothing was answered yet,
      // a case that ServerHasClosed does not count as closed.
      if (!network.closesAfterAnswer && !ServerHasClosed()) return EFI_NOT_READY;
      closed = true;
      return Complete(reading, CloseStatus());
    }
    // Keeps segments at least segmentPauseMs apart, however often the caller polls.
    if (NowMs() < lastSegment + network.segmentPauseMs) return EFI_NOT_READY;
    lastSegment = NowMs();
    EFI_TCP4_RECEIVE_DATA& data = *reading->RxData;
    const MutableBytes room = MutableBytesAt(data.FragmentTable[0].FragmentBuffer, data.DataLength);
    // The smaller of the room and segmentSize limits the piece, and the length is written back for
    // the caller. With 250 bytes unread, room for 60 and segments of 100, 60 are copied and 190
    // remain.
    data.DataLength = CopyBytes(room, BytesIn(unread.substr(0, network.segmentSize)));
    unread.remove_prefix(data.DataLength);
    // The idle time runs from the moment the caller took the last byte, not from the request.
    if (unread.empty()) answeredAt = NowMs();
    return Complete(reading, EFI_SUCCESS);
  }

  // A view into the page in `network.web`, not a copy, so that page must stay unchanged while it
  // is being read.
  std::string_view unread;
  std::optional<uint64_t> answeredAt;
  bool closed = false;
  EFI_TCP4_IO_TOKEN* reading = nullptr;
  uint64_t lastSegment = 0;
};

struct Managed : EFI_MANAGED_NETWORK_PROTOCOL, Child {
  // An Ethernet header: two addresses of 6 bytes and a type of 2.
  static constexpr uint32_t kHeaderSize = 14;

  explicit Managed(Network& card) : EFI_MANAGED_NETWORK_PROTOCOL{}, Child(card) {
    GetModeData = [](auto, auto, auto mode) EFIAPI {
      *mode = {.MediaHeaderSize = kHeaderSize, .CurrentAddress = {kCardAddress}};
      return EFI_SUCCESS;
    };
    Configure = Thunk<&Managed::OnConfigure>;
    Transmit = Thunk<&Managed::OnTransmit>;
    Receive = Thunk<&Managed::OnReceive>;
    // Aborts the receive that is waiting, whichever token is named.
    Cancel = [](Self* self, auto) EFIAPI { return Complete(static_cast<Managed*>(self)->reading, EFI_ABORTED); };
    Poll = [](auto) EFIAPI { return EFI_NOT_READY; };
  }

  EFI_STATUS OnConfigure(const EFI_MANAGED_NETWORK_CONFIG_DATA* config) {
    filter = config->ProtocolTypeFilter;
    return EFI_SUCCESS;
  }

  EFI_STATUS OnTransmit(EFI_MANAGED_NETWORK_COMPLETION_TOKEN* token) {
    network.peer(BytesAt(token->TxData->FragmentTable[0].FragmentBuffer,
                         token->TxData->HeaderLength + token->TxData->DataLength));
    return Complete(token, EFI_SUCCESS);
  }

  EFI_STATUS OnReceive(EFI_MANAGED_NETWORK_COMPLETION_TOKEN* token) {
    reading = token;
    return EFI_SUCCESS;
  }

  void Deliver() {
    // Without a waiting receive the frames stay queued, so none is lost before the caller is
    // ready.
    if (!reading || network.arriving.empty()) return;
    frame = std::move(network.arriving.front());
    network.arriving.pop_front();
    // A test queues an empty frame to make a receive fail.
    if (frame.empty()) return void(Complete(reading, EFI_DEVICE_ERROR));
    // The type is sent high byte first: 0x08 and 0x00 make 0x0800.
    const auto type = static_cast<EtherType>(frame[12] << 8 | frame[13]);
    // A frame of another type is used up, but the receive keeps waiting for the next tick. A
    // filter of zero lets every type through.
    if (filter != EtherType{} && type != filter) return;
    const auto* addresses = reinterpret_cast<const EthernetAddress*>(frame.data());
    received = {.RecycleEvent = Lend(),
                .DataLength = static_cast<uint32_t>(frame.size() - kHeaderSize),
                .ProtocolType = type,
                .DestinationAddress = addresses,
                .SourceAddress = addresses + 1,
                .PacketData = frame.data() + kHeaderSize};
    reading->RxData = &received;
    Complete(reading, EFI_SUCCESS);
  }

  EtherType filter{};
  // Holds the frame that `received` points into; the next frame taken from the queue overwrites
  // it.
  Blob frame;
  EFI_MANAGED_NETWORK_RECEIVE_DATA received{};
  EFI_MANAGED_NETWORK_COMPLETION_TOKEN* reading = nullptr;
  // Declared last, so the timer starts when the other members are ready and is destroyed before
  // them.
  Event background = Event::Every(Milliseconds(10), [this] { Deliver(); });
};

struct Ip : EFI_IP4_PROTOCOL, Child {
  using Child::Child;
};

template <typename Protocol, typename Instance>
struct Binding : EFI_SERVICE_BINDING_PROTOCOL {
  Binding(Network& card, EFI_HANDLE& handle)
      : EFI_SERVICE_BINDING_PROTOCOL{Thunk<&Binding::Create>, Thunk<&Binding::Destroy>}, network(card) {
    // The host's database takes every protocol that it is given once.
    (void)InstallProtocol(Protocol::kServiceBinding, this, &handle);
  }

  // The new instance belongs to its handle until Destroy deletes it.
  EFI_STATUS Create(EFI_HANDLE* child) { return InstallProtocol<Protocol>(*new Instance(network), child); }

  EFI_STATUS Destroy(EFI_HANDLE child) {
    auto* protocol = ProtocolOn<Protocol>(child);
    // A child that cannot be uninstalled is not deleted, since the database would still point to
    // it.
    RETURN_IF_ERROR(gBS->UninstallProtocolInterface(child, &Protocol::kGuid, protocol));
    // The cast back to the whole instance makes its destructor run, which lowers `held` and ends a
    // waiting TCP receive.
    delete static_cast<Instance*>(protocol);
    return EFI_SUCCESS;
  }

  Network& network;
};

}  // namespace

// The card and its bindings last until the program ends, so the returned reference stays valid.
// Without DHCP the handle simply lacks that binding.
Network& AddNetworkCard(bool withDhcp) {
  auto& network = *new Network;
  EFI_HANDLE handle = nullptr;
  new Binding<EFI_MANAGED_NETWORK_PROTOCOL, Managed>(network, handle);
  new Binding<EFI_IP4_PROTOCOL, Ip>(network, handle);
  new Binding<EFI_UDP4_PROTOCOL, Udp>(network, handle);
  if (withDhcp) new Binding<EFI_DHCP4_PROTOCOL, Dhcp>(network, handle);
  new Binding<EFI_TCP4_PROTOCOL, Tcp>(network, handle);
  // The host's database takes every protocol that it is given once.
  (void)InstallProtocol(EFI_IP4_CONFIG_PROTOCOL_GUID, nullptr, &handle);
  return network;
}

// Spaces may stand anywhere, even inside a pair. An odd last digit becomes a byte of its own:
// "123" gives 12 03. Any other character must be a hex digit.
Blob Hex(std::string_view digits) {
  Blob bytes;
  bool second = false;
  for (const char digit : digits) {
    if (digit == ' ') continue;
    if (!second) bytes.push_back(0);
    bytes.back() = bytes.back() << 4 | *HexDigitValue(digit);
    second = !second;
  }
  return bytes;
}

// Answers with an alias and then the alias's address. The query's id and question are repeated, so
// it needs its full 12-byte header. The alias ends in a pointer to offset 19, which is the second
// label of the question only if the first has six letters: 12 + 1 + 6.
Blob DnsAnswer(Bytes query) {
  ByteWriter answer;
  answer.Append(query.first(2)).Append(Hex("8180 0001 0002 0000 0000")).Append(query.subspan(12));
  answer.Append(Hex("c00c 0005 0001 0000003c 0004 0177c013"));
  return answer.Append(Hex("0177c013 0001 0001 0000003c 0004")).Append(kWebServer).Take();
}

std::string HttpOk(Bytes body) {
  return Format("HTTP/1.1 200 OK\r\nContent-Length: %d\r\n\r\n", body.size()).append(body.begin(), body.end());
}

// Ten bytes in chunks of 4 give sizes 4, 4 and 2, written in hex. Each size carries an extension
// and a trailer follows the last chunk, so a reader has to cope with both. `chunkSize` must not be
// 0, or the loop would not advance, and each of `fields` has to bring its own line end.
std::string HttpChunked(Bytes body, size_t chunkSize, std::string_view fields) {
  std::string answer = Format("HTTP/1.1 200 OK\r\n%aTransfer-Encoding: chunked\r\n\r\n", fields);
  for (size_t at = 0; at < body.size(); at += chunkSize) {
    const Bytes chunk = body.subspan(at, std::min(chunkSize, body.size() - at));
    answer += Format("%X;piece=%d\r\n", chunk.size(), at / chunkSize);
    answer.append(chunk.begin(), chunk.end()).append("\r\n");
  }
  return answer + "0\r\nX-Checked: yes\r\n\r\n";
}

Blob Packed(Packer packer, Bytes data) {
  // Indexed by Packer, so the order must match it. To zlib, 31 means a gzip wrapper, 15 its own
  // wrapper and -15 bare deflate data.
  static constexpr const char* kWindowBits[] = {"31", "15", "-15"};
  const auto folder = std::filesystem::temp_directory_path() / Format("packed-%d", getpid());
  std::filesystem::create_directory(folder);
  // The stream is a temporary, so the file is closed and complete before Python opens it.
  std::ofstream(folder / "in").write(reinterpret_cast<const char*>(data.data()), data.size());
  const std::string script = Format(
      "import zlib; c = zlib.compressobj(9, zlib.DEFLATED, %a); "
      "open('out', 'wb').write(c.compress(open('in', 'rb').read()) + c.flush())",
      kWindowBits[static_cast<size_t>(packer)]);
  ASSERT(std::system(Format("cd '%a' && /usr/bin/python3 -c \"%a\"", folder.string(), script).c_str()) == 0);
  Blob packed = ReadFile(folder / "out");
  std::filesystem::remove_all(folder);
  return packed;
}

// Packs the contents under a name of the same length made of n's, then writes the wanted name over
// it. The name never reaches the shell or the file system, so it may hold characters that those
// would not take.
Blob Zip(std::string_view name, const Blob& contents) {
  constexpr size_t kNameOffset = 30;
  const auto folder = std::filesystem::temp_directory_path() / Format("zip-%d", getpid());
  const std::string standIn(name.size(), 'n');
  std::filesystem::create_directory(folder);
  std::ofstream(folder / standIn).write(reinterpret_cast<const char*>(contents.data()), contents.size());
  ASSERT(std::system(Format("cd '%a' && zip -q a.zip %a", folder.string(), standIn).c_str()) == 0);
  Blob archive = ReadFile(folder / "a.zip");
  std::filesystem::remove_all(folder);
  // The name follows the 30 fixed bytes of the first local header. Equal length keeps every offset
  // valid; the directory at the archive's end still lists the n's.
  std::copy(name.begin(), name.end(), archive.begin() + kNameOffset);
  return archive;
}

}  // namespace host
