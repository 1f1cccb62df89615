/*
 * Checks volume numbering, saving, deleting and folder browsing against simulated drives. The
 * tests put files straight into a stick's map, call the code under test, and compare the map
 * afterwards. A save writes a successor named with .new, removes the old file and then gives the
 * successor its name; a pull can cut this short at different points. Listing a folder or saving
 * again finishes or clears what was left. The flags that pull a stick stay set until a test clears
 * them, so their order between the steps matters.
 */
#include <gmock/gmock.h>

#include "frontend/volumes/folder_browser.h"
#include "platform/algorithm.h"
#include "tests/host/host.h"
#include "tests/host/volume.h"

namespace frontend {
namespace {

using testing::ElementsAre;
using Contents = std::vector<uint8_t>;

TEST(Volumes, UsbDrivesAreListedAndOpenedByTheirVolumeNumber) {
  host::AddSataDisk();
  // A USB device whose path ends in a CD-ROM node takes the number fs1 but is missing from the USB
  // list. Numbers in that list therefore have gaps and must not be taken for positions.
  host::AddVolume(host::PciPath(3)
                      .Append(MESSAGING_DEVICE_PATH, MSG_USB_DP, Contents(2))
                      .Append(MEDIA_DEVICE_PATH, MEDIA_CDROM_DP, Contents(20)));
  host::Volume& stick = host::AddUsbStick(1);
  stick.files[u"\\a"] = {7};
  // The spaces at the end are not part of the name shown, and a label that is too long leaves the
  // bare drive name without a size.
  stick.label = u"BACKUP  ";
  host::AddUsbStick(2).label = u"A label that is too long";

  const VOLUME_LIST list = BuildVolumeList();
  EXPECT_THAT(NamesWithSize(list.volumes),
              ElementsAre(u"fs0:\\\\ [64 MB]", u"fs1:\\\\ [64 MB]", u"fs2:\\\\ BACKUP [64 MB]", u"fs3:\\\\"));
  EXPECT_THAT(NamesWithSize(list.usbVolumes), ElementsAre(u"fs2:\\\\ BACKUP [USB 64 MB]", u"fs3:\\\\"));
  EXPECT_THAT(ToVector(ReadWholeFile(OpenVolumeFile(list, list.usbVolumes[0].name + u"a"))), ElementsAre(7));
  // Volumes 0 to 3 exist, so fs4 is the first number past the end, and fs12 must not be read as
  // fs1. The long number is 2^64 + 2, which would wrap round to fs2 and find its file. The last
  // path lacks the backslash.
  for (const char16_t* path : {u"fs4:\\a", u"fs12:\\a", u"fs18446744073709551618:\\a", u"fs2:a"})
    EXPECT_FALSE(OpenVolumeFile(list, path));
}

TEST(Volumes, SavingSucceedsOnlyWhenTheFileHoldsJustTheNewBytes) {
  host::Volume& stick = host::AddUsbStick();
  stick.files[u"\\old"] = Contents(100, 1);
  const VOLUME_LIST list = BuildVolumeList();

  // Ten bytes replace a hundred, so a tail of the old content would make the comparison below
  // fail.
  EXPECT_EQ(SaveVolumeFile(list, u"fs0:\\\\old", Contents(10, 2)), SaveResult::Saved);
  EXPECT_EQ(stick.files[u"\\old"], Contents(10, 2));

  stick.capacity = 50;
  EXPECT_EQ(SaveVolumeFile(list, u"fs0:\\\\new", Contents(100)), SaveResult::NotWritten);
  EXPECT_FALSE(stick.files.contains(u"\\new"));
  // A file that the new one would replace is kept whole when the stick is pulled half-way, in a folder too.
  stick.files[u"\\dir\\old"] = Contents(20, 3);
  // The pull comes after 8 bytes of a 16-byte save, while the old file still has its name.
  stick.pulledAfter = 8;
  EXPECT_EQ(SaveVolumeFile(list, u"fs0:\\\\dir\\old", Contents(16, 5)), SaveResult::Gone);
  EXPECT_EQ(stick.files[u"\\dir\\old"], Contents(20, 3));
  // Reaching the limit has left the stick pulled, so this flag is cleared along with the limit
  // itself.
  stick.pulled = false;
  stick.pulledAfter = SIZE_MAX;
  EXPECT_EQ(SaveVolumeFile(list, u"fs0:\\\\dir\\old", Contents(5, 4)), SaveResult::Saved);
  EXPECT_EQ(stick.files[u"\\dir\\old"], Contents(5, 4));
  // Nothing of the earlier, interrupted save may remain beside the file once a later save
  // succeeds.
  EXPECT_FALSE(stick.files.contains(u"\\dir\\old.new"));

  stick.readOnly = true;
  EXPECT_EQ(SaveVolumeFile(list, u"fs0:\\\\old", Contents(1)), SaveResult::WriteProtected);
  stick.readOnly = false;
  stick.pulled = true;
  EXPECT_EQ(SaveVolumeFile(list, u"fs0:\\\\old", Contents(1)), SaveResult::Gone) << "not a file system without files";
  EXPECT_EQ(stick.files[u"\\old"], Contents(10, 2));
  EXPECT_EQ(stick.openFiles, 0u);
}

TEST(Volumes, AReplacementCutShortIsFinishedAndNeverLosesTheName) {
  static constexpr std::u16string_view kFilters[] = {u".CMO"};
  host::Volume& stick = host::AddUsbStick();
  stick.files[u"\\P1.CMO"] = Contents(20, 1);
  // Has the filter's text in the middle of its name, so it must stay out of the listing and be
  // left alone by the clean-up.
  stick.files[u"\\notes.CMO.txt"] = Contents(1);
  const VOLUME_LIST list = BuildVolumeList();
  // Calling this does more than look: ListDirectory also finishes or removes successors, so the
  // checks on the map after a call depend on it.
  const auto names = [&] {
    std::vector<std::u16string> listed;
    for (const DirectoryEntry& entry : ListDirectory(list, u"fs0:\\\\", kFilters)) listed.push_back(entry.name);
    return listed;
  };

  // Pulled after the old file went, and before the new one took its name: the new one is whole.
  stick.pulledOnDelete = true;
  EXPECT_EQ(SaveVolumeFile(list, u"fs0:\\\\P1.CMO", Contents(10, 2)), SaveResult::Unnamed);
  EXPECT_THAT(stick.files, ElementsAre(testing::Key(u"\\P1.CMO.new"), testing::Key(u"\\notes.CMO.txt")));
  stick.pulled = stick.pulledOnDelete = false;
  EXPECT_THAT(names(), ElementsAre(u"P1.CMO")) << "a listing finishes the replacement";
  EXPECT_EQ(stick.files[u"\\P1.CMO"], Contents(10, 2));

  // A successor beside the file that it was to replace may be short, and goes; the save then replaces the file.
  stick.files[u"\\P1.CMO.new"] = Contents(3, 9);
  EXPECT_THAT(names(), ElementsAre(u"P1.CMO"));
  EXPECT_FALSE(stick.files.contains(u"\\P1.CMO.new"));
  stick.files[u"\\P1.CMO.new"] = Contents(3, 9);
  EXPECT_EQ(SaveVolumeFile(list, u"fs0:\\\\P1.CMO", Contents(4, 3)), SaveResult::Saved);
  EXPECT_EQ(stick.files[u"\\P1.CMO"], Contents(4, 3));
  EXPECT_FALSE(stick.files.contains(u"\\P1.CMO.new"));

  // A lone successor that no listing saw takes its name before the save replaces it.
  stick.files.erase(u"\\P1.CMO");
  stick.files[u"\\P2.CMO.new"] = Contents(6, 6);
  // The waiting successor holds 6 bytes and the save brings 2. In the end one file named P2.CMO is
  // left, without a successor.
  EXPECT_EQ(SaveVolumeFile(list, u"fs0:\\\\P2.CMO", Contents(2, 7)), SaveResult::Saved);
  EXPECT_THAT(stick.files, ElementsAre(testing::Key(u"\\P2.CMO"), testing::Key(u"\\notes.CMO.txt")));
  EXPECT_EQ(stick.openFiles, 0u);
}

TEST(Volumes, ADeleteSaysWhetherTheFileIsGone) {
  host::Volume& stick = host::AddUsbStick();
  stick.files[u"\\kept"] = {1};
  stick.files[u"\\gone"] = {2};
  const File root = File::Root(stick.handle);

  File readOnly = root.Open(u"kept");
  EXPECT_FALSE(readOnly.Delete());  // Closed, but kept, as the file system may.
  EXPECT_FALSE(readOnly.Delete());  // And nothing is left to remove.
  EXPECT_TRUE(root.Open(u"gone", EFI_FILE_MODE_READ | EFI_FILE_MODE_WRITE).Delete());
  EXPECT_THAT(stick.files, testing::ElementsAre(testing::Key(u"\\kept")));
  // A File that was not opened has nothing to delete, and must say so instead of reporting
  // success.
  EXPECT_FALSE(File().Delete());
}

TEST(FolderBrowser, WalksDownAndUpAndRefusesAPathThatIsTooLong) {
  static constexpr std::u16string_view kFilters[] = {u".cap"};
  const std::u16string longName(200, u'n');
  host::Volume& stick = host::AddUsbStick();
  // The first two names miss the filter .cap: one has it in the middle, and the other differs in
  // case.
  for (const std::u16string& path : {std::u16string(u"\\a.cap.bak"), std::u16string(u"\\b.Cap"),
                                     std::u16string(u"\\d.cap"), u"\\" + longName + u"\\" + longName + u"\\c.cap"})
    stick.files[path] = {1};

  FolderBrowser browser(kFilters);
  browser.ScanVolumes();
  browser.GoTo(RootPath(0));
  const auto choose = [&](const std::u16string& name) {
    // Choosing a folder steps into it, while choosing a file gives its full path. A name that is
    // not listed stops the test at value().
    return browser.Choose(IndexIf(browser.Entries(), [&](const auto& entry) { return entry.name == name; }).value());
  };
  EXPECT_EQ(browser.Entries().size(), 2u) << "the folder and d.cap: a name must end in the filter";
  EXPECT_EQ(choose(u"d.cap"), u"fs0:\\\\d.cap");
  // Past the end of the list, though cut down to one byte it would be index 0, a valid entry.
  EXPECT_EQ(browser.Choose(256), std::nullopt);

  choose(longName);
  // The first step gives a path of 6 + 200 + 1 = 207 characters. The second would make it 408 and
  // is refused, so the browser stays where it was.
  choose(longName);
  EXPECT_EQ(browser.Path(), u"fs0:\\\\" + longName + u"\\");
  choose(u"..");
  EXPECT_EQ(browser.Path(), u"fs0:\\\\");
}

}  // namespace
}  // namespace frontend
