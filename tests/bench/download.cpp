#include "tests/bench/figure.h"
#include "tests/host/host.h"
#include "tests/support/update/fake_network.h"
#include "update/internet/update_server.h"

FIGURE(download_memory) {
  constexpr double kMebibyte = 1 << 20;
  host::Blob contents(16 << 20);
  for (uint8_t& byte : contents) byte = std::rand() % 64;
  const host::Blob archive = host::Zip("a.CAP", contents);
  host::AddNetworkCard().web["/a.zip"] = host::HttpOk(archive);
  update::UpdateServer server;
  Require(server.ConnectByDhcp());

  const size_t before = host::gRecords.poolBytes;
  size_t peak = 0;
  host::gFaults.allocation = [&](size_t size) {
    peak = std::max(peak, host::gRecords.poolBytes - before + size);
    return false;
  };
  Bytes image;
  Require(server.Download(
      {.name = u"a.zip"}, [](size_t) { return true; }, image));
  host::gFaults = {};
  Report("peak pool of a download / archive + image + 2 MiB", peak / kMebibyte,
         (archive.size() + image.size()) / kMebibyte + 2, "MiB", 1);
}
