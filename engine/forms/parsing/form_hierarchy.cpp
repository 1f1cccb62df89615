#include "engine/forms/parsing/form_hierarchy.h"

namespace engine {
namespace {

constexpr PageIndex kRootForm = 0;

/// Whether a REF names a form of its own formset.
bool IsLocalLink(Opcode opcode, const EFI_GUID& ownFormSet) {
  if (!opcode.Is(EFI_IFR_REF_OP) || !opcode.Holds<EFI_IFR_REF>()) return false;
  const auto ref = opcode.As<EFI_IFR_REF3>();
  const EFI_GUID target = ref.FormSetId;
  return ref.FormId != 0 && (target == EFI_GUID{} || target == ownFormSet);
}

}  // namespace

std::vector<FormInSet> FormsOf(Opcode formSet) {
  std::vector<FormInSet> forms;
  const uint8_t* formEnd = formSet.Address();
  const uint8_t* conditionEnd = formEnd;
  Opcode condition;
  for (const Opcode opcode : formSet.Scope()) {
    if (opcode.Address() < formEnd) continue;
    if (opcode.Address() >= conditionEnd) {
      condition = opcode.IsCondition() ? opcode : Opcode();
      conditionEnd = opcode.Address() + condition.WithScope().size();
    }
    if (!IsForm(opcode)) continue;
    forms.push_back({opcode, condition});
    formEnd = opcode.Address() + opcode.WithScope().size();
  }
  return forms;
}

FormHierarchy::FormHierarchy(Opcode formSet) {
  for (const FormInSet& entry : FormsOf(formSet)) {
    positions_.emplace_back(FormIdOf(entry.form), parents_.size());
    parents_.push_back(parents_.empty() ? kNoPage : kRootForm);
  }
  std::sort(positions_.begin(), positions_.end());
  FollowLinks(formSet);
  BreakCycles();
}

PageIndex FormHierarchy::FindHierarchyPage(EFI_FORM_ID formId) const {
  const auto after = std::upper_bound(positions_.begin(), positions_.end(), std::pair(formId, kNoPage));
  return after != positions_.begin() && after[-1].first == formId ? after[-1].second : kNoPage;
}

void FormHierarchy::FollowLinks(Opcode formSet) {
  const EFI_GUID own = formSet.As<EFI_IFR_FORM_SET>().Guid;
  PageIndex position = 0;
  for (const FormInSet& entry : FormsOf(formSet)) {
    for (const Opcode opcode : entry.form.Scope()) {
      const PageIndex target = IsLocalLink(opcode, own) ? FindHierarchyPage(opcode.As<EFI_IFR_REF>().FormId) : kNoPage;
      if (target != kNoPage && target != kRootForm && target != position) parents_[target] = position;
    }
    ++position;
  }
}

void FormHierarchy::BreakCycles() {
  for (size_t form = kRootForm + 1; form < parents_.size(); ++form) {
    // Every earlier form is known to reach the root.
    size_t at = parents_[form];
    for (size_t steps = 0; at > form && steps < parents_.size(); ++steps) at = parents_[at];
    if (at >= form) parents_[form] = kRootForm;
  }
}

}  // namespace engine
