// Which form of a formset is the parent of which.
#pragma once

#include "engine/forms/model.h"

namespace engine {

/// Forms are named by their position in the formset. The first is the root; every other one hangs under the last form
/// that links to it, or under the root when none does or the links run in a circle.
class FormHierarchy {
 public:
  explicit FormHierarchy(Opcode formSet);

  /// `kNoPage` for a form that the formset lacks.
  PageIndex FindHierarchyPage(EFI_FORM_ID formId) const;
  /// `kNoPage` for the root.
  PageIndex ParentOf(size_t position) const { return position < parents_.size() ? parents_[position] : kNoPage; }

 private:
  void FollowLinks(Opcode formSet);
  void BreakCycles();

  std::vector<std::pair<EFI_FORM_ID, PageIndex>> positions_;  ///< Sorted.
  std::vector<PageIndex> parents_;
};

inline bool IsForm(Opcode opcode) { return opcode.Is(EFI_IFR_FORM_OP, EFI_IFR_FORM_MAP_OP); }
inline EFI_FORM_ID FormIdOf(Opcode form) { return form.As<EFI_IFR_FORM_MAP>().FormId; }

/// The forms that stand directly in a formset or under its conditions, each with the outermost of those.
struct FormInSet {
  Opcode form;
  Opcode condition;
};
std::vector<FormInSet> FormsOf(Opcode formSet);

}  // namespace engine
