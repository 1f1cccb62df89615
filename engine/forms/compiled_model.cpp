#include "engine/forms/compiled_model.h"

#include "platform/text.h"

namespace engine {
namespace {

// An offset list is a 32-bit count followed by that many 32-bit offsets.

/// Its offsets count from the start of the header.
struct SETUP_DATA_HEADER {
  uint8_t reserved[20];
  EFI_GUID rootFormSet;
  uint32_t reservedWord;
  uint32_t screenStrings;
  uint32_t pageList;  ///< Its entries count from the header; those of the other lists from the list itself.
  uint32_t controlBlock;
  uint32_t variableList;
  uint32_t formSetLengths;  ///< One entry for each key but the first. Ends where the next list begins.
  uint32_t specialGuidList;
  uint32_t formSetKeyList;
};
static_assert(sizeof(SETUP_DATA_HEADER) == 68 && offsetof(SETUP_DATA_HEADER, screenStrings) == 40);

struct FORMSET_LENGTH_ENTRY {
  uint32_t packageLength;
  uint32_t reserved;
};

/// Followed by the offset list of its controls, counted from the control block.
struct [[gnu::packed]] StoredPage {
  uint64_t handle;
  uint16_t formSetKey, formId, titleBar, title, index, parent;
  PageFlags flags;
  uint32_t reserved;
};
static_assert(sizeof(StoredPage) == 28);

/// Followed by the manufacturing default, the standard default, and the extra defaults behind their store ids.
struct StoredControl {
  uint64_t handle;
  uint32_t variable;
  uint16_t questionId, devicePath;
  uint8_t extraCount, padding;
  uint16_t targetQuestionId;
  ControlType type;
  uint16_t page, targetPage, paddingWord;
  ControlFlags flags;
  uint16_t help, reserved[3];
  uint64_t question;
  int64_t condition;
  uint16_t valueWidth, defaultWidth, prompt, tail;
};
static_assert(sizeof(StoredControl) == 64 && offsetof(StoredControl, flags) == 28 &&
              offsetof(StoredControl, prompt) == 60);

struct StoredVariable {
  EFI_GUID guid;
  char16_t name[40];
  uint32_t attributes, varStoreId;
  StorageFlags flags;
  uint16_t nameId, padding;
  uint64_t handle;
  uint16_t size, tail[3];
};
static_assert(sizeof(StoredVariable) == 128 && offsetof(StoredVariable, size) == 120);
static_assert(sizeof(FORMSET_KEY) == 20 && sizeof(SPECIAL_GUID_RECORD) == 128 &&
              offsetof(SPECIAL_GUID_RECORD, kind) == 100);

constexpr size_t kRecordAlignment = 8;

/// Reads the data once; after the first fault everything it gives is empty.
class Decoder {
 public:
  explicit Decoder(Bytes data) : data_(data), budget_(data.size()) {}

  std::optional<CompiledModel> Decode() {
    const auto header = Read<SETUP_DATA_HEADER>(0);
    CompiledModel model{.rootFormSet = header.rootFormSet,
                        .screenStrings = Read<SETUP_SCREEN_STRINGS>(header.screenStrings)};
    model.specialGuids = Records<SPECIAL_GUID_RECORD>(header.specialGuidList);
    for (const StoredVariable& v : Records<StoredVariable>(header.variableList)) {
      model.variables.push_back(
          {v.guid, TextIn(BytesOf(v.name)), v.attributes, v.varStoreId, v.flags, v.nameId, nullptr, v.size});
    }
    size_t lengthAt = header.formSetLengths;
    for (const FORMSET_KEY& key : Records<FORMSET_KEY>(header.formSetKeyList)) {
      const bool hasLength = !model.formSets.empty() && lengthAt < header.specialGuidList;
      model.formSets.push_back({key, hasLength ? Read<FORMSET_LENGTH_ENTRY>(lengthAt).packageLength : 0});
      if (hasLength) lengthAt += sizeof(FORMSET_LENGTH_ENTRY);
    }
    for (const uint32_t offset : OffsetList(header.pageList)) {
      model.pages.push_back(ReadPage(offset, header.controlBlock));
      PAGE_RECORD& page = model.pages.back().record;
      page.index = model.pages.size() - 1;
      if (page.formSetKey >= model.formSets.size()) faulty_ = true;
    }
    if (faulty_ || model.pages.empty() || model.pages.size() > kNoPage || model.variables.empty()) return std::nullopt;
    return model;
  }

 private:
  template <PlainData T>
  T Read(size_t offset) {
    const auto value = ReadAt<T>(data_, offset);
    if (!value) faulty_ = true;
    return value.value_or(T{});
  }

  /// Offsets may repeat, so this keeps a small file from unfolding into a huge model.
  bool Spend(size_t bytes) {
    if (bytes > budget_) faulty_ = true;
    if (!faulty_) budget_ -= bytes;
    return !faulty_;
  }

  std::vector<uint32_t> OffsetList(size_t at) {
    const size_t count = Read<uint32_t>(at);
    std::vector<uint32_t> offsets(Spend(count * sizeof(uint32_t)) ? count : 0);
    for (uint32_t& offset : offsets) offset = Read<uint32_t>(at += sizeof(uint32_t));
    return offsets;
  }

  template <PlainData T>
  std::vector<T> Records(size_t list) {
    std::vector<T> records;
    for (const uint32_t offset : OffsetList(list)) records.push_back(Read<T>(list + offset));
    return records;
  }

  std::vector<uint8_t> TakeValue(size_t& at, size_t width) {
    const auto value = Slice(data_, at, width);
    if (!value) faulty_ = true;
    at += width;
    return Spend(width) ? std::vector(value->begin(), value->end()) : std::vector<uint8_t>();
  }

