#pragma once

#include "platform/bytes.h"

struct FuzzTarget {
  FuzzTarget(const char* name, void (*run)(Bytes));
};

/// Defines a target, whose body sees the bytes as `input`. Its seeds and past findings lie in corpus/NAME/.
#define FUZZ_TARGET(name)                                     \
  static void Fuzz_##name(Bytes input);                       \
  static const FuzzTarget kTarget_##name(#name, Fuzz_##name); \
  static void Fuzz_##name(Bytes input)
