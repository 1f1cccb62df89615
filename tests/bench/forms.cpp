#include "engine/forms/conditions.h"
#include "engine/forms/parser.h"
#include "tests/bench/figure.h"
#include "tests/support/engine/form_driver.h"
#include "tests/support/engine/started_engine.h"

namespace {

using host::FormDriver;

constexpr uint16_t kQuestionsOnPage = 50;

/// Each page's questions depend on the last question of the last page.
void Publish(FormDriver& driver, uint16_t questions) {
  const ifr::Option options[] = {{1, 0}, {1, 1}, {1, 2}};
  driver.Publish([&](ifr::Builder& f) {
    for (uint16_t form = 1, id = 0; id < questions; ++form) {
      f.Form(form, 1, [&] {
        f.Ref({}, form + 1);
        for (uint16_t row = 0; row < kQuestionsOnPage; ++row) {
          f.SuppressIf(ifr::Equals(questions, 1),
                       [&] { f.OneOf(FormDriver::At(++id, row), options, [&] { f.Default(1, 1); }); });
        }
      });
    }
  });
}

/// Times the same work on a small and on a large formset.
void Compare(const char* what, double limit, int smallRepeats, const std::function<void(FormDriver&)>& work) {
  host::StartEngine();
  FormDriver driver;
  // Runs of the same length suffer the same from a busy machine.
  const auto timeWith = [&](uint16_t questions, int repeats) {
    Publish(driver, questions);
    host::OpenForms();
    const auto run = [&] {
      for (int i = 0; i < repeats; ++i) work(driver);
    };
    return TimeOf(run, 40) / repeats;
  };
  const double small = timeWith(1'000, smallRepeats);
  Report(what, timeWith(10'000, 1), small, "ms", limit);
}

}  // namespace

FIGURE(forms_parsing) {
  Compare("Parsing 10,000 questions, against 1,000", 13, 10, [](FormDriver&) { Require(engine::ParseHiiFormSets()); });
}

FIGURE(page_conditions) {
  Compare("One page's conditions among 10,000 questions, against 1,000", 1.5, 1, [](FormDriver& driver) {
    const engine::PAGE_RECORD& page = *driver.Page();
    for (int turn = 0; turn < 100; ++turn) {
      for (const engine::CONTROL_RECORD* control : page.controls) engine::EvaluateControlConditions(*control);
    }
  });
}
