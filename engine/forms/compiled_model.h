// The setup model as the build compiles it, and its stored form.
#pragma once

#include "engine/forms/model.h"

namespace engine {

/// The sub-type of the freeform section that holds the setup data.
inline constexpr EFI_GUID kSetupDataSectionGuid = "FE612B72-203C-47B1-8560-A66D946EB371"_guid;

/// Where the root page's links lie in the package that is generated for them, one REF after the other.
inline constexpr size_t kFirstRootLinkOffset = sizeof(EFI_HII_PACKAGE_HEADER) + sizeof(EFI_IFR_FORM_SET);

/// Strings of the engine's own package, for a page that names none.
struct SETUP_SCREEN_STRINGS {
  uint8_t reserved[8]{};
  EFI_STRING_ID titleBar = 0;
  EFI_STRING_ID menuBar = 0;
};

struct CompiledControl {
  CONTROL_RECORD record;        ///< Without handle and opcodes.
  uint64_t questionOffset = 0;  ///< In the forms package; 0 for none.
  int64_t conditionOffset = 0;  ///< From the question, or from the package when there is no question; 0 for none.
};

struct CompiledPage {
  PAGE_RECORD record;  ///< Without handle and controls.
  std::vector<CompiledControl> controls;
};

struct CompiledFormSet {
  FORMSET_KEY key;
  uint32_t packageLength = 0;  ///< Of the forms package that its pages were made from.
};

struct CompiledModel {
  EFI_GUID rootFormSet{};
  SETUP_SCREEN_STRINGS screenStrings;
  std::vector<CompiledPage> pages;        ///< The root page first; its first control is the spacer.
  std::vector<CompiledFormSet> formSets;  ///< The first belongs to the root page and has no package.
  std::vector<VARIABLE_RECORD> variables;
  std::vector<SPECIAL_GUID_RECORD> specialGuids;
};

/// Nothing when an offset, count or index leads outside the data.
std::optional<CompiledModel> DecodeSetupData(Bytes data);
std::vector<uint8_t> EncodeSetupData(const CompiledModel& model);

}  // namespace engine
