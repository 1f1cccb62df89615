// Runs the target that $FUZZ_TARGET names; without one, lists them.
#include <filesystem>
#include <map>

#include "tests/fuzz/target.h"
#include "tests/host/host.h"

namespace {

// The map is made on first use, as the targets register from constructors of static objects in
// other files, whose order is not fixed.
std::map<std::string, void (*)(Bytes)>& Targets() {
  static std::map<std::string, void (*)(Bytes)> targets;
  return targets;
}

void (*gTarget)(Bytes) = nullptr;

}  // namespace

FuzzTarget::FuzzTarget(const char* name, void (*run)(Bytes)) { Targets()[name] = run; }

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const char* name = std::getenv("FUZZ_TARGET");
  if (!name || !Targets().contains(name)) {
    for (const auto& target : Targets()) std::puts(target.first.c_str());
    // Exits with 0 when no target was asked for, and with 1 when the name is unknown.
    host::Exit(name != nullptr);
  }
  gTarget = Targets()[name];
  host::PowerOn();
  // Lets an ordinary exit of the process end through host::Exit as well.
  std::atexit([] { host::Exit(0); });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  gTarget({data, size});
  return 0;
}

#ifndef WITH_LIBFUZZER
// Without libFuzzer, replays the files of the folders given as arguments through the chosen
// target.
int main(int count, char** arguments) {
  LLVMFuzzerInitialize(&count, &arguments);
  for (const char* folder : std::span(arguments, count).subspan(1)) {
    for (const auto& file : std::filesystem::directory_iterator(folder)) gTarget(host::ReadFile(file.path()));
  }
  host::Exit(0);
}
#endif