  CompiledControl ReadControl(size_t at) {
    const auto stored = Read<StoredControl>(at);
    CONTROL_RECORD control{.type = stored.type,
                           .flags = stored.flags,
                           .questionId = stored.questionId,
                           .variable = stored.variable,
                           .prompt = stored.prompt,
                           .help = stored.help,
                           .devicePath = stored.devicePath,
                           .page = stored.page,
                           .targetPage = stored.targetPage,
                           .targetQuestionId = stored.targetQuestionId};
    at += sizeof stored;
    control.manufacturingDefault = TakeValue(at, stored.defaultWidth);
    control.standardDefault = TakeValue(at, stored.defaultWidth);
    for (size_t i = 0; i < stored.extraCount && Spend(sizeof(uint16_t)); ++i) {
      const auto storeId = Read<uint16_t>(at);
      at += sizeof storeId;
      control.extraDefaults.push_back({storeId, TakeValue(at, stored.defaultWidth)});
    }
    return {std::move(control), stored.question, stored.condition};
  }

  CompiledPage ReadPage(size_t at, size_t controlBlock) {
    const auto stored = Read<StoredPage>(at);
    CompiledPage page{{.formSetKey = stored.formSetKey,
                       .formId = stored.formId,
                       .titleBar = stored.titleBar,
                       .title = stored.title,
                       .parent = stored.parent,
                       .flags = stored.flags}};
    for (const uint32_t offset : OffsetList(at + sizeof stored))
      page.controls.push_back(ReadControl(controlBlock + offset));
    return page;
  }

  Bytes data_;
  size_t budget_;
  bool faulty_ = false;
};

uint32_t Align(ByteWriter& out) { return out.Zeros(AlignUp(out.Size(), kRecordAlignment) - out.Size()).Size(); }

template <PlainData T>
uint32_t WriteRecords(ByteWriter& out, const std::vector<T>& records) {
  const uint32_t list = out.Size();
  out.U32(records.size());
  for (size_t i = 0; i < records.size(); ++i) out.U32((1 + records.size()) * sizeof(uint32_t) + i * sizeof(T));
  out.Append(BytesIn(records));
  return list;
}

uint32_t WriteControl(ByteWriter& block, const CompiledControl& compiled) {
  const CONTROL_RECORD& c = compiled.record;
  const uint32_t at = Align(block);
  const auto width = static_cast<uint16_t>(c.DefaultWidth());
  block.Write(StoredControl{.variable = c.variable == Var::None ? 0 : c.variable,
                            .questionId = c.questionId,
                            .devicePath = c.devicePath,
                            .extraCount = static_cast<uint8_t>(c.extraDefaults.size()),
                            .targetQuestionId = c.targetQuestionId,
                            .type = c.type,
                            .page = c.page,
                            .targetPage = c.targetPage,
                            .flags = c.flags,
                            .help = c.help,
                            .question = compiled.questionOffset,
                            .condition = compiled.conditionOffset,
                            .valueWidth = width,
                            .defaultWidth = width,
                            .prompt = c.prompt});
  block.Append(c.manufacturingDefault).Append(c.standardDefault);
  for (const ExtraDefault& extra : c.extraDefaults) block.U16(extra.storeId).Append(extra.value);
  return at;
}

void WritePages(ByteWriter& out, SETUP_DATA_HEADER& header, const std::vector<CompiledPage>& pages) {
  header.pageList = Align(out);
  size_t entry = out.U32(pages.size()).Size();
  out.Zeros(pages.size() * sizeof(uint32_t));
  ByteWriter controls;
  for (const auto& [page, pageControls] : pages) {
    out.Patch(entry, Align(out));
    entry += sizeof(uint32_t);
    out.Write(
        StoredPage{0, page.formSetKey, page.formId, page.titleBar, page.title, page.index, page.parent, page.flags, 0});
    out.U32(pageControls.size());
    for (const CompiledControl& control : pageControls) out.U32(WriteControl(controls, control));
    out.U32(0);  // A page record has room for one more offset than its count needs.
  }
  header.controlBlock = Align(out);
  out.Append(controls.View());
}

}  // namespace

std::optional<CompiledModel> DecodeSetupData(Bytes data) { return Decoder(data).Decode(); }

std::vector<uint8_t> EncodeSetupData(const CompiledModel& model) {
  SETUP_DATA_HEADER header{.rootFormSet = model.rootFormSet, .screenStrings = sizeof header};
  ByteWriter out;
  out.Write(header).Write(model.screenStrings);
  WritePages(out, header, model.pages);

  std::vector<StoredVariable> variables;
  for (const VARIABLE_RECORD& v : model.variables) {
    variables.push_back({.guid = v.guid,
                         .attributes = v.attributes,
                         .varStoreId = v.varStoreId,
                         .flags = v.flags,
                         .nameId = v.nameId,
                         .size = v.size});
    StoreText(variables.back().name, v.name);
  }
  Align(out);
  header.variableList = WriteRecords(out, variables);

  std::vector<FORMSET_KEY> keys;
  header.formSetLengths = out.Size();
  for (const CompiledFormSet& formSet : model.formSets) {
    if (!keys.empty()) out.Write(FORMSET_LENGTH_ENTRY{formSet.packageLength, 0});
    keys.push_back(formSet.key);
  }
  header.specialGuidList = WriteRecords(out, model.specialGuids);
  header.formSetKeyList = WriteRecords(out, keys);
  out.Patch(0, header);
  return out.Take();
}

}  // namespace engine
