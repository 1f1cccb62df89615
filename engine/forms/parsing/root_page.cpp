#include "engine/forms/parsing/root_page.h"

namespace engine {
namespace {

/// The link that comes after this many starts a new group.
constexpr size_t kLinksInFirstGroup = 7;

}  // namespace

void GiveLinkOpcode(CONTROL_RECORD& link, EFI_STRING_ID prompt, EFI_STRING_ID help) {
  const EFI_IFR_REF ref{.Header = {EFI_IFR_REF_OP, sizeof ref}, .Question = {.Header = {prompt, help}}};
  link.opcodes = OpcodeBlock(Buffer::CopyOf(BytesOf(ref)).value_or(Buffer()));
  link.question = link.opcodes.At(0);
  link.prompt = prompt;
  link.help = help;
}

CONTROL_RECORD& AddRootLink(const PAGE_RECORD& target) {
  SetupModel& model = Model();
  auto& controls = model.pages[kRootPage].controls;
  CONTROL_RECORD* spacer = &model.controls.front();
  controls.insert(controls.end(), model.rootLinkCount++ == kLinksInFirstGroup ? 2 : 1, spacer);
  if (model.spareRootLinks.empty()) model.spareRootLinks.push_back(&model.controls.emplace_back());
  CONTROL_RECORD& link = *controls.emplace_back(model.spareRootLinks.back());
  model.spareRootLinks.pop_back();
  return link = {
             .handle = target.handle, .type = ControlType::Ref, .flags = {.parsed = true}, .targetPage = target.index};
}

void RemoveRootLinks(EFI_HII_HANDLE handle) {
  SetupModel& model = Model();
  std::vector<CONTROL_RECORD*> kept;
  for (CONTROL_RECORD* control : model.pages[kRootPage].controls) {
    if (control->handle != handle || !control->Is(ControlType::Ref)) {
      kept.push_back(control);
      continue;
    }
    while (kept.size() > 1 && kept.back() == &model.controls.front()) kept.pop_back();
    *control = {};
    model.spareRootLinks.push_back(control);
    --model.rootLinkCount;
  }
  model.pages[kRootPage].controls = std::move(kept);
}

}  // namespace engine
