#include "board/profile/profile.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <map>

#include "platform/algorithm.h"
#include "platform/contracts/setup_services.h"
#include "platform/protocol.h"
#include "tests/host/host.h"

namespace {

using Blob = std::vector<uint8_t>;
using Cache = std::map<std::u16string, Blob>;

Cache gCache;

EFI_STATUS FindCachedVariable(const char16_t* name, const EFI_GUID*, void** value, size_t* size) {
  if (!gCache.contains(name)) return EFI_NOT_FOUND;
  *value = gCache[name].data();
  *size = gCache[name].size();
  return EFI_SUCCESS;
}

void SetCpuVersion(uint32_t version) {
  host::gHardware.cpuid = [version](uint32_t) { return hardware::CpuidResult{.eax = version}; };
}

Blob Save() {
  size_t size = 0;
  void* data = nullptr;
  EXPECT_EQ(board::ProfileCallback(ProfileDirection::Save, &size, &data), ProfileResult::Done);
  return ToVector(Buffer::Adopt(data, size));
}

ProfileResult Load(Blob profile) {
  size_t size = profile.size();
  void* data = profile.data();
  return board::ProfileCallback(ProfileDirection::Load, &size, &data);
}

TEST(Profile, IsAppliedWholeOrNotAtAllAndLeavesThePasswordsOut) {
  static SETUP_SERVICE_PROTOCOL setup{.FindCachedVariable = Exported<FindCachedVariable>};
  EXPECT_EQ(InstallProtocol(setup), EFI_SUCCESS);
  constexpr uint32_t kFamily17 = 0x00800F11, kFamily17OtherModel = 0x00830F10, kFamily19 = 0x00A20F10;
  constexpr size_t kModelField = 12;
  const Cache saved = {{u"Setup", Blob(451, 1)}, {u"Timeout", {3, 0}}, {u"QALOVUSetup", Blob(81, 0xAB)}};
  const Cache edited = {{u"Setup", Blob(451, 2)}, {u"Timeout", {9, 0}}, {u"QALOVUSetup", Blob(81, 0xCD)}};

  gCache = saved;
  SetCpuVersion(kFamily19);
  const Blob otherCpu = Save();
  SetCpuVersion(kFamily17);
  const Blob good = Save();
  gCache[u"Timeout"].push_back(0);
  const Blob otherLayout = Save();
  Blob flipped = good, otherModel = good;
  flipped[100] ^= 1;
  otherModel[kModelField] = 'X';
  WriteAt<uint32_t>(otherModel, 0, crc32(0, &otherModel[4], otherModel.size() - 4));

  gCache = edited;
  SetCpuVersion(kFamily17OtherModel);
  EXPECT_EQ(Load(flipped), ProfileResult::Damaged);
  EXPECT_EQ(Load(Blob(good.begin(), good.end() - 1)), ProfileResult::Damaged);
  EXPECT_EQ(Load({1, 2}), ProfileResult::Damaged);
  EXPECT_EQ(Load(otherModel), ProfileResult::OtherPlatform);
  EXPECT_EQ(Load(otherLayout), ProfileResult::OtherPlatform);
  EXPECT_EQ(Load(otherCpu), ProfileResult::OtherCpuFamily);
  EXPECT_EQ(gCache, edited);

  EXPECT_EQ(Load(good), ProfileResult::Done);
  EXPECT_EQ(gCache[u"Setup"], saved.at(u"Setup"));
  EXPECT_EQ(gCache[u"Timeout"], saved.at(u"Timeout"));
  EXPECT_EQ(gCache[u"QALOVUSetup"], edited.at(u"QALOVUSetup"));
}

}  // namespace
