#include "engine/forms/parsing/link_targets.h"

#include "engine/core/strings.h"
#include "engine/forms/publishers.h"
#include "platform/algorithm.h"

namespace engine {
namespace {

std::optional<std::u16string> DevicePathNamed(EFI_HII_HANDLE strings, EFI_STRING_ID pathId) {
  auto path = GetHiiString(strings, pathId);
  return path && !path->empty() ? path : std::nullopt;
}

/// A form of the package lists that a device published: the one named, else the first of the formset named, else the
/// first of them all.
PAGE_RECORD* FindFormOfDevice(const std::u16string& path, const EFI_GUID& formSet, EFI_FORM_ID formId) {
  PAGE_RECORD* first = nullptr;
  for (PAGE_RECORD& page : Model().pages) {
    if (!page.handle || (formSet != EFI_GUID{} && FormSetOf(page).guid != formSet)) continue;
    if (DevicePathTextOf(page.handle) != path) continue;
    if (page.formId == formId) return &page;
    if (!first) first = &page;
  }
  return formId == 0 ? first : nullptr;
}

/// A form of a formset, in the link's own package list before any other that has the same formset.
PAGE_RECORD* FindForm(const CONTROL_RECORD& link, const EFI_GUID& formSet, EFI_FORM_ID formId) {
  PAGE_RECORD* own = FindIf(Model().pages, [&](const PAGE_RECORD& page) {
    return page.handle == link.handle && page.formId == formId && FormSetOf(page).guid == formSet;
  });
  return own ? own : FindPageByFormSetAndFormId(formSet, formId);
}

bool IsAncestorOf(const PAGE_RECORD& older, const PAGE_RECORD& page) {
  const PAGE_RECORD* at = &page;
  for (size_t steps = 0; at && steps < Model().pages.size(); ++steps) {
    if (at == &older) return true;
    if (at->index == kRootPage || at->parent == at->index) return false;
    at = GetPageRecord(at->parent);
  }
  return false;
}

/// A link that has its target in its default value.
void ResolveFromValue(CONTROL_RECORD& link) {
  if (link.DefaultWidth() != sizeof(EFI_HII_REF)) return;
  const EFI_HII_REF ref = *ReadAt<EFI_HII_REF>(link.standardDefault);
  const EFI_GUID formSet = ref.FormSetGuid;
  const auto path = ref.DevicePath != 0 ? DevicePathNamed(link.handle, ref.DevicePath) : std::nullopt;
  const PAGE_RECORD* page = ref.DevicePath != 0 ? (path ? FindFormOfDevice(*path, formSet, ref.FormId) : nullptr)
                                                : FindPageByFormSetAndFormId(formSet, ref.FormId);
  const bool found = page && FindControlByQuestionId(page->index, ref.QuestionId);
  link.targetPage = found ? page->index : link.page;
  link.targetQuestionId = found ? ref.QuestionId : 0;
}

/// A link into another formset, which may be absent; one back into its own keeps the target of its formset's tree.
void ResolveRefTarget(const PAGE_RECORD& page, CONTROL_RECORD& link) {
  if (!link.question.Holds<EFI_IFR_REF>()) return ResolveFromValue(link);
  if (!link.question.Holds<EFI_IFR_REF3>()) return;

  const auto ref = link.question.As<EFI_IFR_REF4>();
  const EFI_GUID formSet = ref.FormSetId;
  PAGE_RECORD* target = nullptr;
  if (link.question.Holds<EFI_IFR_REF4>() && ref.DevicePath != 0) {
    const auto path = DevicePathNamed(link.handle, ref.DevicePath);
    target = path ? FindFormOfDevice(*path, formSet, ref.FormId) : nullptr;
    link.targetPage = target ? target->index : page.index;
  } else if (formSet != EFI_GUID{}) {
    target = FindForm(link, formSet, ref.FormId);
    link.targetPage = target ? target->index : kNoPage;
  }
  // The way back from a form of another formset leads to the link.
  const bool abroad = target && (target->handle != page.handle || !(FormSetOf(*target) == FormSetOf(page)));
  if (abroad && !IsAncestorOf(*target, page)) target->parent = page.index;
}

}  // namespace

void ResolveRefTargets() {
  for (const PAGE_RECORD& page : Model().pages) {
    for (CONTROL_RECORD* control : page.controls) {
      if (control->handle && control->question.Is(EFI_IFR_REF_OP)) ResolveRefTarget(page, *control);
    }
  }
}

}  // namespace engine
