// What the C++ headers and the C libraries expect from a system beneath them.
#include <cassert>
#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <new>

#include "platform/debug.h"

// NOLINTBEGIN(bugprone-reserved-identifier,cert-dcl58-cpp)
namespace std {

const nothrow_t nothrow{};

void __throw_bad_alloc() { Panic("out of memory"); }
void __throw_bad_array_new_length() { Panic("array too long"); }
void __throw_bad_function_call() { Panic("empty function called"); }
void __throw_length_error(const char* what) { Panic(what); }
void __throw_logic_error(const char* what) { Panic(what); }
void __throw_out_of_range_fmt(const char* what, ...) { Panic(what); }

}  // namespace std

extern "C" {

void __cxa_pure_virtual() { Panic("pure virtual function called"); }
void abort() noexcept { Panic("abort"); }
void __assert_fail(const char* condition, const char*, unsigned, const char*) noexcept { Panic(condition); }

int* __errno_location() noexcept {
  static int error = 0;
  return &error;
}

// There is no environment and no standard stream.
char* getenv(const char*) noexcept { return nullptr; }
FILE* stderr = nullptr;
int fprintf(FILE*, const char*, ...) { return 0; }
int printf(const char*, ...) { return 0; }

// Only Cairo's fallback font parses numbers, and text is never drawn without a typeface.
lconv* localeconv() noexcept { Panic("localeconv"); }
double strtod(const char*, char**) noexcept { Panic("strtod"); }
long strtol(const char*, char**, int) noexcept { Panic("strtol"); }
}
// NOLINTEND(bugprone-reserved-identifier,cert-dcl58-cpp)
