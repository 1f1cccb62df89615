// Runs each selected test in a process of its own, on a freshly powered host.
#include <gtest/gtest.h>

#include "tests/host/host.h"

namespace {

/// Takes GoogleTest's own selection by letting it start, and ends the run before the first test.
class OneProcessEach : public testing::EmptyTestEventListener {
 public:
  explicit OneProcessEach(std::string program) : program_(std::move(program)) {}

  void OnTestProgramStart(const testing::UnitTest& all) override {
    if (all.test_to_run_count() <= 1) return;
    int failed = 0;
    for (int i = 0; i < all.total_test_suite_count(); ++i) {
      for (int j = 0; j < all.GetTestSuite(i)->total_test_count(); ++j)
        failed += !Passes(*all.GetTestSuite(i)->GetTestInfo(j));
    }
    std::printf("%d passed, %d failed\n", all.test_to_run_count() - failed, failed);
    host::Exit(failed != 0);
  }

 private:
  bool Passes(const testing::TestInfo& test) const {
    const std::string name = std::string(test.test_suite_name()) + "." + test.name();
    const std::string command = "out=$('" + program_ + "' --gtest_brief=1 '--gtest_filter=" + name + "' 2>&1) || " +
                                "{ printf 'FAILED %s\\n%s\\n' '" + name + "' \"$out\"; exit 1; }";
    return !test.should_run() || std::system(command.c_str()) == 0;  // NOLINT(cert-env33-c)
  }

  std::string program_;
};

}  // namespace

int main(int count, char** arguments) {
  testing::InitGoogleTest(&count, arguments);
  testing::UnitTest::GetInstance()->listeners().Append(new OneProcessEach(arguments[0]));
  host::gBootFailed = testing::Test::HasFailure;
  host::PowerOn();
  host::Exit(RUN_ALL_TESTS());
}
