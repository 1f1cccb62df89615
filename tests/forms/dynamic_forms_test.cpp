/*
 * Publishes, replaces and removes a driver's forms after the setup pages are open, and checks that
 * the model follows. A publication or removal takes effect when ProcessPackageNotifications runs,
 * so the tests queue changes, process them and then look at pages, values and counts. A rebuild
 * has to keep page records, links and unsaved values, and repeating it must not make the model
 * grow.
 */
#include "engine/forms/dynamic_forms.h"

#include "engine/core/settings/save.h"
#include "tests/forms/forms_fixture.h"

namespace engine {
namespace {

class DynamicForms : public FormsTest {
 protected:
  // The forms are open before any test publishes, so each publication arrives as a later change.
  DynamicForms() { host::OpenForms(); }

  /// A top form that links to a second one with so many numbers.
  void Publish(FormDriver& publisher, uint16_t rows) {
    publisher.Publish([rows](Builder& f) {
      f.Form(1, 1, [&] { f.Ref({100}, 2); });
      f.Form(2, 1, [&] {
        // A row's number is both its id and its offset, so row 1 reads stored[1].
        for (uint16_t row = 1; row <= rows; ++row) f.Numeric(At(row, row), kAnyByte, [&] { f.Default(50, 1); });
      });
    });
  }

  // The count is kept in a variable and in its cache, and both must agree.
  void ExpectCount(uint16_t count) {
    EXPECT_EQ(kDynamicPageCount.ReadAs<uint64_t>(), count);
    EXPECT_EQ(GetVarCacheAs<uint16_t>(Var::DynamicPageCount), count);
  }
};

TEST_F(DynamicForms, AFormIsAddedRebuiltAndRemoved) {
  const size_t rootRows = GetPageRecord(kRootPage)->controls.size();
  // Differs from the default of 50, so reading 7 later shows that storage wins over the default.
  driver.stored[1] = 7;
  Publish(driver, 1);
  EXPECT_EQ(driver.Page(), nullptr) << "not before the loop asks";
  ProcessPackageNotifications();
  ExpectCount(1);
  EXPECT_THAT(frontEnd.added, ElementsAre(1, 2));
  EXPECT_EQ(driver.Page()->parent, frontEnd.dynamicParent);
  EXPECT_EQ(Value(1), 7u);
  EXPECT_EQ(Caches().standardDefaults[driver.StorageIndex()][1], 50);

  Set(1, 8);
  frontEnd.shown = driver.Page(2)->index;
  // Kept to show that the rebuild reuses the record, so pointers and indexes to the page stay
  // good.
  const PAGE_RECORD* top = driver.Page(1);
  Publish(driver, 2);
  ProcessPackageNotifications();
  ExpectCount(1);
  EXPECT_EQ(driver.Page(1), top);
  EXPECT_EQ(driver.Page(2)->controls.size(), 2u);
  EXPECT_EQ(driver.Page(2)->parent, top->index);
  EXPECT_EQ(driver.Control(100).targetPage, driver.Page(2)->index);
  EXPECT_EQ(frontEnd.shown, driver.Page(2)->index);
  EXPECT_EQ(Value(1), 8u) << "an unsaved change outlives the rebuild";

  driver.Remove();
  ProcessPackageNotifications();
  ExpectCount(0);
  EXPECT_EQ(driver.Page(), nullptr);
  // The page on display has gone with its driver, so the display moves to the parent of dynamic
  // pages.
  EXPECT_EQ(frontEnd.shown, frontEnd.dynamicParent);
  EXPECT_EQ(GetPageRecord(kRootPage)->controls.size(), rootRows);
  EXPECT_EQ(SaveChangesNoPrompt(), SaveResult::Saved) << "a driver that has gone is no failure";
}

TEST_F(DynamicForms, AQuestionWithoutStorageKeepsItsValueThroughARebuild) {
  driver.PublishForm([](Builder& f) { f.Numeric({1}, kAnyByte); });
  ProcessPackageNotifications();
  Set(1, 9);
  // Puts question 2 first, so the 9 can survive only if values are matched by id and not by
  // position.
  driver.PublishForm([](Builder& f) {
    f.Numeric({2}, kAnyByte);
    f.Numeric({1}, kAnyByte);
  });
  ProcessPackageNotifications();
  EXPECT_EQ(Value(1), 9u);
  EXPECT_EQ(Value(2), 0u);
}

TEST_F(DynamicForms, OnlyTheLastStateOfEachHandleCounts) {
  FormDriver fleeting(2), returning(3);
  Publish(returning, 1);
  ProcessPackageNotifications();

  // Queues several changes for each handle before one round of processing. The first driver ends
  // removed and gets no page, the fixture's driver ends with three rows, and the one removed and
  // published again is rebuilt with its storage read anew as 9.
  Publish(fleeting, 1);
  returning.Remove();
  Publish(driver, 1);
  fleeting.Remove();
  Publish(driver, 3);
  returning.stored[1] = 9;
  Publish(returning, 2);
  ProcessPackageNotifications();

  ExpectCount(2);
  EXPECT_EQ(fleeting.Page(), nullptr);
  EXPECT_EQ(driver.Page(2)->controls.size(), 3u);
  EXPECT_EQ(ReadControlNumber(returning.Control(1)), 9u);
  EXPECT_EQ(WriteControlNumber(returning.Control(1), 10), EFI_SUCCESS);
  EXPECT_EQ(SaveChangesNoPrompt(), SaveResult::Saved);
  EXPECT_EQ(returning.routed.size(), 1u);
}

TEST_F(DynamicForms, RebuildingTheSameFormsDoesNotGrowThePages) {
  Publish(driver, 3);
  ProcessPackageNotifications();
  const auto sizes = [] {
    return std::tuple(Model().pages.size(), Model().controls.size(), Model().variables.size(),
                      host::gRecords.poolBlocks);
  };
  // Measured after a first build, so that the twenty rebuilds must fit into what it took.
  const auto before = sizes();
  for (int i = 0; i < 20; ++i) {
    Publish(driver, 3);
    ProcessPackageNotifications();
  }
  EXPECT_EQ(sizes(), before);
}

TEST_F(DynamicForms, AFormRebuiltWithOtherRowsTakesThePlaceOfItsFormerEdition) {
  const auto rebuild = [&](uint16_t rows) {
    Publish(driver, rows);
    ProcessPackageNotifications();
  };
  // Going to five rows first brings the pages to their largest size, which the loop then never
  // exceeds.
  rebuild(1);
  rebuild(5);
  const auto sizes = std::pair(Model().pages.size(), Model().controls.size());
  const PAGE_RECORD* rows = driver.Page(2);
  // Runs through 1 to 5 rows and ends with 1 + 99 % 5 = 5.
  for (uint16_t i = 0; i < 100; ++i) rebuild(1 + i % 5);
  EXPECT_EQ(std::pair(Model().pages.size(), Model().controls.size()), sizes);
  EXPECT_EQ(driver.Page(2), rows);
  EXPECT_EQ(rows->controls.size(), 5u);
  // Row 5 came and went many times; reading a fresh 55 shows that it is still tied to its storage.
  driver.stored[5] = 55;
  EXPECT_EQ(RefreshControlValue(driver.Control(5)), EFI_SUCCESS);
  EXPECT_EQ(Value(5), 55u);
}

}  // namespace
}  // namespace engine
