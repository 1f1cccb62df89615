#include "engine/forms/textui/page.h"

#include "engine/core/strings.h"
#include "engine/forms/textui/menu_ctrl.h"

namespace engine {
namespace {

constexpr struct {
  EFI_STRING_ID prompt, help;
} kExitItems[] = {
    {HiiId(Str::LoadFailSafeDefaults), kNoString},
    {HiiId(Str::LoadOptimizedDefaults), kNoString},
    {HiiId(Str::SaveAndExit), HiiId(Str::SaveDataToNvram)},
    {HiiId(Str::ExitWithoutSaving), HiiId(Str::AbandonAllData)},
    {HiiId(Str::SaveAndReset), kNoString},
    {HiiId(Str::ResetWithoutSaving), kNoString},
};

}  // namespace

Page::Page(const PAGE_RECORD& record, ControlHost& host) : record_(record) {
  for (const FRAME_LAYOUT& layout : FrameLayouts()) FillFrameByType(frames_.emplace_back(layout, record.index), host);
}

void Page::FillFrameByType(Frame& frame, ControlHost& host) {
  const auto memo = [&frame](Alignment alignment) { return &frame.Fill(std::make_unique<MemoCtrl>(u"", alignment)); };
  switch (frame.Layout().type) {
    case FrameType::Controls:
      controls_ = &frame;
      if (record_.index == kRootPage) return AddExitItems(host);
      // A control that the frame cannot take is left out of the page.
      for (CONTROL_RECORD* control : record_.controls) (void)frame.AddControl(*control, host);
      return;
    case FrameType::MenuBar: frame.Fill(std::make_unique<MenuCtrl>(record_.index, host)); return;
    case FrameType::TitleBar: title_ = memo(Alignment::Center); return;
    case FrameType::Footer: footer_ = memo(Alignment::Center); return;
    case FrameType::NavigationHelp: navigationHelp_ = memo(Alignment::Left); return;
    case FrameType::Help:
      help_ = memo(Alignment::Left);
      help_->MakeScrollable();
      return;
  }
}

void Page::AddExitItems(ControlHost& host) {
  for (const auto& [prompt, help] : kExitItems) {
    // An item that the frame cannot take is left out of the page.
    (void)controls_->AddControl(
        exitItems_.emplace_back(
            CONTROL_RECORD{.handle = gEngineStrings, .type = ControlType::Label, .prompt = prompt, .help = help}),
        host);
  }
}

/// The ground between the frames, and the lines that part them.
void Page::DrawBody() const {
  const FRAME_LAYOUT& layout = controls_->Layout();
  const Area& navigation = navigationHelp_->Box();
  const Area body{0, layout.area.row - 1, ScreenColumns(), footer_->Box().row - layout.area.row + 1};
  BlankArea(body, layout.colors);
  for (int row = body.row; row <= body.LastRow(); ++row) DrawText(navigation.column - 1, row, u"│", kKeepAttribute);
  DrawText(navigation.column - 1, navigation.row - 1, kLeftTee + std::u16string(navigation.width + 1, kHorizontalLine),
           kKeepAttribute);
  MarkAreaDirty(body);
}

EFI_STATUS Page::Draw() {
  if (controls_->Editing()) return controls_->Draw();
  DrawBody();
  // The controls go first, since drawing them settles which one has the focus.
  // A frame that cannot be drawn keeps its earlier picture; the others still are.
  (void)controls_->Draw();
  const Control* focused = controls_->FocusedControl();
  const CONTROL_RECORD* subject = focused ? focused->Record() : nullptr;
  help_->SetText(subject ? Text(subject->handle, subject->help) : u"");
  title_->SetText(record_.titleBar != 0 ? Text(record_.handle, record_.titleBar) : Text(Str::Title));
  navigationHelp_->SetText(Text(Str::NavigationHelp));
  footer_->SetText(Text(Str::Version));
  for (Frame& frame : frames_) {
    // As above, a frame that cannot be drawn keeps its earlier picture.
    if (&frame != controls_) (void)frame.Draw();
  }
  return EFI_SUCCESS;
}

EFI_STATUS Page::HandleAction(const Input& input) {
  // An edit has to end before the tabs may take the user elsewhere.
  if (controls_->Editing() && !EFI_ERROR(controls_->HandleAction(input))) return EFI_SUCCESS;
  for (Frame& frame : frames_) {
    if (!EFI_ERROR(frame.HandleAction(input))) return EFI_SUCCESS;
  }
  return input.Key() && record_.flags.modal ? EFI_SUCCESS : EFI_UNSUPPORTED;
}

}  // namespace engine
