// One control of the forms can stand for a list: the boot entries, the drives, the pages of other drivers.
#pragma once

#include <memory>

#include "engine/forms/model.h"

namespace frontend {

struct ListElement {
  /// A copy of the list's control that means this element.
  std::unique_ptr<engine::CONTROL_RECORD> control;
  std::u16string prompt;
};

bool IsSpecialList(const engine::CONTROL_RECORD& control);
/// A list of the drivers, or the controllers, that report their health.
bool IsHealthList(const engine::CONTROL_RECORD& control);

/// The elements that the list has now.
std::vector<ListElement> ExpandListControl(const engine::CONTROL_RECORD& list);

/// `prompt` with its first integer conversion replaced. It comes from a driver, so all else in it is plain text.
std::u16string NumberedPrompt(std::u16string_view prompt, size_t number);

/// The page on which the list of dynamic pages was last shown; the root page before that.
engine::PageIndex DynamicPageParentIndex();

}  // namespace frontend
