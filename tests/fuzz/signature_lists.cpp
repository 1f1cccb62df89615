/*
 * Checks that validating signature lists, counting them and classifying a key variable agree with
 * one another on arbitrary bytes.
 */
#include "board/boot_services/boot_services.h"
#include "engine/core/maker/security_state.h"
#include "platform/debug.h"
#include "platform/signature_list.h"
#include "tests/fuzz/target.h"

FUZZ_TARGET(signature_lists) {
  [[maybe_unused]] static const EFI_STATUS hashing = board::InstallBootServices();
  size_t count = 0;
  const bool valid = !EFI_ERROR(ValidateSignatureLists(input, &count));
  // For valid input, there are at least as many signatures counted as lists, and no more than
  // bytes.
  ASSERT(!valid || (count >= SignatureListsIn(input).size() && count <= input.size()));
  // The tail stands in for the default variable.
  const auto state = engine::ClassifyKeyVariable(input, input.last(input.size() / 2));
  ASSERT(input.empty() || state.has_value() == valid);
}
