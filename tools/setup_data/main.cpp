// Compiles the board's formset into the setup data and the two default stores.
//
// usage: setup_data OUT.section STANDARD.nvar MANUFACTURING.nvar

#include <cstdio>
#include <cstdlib>

#include "board/forms/main_formset.h"
#include "checks.h"
#include "engine/forms/ifr_fields.h"
#include "engine/forms/parsing/compiled_pages.h"
#include "engine/forms/parsing/formset.h"
#include "generated/board_ids.h"
#include "platform/algorithm.h"
#include "platform/text.h"

namespace {

using namespace engine;

constexpr EFI_GUID kRootFormSetGuid = "D5B8367C-40E1-4F2A-9C73-6A1E85F0B94D"_guid;

[[noreturn]] void Fail(const char* what, const char* detail = "") {
  std::fprintf(stderr, "setup_data: %s%s\n", what, detail);
  std::exit(EXIT_FAILURE);
}

/// The parser needs the pool, and nothing else of the platform.
void ProvidePool() {
  static EFI_BOOT_SERVICES services{
      .AllocatePool = [](EFI_MEMORY_TYPE, size_t size, void** block)
                          EFIAPI { return (*block = std::malloc(size)) ? EFI_SUCCESS : EFI_OUT_OF_RESOURCES; },
      .FreePool = [](void* block) EFIAPI { return std::free(block), EFI_SUCCESS; },
      .LocateProtocol = [](const EFI_GUID*, void*, void**) EFIAPI { return EFI_NOT_FOUND; },
  };
  gBS = &services;
}

void FailOn(const std::string& problem) {
  if (!problem.empty()) Fail(problem.c_str());
}

/// A place that the board does not use is kept free, so that no driver's storage lands on a fixed index.
std::vector<VARIABLE_RECORD> FixedVariables() {
  std::vector<VARIABLE_RECORD> variables(Var::FixedCount, {.flags = {.neverWritten = true, .cacheOnly = true}});
  for (const auto& [index, variable, size, storage] : board::kBoardVariables) {
    variables.at(index) = {.guid = variable.guid,
                           .name = variable.name,
                           .attributes = variable.attributes,
                           .flags = {.neverWritten = storage != board::Storage::Saved,
                                     .cacheOnly = storage == board::Storage::Absent,
                                     .efiVarStore = true},
                           .size = size};
  }
  return variables;
}

std::vector<SPECIAL_GUID_RECORD> SpecialGuids() {
  std::vector<SPECIAL_GUID_RECORD> records;
  for (const auto& [guid, kind] : board::kSpecialVariables)
    records.push_back({.guid = guid, .flags = {.typedAction = true}, .kind = kind});
  records.push_back({.guid = board::kShellFile, .flags = {.launchVolumeFile = true, .launchPaths = true}});
  StoreText(records.back().paths, board::kShellPaths);
  return records;
}

/// The generated ids name the board's forms, and only those: a form that the formset lacks, or has where it ought not,
/// stops the build.
void CheckFormIds() {
  const auto has = [](BoardFormId form) {
    return FindIf(Model().pages, [form](const PAGE_RECORD& page) {
             return page.index != kRootPage && page.formId == HiiId(form);
           }) != nullptr;
  };
  char number[8];
  for (const BoardFormId form : BoardForm::kEvery) {
    std::snprintf(number, sizeof number, "%u", HiiId(form));
    if (!has(form)) Fail("the board's formset has no form ", number);
  }
  for (const BoardFormId form : PlatformForm::kEvery) {
    std::snprintf(number, sizeof number, "%u", HiiId(form));
    if (has(form)) Fail("the board's formset has a form that its ids leave to a platform: ", number);
  }
}

CompiledControl Compile(const CONTROL_RECORD& control, Bytes package, const board::MainFormSet& source) {
  const auto offsetOf = [package](Opcode opcode) { return opcode ? opcode.Address() - package.data() : 0; };
  CompiledControl compiled{control, static_cast<uint64_t>(offsetOf(control.question))};
  if (control.condition) compiled.conditionOffset = offsetOf(control.condition) - offsetOf(control.question);
  compiled.record.flags.parsed = false;
  if (Contains(source.administratorOnly, control.questionId)) compiled.record.flags.access = UserAccess::Greyed;
  return compiled;
}

CompiledModel Compile(const board::MainFormSet& source) {
  CompiledModel compiled{.rootFormSet = kRootFormSetGuid,
                         .formSets = {{{kRootFormSetGuid}}},
                         .variables = FixedVariables(),
                         .specialGuids = SpecialGuids()};
  compiled.pages.push_back({.controls = {CompiledControl()}});
  UseCompiledModel(compiled);

  FORMSET_ENTRY entry{.handle = &entry, .package = OpcodeBlock(CopyOf(source.package))};
  if (EFI_ERROR(ParseFormsPackage(entry, {.isCompiled = true}))) Fail("the parser refuses the board's formset");
  CheckFormIds();

  for (const PAGE_RECORD& page : Model().pages) {
    if (page.index == kRootPage) continue;
    CompiledPage& copy = compiled.pages.emplace_back(CompiledPage{page});
    for (const CONTROL_RECORD* control : page.controls) {
      FailOn(setup_data::PlatformPromptOnForm(control->prompt, page.formId));
      if (control->Is(ControlType::Ref) && control->targetPage == kNoPage)
        FailOn(setup_data::LinkToNoForm(control->prompt, page.formId));
      copy.controls.push_back(Compile(*control, entry.package.View(), source));
    }
    if (page.parent != kRootPage) continue;
    auto& links = compiled.pages[kRootPage].controls;
    links.push_back({{.type = ControlType::Ref, .targetPage = page.index},
                     kFirstRootLinkOffset + (links.size() - 1) * sizeof(EFI_IFR_REF)});
  }
  compiled.formSets.push_back({Model().formSetKeys.back(), static_cast<uint32_t>(source.package.size())});
  compiled.variables.assign(Model().variables.begin(), Model().variables.end());
  return compiled;
}

/// An NVAR store with the factory value of each saved variable, under one of the two defaults of its questions.
std::vector<uint8_t> DefaultStore(const board::MainFormSet& source, std::vector<uint8_t> CONTROL_RECORD::*defaults) {
  constexpr uint32_t kSignature = 0x5241564E, kNoNextVersion = 0xFFFFFF;
  constexpr uint32_t kValidWithAsciiNameAndGuid = 0x86;
  ByteWriter store;
  for (auto [entry, value] : source.factoryValues) {
    if (entry->storage != board::Storage::Saved) continue;
    for (const CONTROL_RECORD& control : Model().controls) {
      if (control.variable == entry->index)
        CopyBytes(MutableBytes(value).subspan(IfrGetVarOffset(control)), control.*defaults);
    }
    const size_t start = store.Size();
    store.U32(kSignature).U16(0).U32(kNoNextVersion | kValidWithAsciiNameAndGuid << 24);
    store.Write(entry->variable.guid).Text(Narrow(entry->variable.name)).Append(value);
    store.Patch(start + sizeof kSignature, static_cast<uint16_t>(store.Size() - start));
  }
  return store.Take();
}

void WriteFile(const char* path, Bytes bytes) {
  std::FILE* file = std::fopen(path, "wb");
  if (!file || std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size() || std::fclose(file) != 0)
    Fail("cannot write ", path);
}

}  // namespace

int main(int count, char** arguments) {
  if (count != 4) Fail("usage: setup_data OUT.section STANDARD.nvar MANUFACTURING.nvar");
  ProvidePool();
  FailOn(setup_data::CheckVariablePlaces(board::kBoardVariables));
  const board::MainFormSet source = board::BuildMainFormSet();
  FailOn(setup_data::CheckQuestions(source.questions));
  FailOn(setup_data::CheckSetupQuestions(source.questions));
  FailOn(setup_data::CheckPromptsThatIdsName(source.questions));
  const std::vector<uint8_t> data = EncodeSetupData(Compile(source));
  if (!DecodeSetupData(data)) Fail("the setup data does not read back");
  WriteFile(arguments[1], ByteWriter().Write(kSetupDataSectionGuid).Append(data).View());
  WriteFile(arguments[2], DefaultStore(source, &CONTROL_RECORD::standardDefault));
  WriteFile(arguments[3], DefaultStore(source, &CONTROL_RECORD::manufacturingDefault));
}
