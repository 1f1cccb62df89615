// Whole-range forms of the searches that the firmware keeps needing.
#pragma once

#include <algorithm>
#include <optional>
#include <vector>

template <typename Range, typename Value>
bool Contains(const Range& range, const Value& value) {
  return std::find(std::begin(range), std::end(range), value) != std::end(range);
}

/// The first element that satisfies `test`, or null.
template <typename Range, typename Test>
auto FindIf(Range&& range, Test test) -> decltype(&*std::begin(range)) {
  const auto found = std::find_if(std::begin(range), std::end(range), test);
  return found == std::end(range) ? nullptr : &*found;
}

/// The first element whose `field` equals `value`, or null.
template <typename Range, typename Field, typename Value>
auto FindBy(Range&& range, Field field, const Value& value) {
  return FindIf(range, [&](const auto& element) { return element.*field == value; });
}

template <typename Range, typename Test>
std::optional<size_t> IndexIf(const Range& range, Test test) {
  const auto found = std::find_if(std::begin(range), std::end(range), test);
  return found == std::end(range) ? std::nullopt : std::optional<size_t>(found - std::begin(range));
}

template <typename Range, typename Value>
std::optional<size_t> IndexOf(const Range& range, const Value& value) {
  return IndexIf(range, [&](const auto& element) { return element == value; });
}

template <typename T>
void AppendOnce(std::vector<T>& list, const std::type_identity_t<T>& value) {
  if (!Contains(list, value)) list.push_back(value);
}

template <typename Range>
auto ToVector(const Range& range) {
  return std::vector(std::begin(range), std::end(range));
}
