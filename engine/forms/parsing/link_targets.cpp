#include "engine/forms/parsing/link_targets.h"

#include "engine/core/strings.h"
#include "engine/forms/publishers.h"
#include "platform/algorithm.h"

namespace engine {
namespace {

PAGE_RECORD* FindPageByDevicePath(EFI_HII_HANDLE strings, EFI_STRING_ID pathId) {
  const std::u16string path = GetHiiString(strings, pathId).value_or(u"");
  if (path.empty()) return nullptr;
  return FindIf(Model().pages,
                [&](const PAGE_RECORD& page) { return page.handle && DevicePathTextOf(page.handle) == path; });
}

/// A link that has its target in its default value.
void ResolveFromValue(CONTROL_RECORD& link) {
  if (link.DefaultWidth() != sizeof(EFI_HII_REF)) return;
  const EFI_HII_REF ref = *ReadAt<EFI_HII_REF>(link.standardDefault);
  const EFI_GUID formSet = ref.FormSetGuid;
  const PAGE_RECORD* page = ref.DevicePath != 0 ? FindPageByDevicePath(link.handle, ref.DevicePath)
                                                : FindPageByFormSetAndFormId(formSet, ref.FormId);
  const bool found = page && FindControlByQuestionId(page->index, ref.QuestionId);
  link.targetPage = found ? page->index : link.page;
  link.targetQuestionId = found ? ref.QuestionId : 0;
}

void ResolveRefTarget(const PAGE_RECORD& page, CONTROL_RECORD& link) {
  if (!link.question.Holds<EFI_IFR_REF>()) return ResolveFromValue(link);
  if (!link.question.Holds<EFI_IFR_REF3>()) return;

  const auto ref = link.question.As<EFI_IFR_REF4>();
  const EFI_GUID formSet = ref.FormSetId;
  if (PAGE_RECORD* target = FindPageByFormSetAndFormId(formSet, ref.FormId)) {
    link.targetPage = target->index;
    if (target != &page) target->parent = page.index;
  } else if (const PAGE_RECORD* own = FindPageByFormSetAndFormId(FormSetOf(page).guid, ref.FormId)) {
    link.targetPage = own->index;
  }
  if (ref.DevicePath != 0) {
    const PAGE_RECORD* target = FindPageByDevicePath(link.handle, ref.DevicePath);
    link.targetPage = target ? target->index : page.index;
  }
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
