# Compiler flags. Those of the directory reach the libraries too; `own_code` holds those for our code alone.
add_library(own_code INTERFACE)
target_compile_options(own_code INTERFACE -Wall -Wextra -Werror -Wno-missing-field-initializers -Wimplicit-fallthrough)

if(FLAVOUR STREQUAL firmware)
  # Interrupts use the running stack, so there is no red zone; nothing sets up %fs, so there is no stack guard.
  add_compile_options(--target=x86_64-linux-gnu -O2 -gdwarf-4 -fpie -fvisibility=hidden -mno-red-zone
                      -fno-stack-protector -fno-asynchronous-unwind-tables -ffunction-sections -fdata-sections
                      -fno-math-errno -U_FORTIFY_SOURCE -D__NO_CTYPE)
  target_compile_options(own_code INTERFACE -fno-exceptions -fno-rtti -fno-threadsafe-statics -Wframe-larger-than=4096)
else()
  add_compile_options(-O2 -gdwarf-4 -gline-tables-only -fno-math-errno)
  add_link_options(-fuse-ld=lld-14)
endif()

if(FLAVOUR MATCHES "host|fuzz")
  # Protocol members are called through pointers of another calling convention, which -fsanitize=function misreads.
  set(sanitizers -fsanitize=address,undefined -fno-sanitize=function,vptr -fno-sanitize-recover=all)
  target_compile_options(own_code INTERFACE -O1 -fno-omit-frame-pointer ${sanitizers})
  target_compile_definitions(own_code INTERFACE _GLIBCXX_ASSERTIONS)
  target_link_options(own_code INTERFACE ${sanitizers})
endif()

if(FLAVOUR STREQUAL fuzz)
  target_compile_options(own_code INTERFACE -fsanitize=fuzzer-no-link)
endif()
