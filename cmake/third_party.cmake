# The libraries, built from Debian's source packages. Firmware and host compile the same sources, so they draw the
# same pixels.
if(DEFINED ENV{XDG_CACHE_HOME})
  set(user_cache $ENV{XDG_CACHE_HOME})
else()
  set(user_cache $ENV{HOME}/.cache)
endif()
set(DOWNLOAD_CACHE ${user_cache}/norv-firmware CACHE PATH "Keeps the libraries' sources between builds")
set(vendor ${DOWNLOAD_CACHE}/sources)
set(config ${CMAKE_CURRENT_LIST_DIR}/config)
set(made ${PROJECT_BINARY_DIR}/third_party)

execute_process(COMMAND ${PYTHON} ${TOOLS}/fetch_sources.py ${vendor} cairo pixman freetype libpng1.6 zlib musl
                        7zip bearssl
                COMMAND_ERROR_IS_FATAL ANY)

# add_vendor_library(NAME FOLDER file...): the files are patterns inside the folder, which is also the include path.
function(add_vendor_library name folder)
  list(TRANSFORM ARGN PREPEND ${vendor}/${folder}/)
  file(GLOB sources ${ARGN})
  add_library(${name} STATIC EXCLUDE_FROM_ALL ${sources})
  target_include_directories(${name} SYSTEM PUBLIC ${vendor}/${folder} ${made} ${config})
  target_compile_options(${name} PRIVATE -w)
endfunction()

add_vendor_library(zlib zlib adler32.c crc32.c inffast.c inflate.c inftrees.c zutil.c)

add_vendor_library(lzma 7zip/C LzmaDec.c)

add_vendor_library(bearssl bearssl/src codec/ccopy.c codec/dec32be.c codec/enc32be.c hash/sha2small.c mac/hmac.c
                   int/i31_*.c int/i32_div32.c rsa/rsa_i31_pkcs1_vrfy.c rsa/rsa_i31_pub.c rsa/rsa_pkcs1_sig_unpad.c)
target_include_directories(bearssl SYSTEM PUBLIC ${vendor}/bearssl/inc)

file(STRINGS ${vendor}/libpng1.6/scripts/pnglibconf.h.prebuilt png_options REGEX "^#")
list(FILTER png_options EXCLUDE REGEX "define PNG_(.*WRITE|SAVE_INT_32|STDIO|CONSOLE_IO|SIMPLIFIED|CONVERT_tIME|READ_.*(TEXT|Xt|iCCP))")
list(JOIN png_options "\n" png_options)
file(CONFIGURE OUTPUT ${made}/pnglibconf.h CONTENT "${png_options}\n")
add_vendor_library(png libpng1.6 png.c pngerror.c pngget.c pngmem.c pngr*.c pngset.c pngtrans.c)
target_link_libraries(png PUBLIC zlib)

add_vendor_library(freetype freetype src/base/ftbase.c src/base/ftbitmap.c src/base/ftdebug.c src/base/ftfntfmt.c
                   src/base/ftinit.c src/base/ftmm.c src/base/ftsystem.c src/sfnt/sfnt.c
                   src/smooth/smooth.c src/truetype/truetype.c)
target_include_directories(freetype SYSTEM PUBLIC ${vendor}/freetype/include)
target_compile_definitions(freetype PRIVATE FT2_BUILD_LIBRARY "FT_CONFIG_MODULES_H=<freetype_modules.h>"
                           PUBLIC "FT_CONFIG_OPTIONS_H=<freetype_options.h>")

set(PIXMAN_VERSION_MAJOR 0)
set(PIXMAN_VERSION_MINOR 42)
set(PIXMAN_VERSION_MICRO 2)
configure_file(${vendor}/pixman/pixman/pixman-version.h.in ${made}/pixman-version.h)
add_vendor_library(pixman pixman/pixman pixman.c pixman-access*.c pixman-arm.c pixman-[b-l]*.c pixman-matrix.c
                   pixman-mips.c pixman-noop.c pixman-ppc.c pixman-radial-gradient.c pixman-region[13]*.c
                   pixman-solid-fill.c pixman-sse2.c pixman-trap.c pixman-utils.c pixman-x86.c)
target_compile_definitions(pixman PRIVATE PACKAGE=pixman PIXMAN_NO_TLS HAVE_BUILTIN_CLZ USE_SSE2)

# The core's own list, without the document back ends and the clock.
file(READ ${vendor}/cairo/src/Makefile.sources cairo_core)
string(REGEX MATCH "\ncairo_sources =[^$]*" cairo_core "${cairo_core}")
string(REGEX MATCHALL "cairo[-a-z0-9]*\\.c" cairo_core "${cairo_core}")
list(REMOVE_ITEM cairo_core cairo-time.c cairo-surface-observer.c)
add_vendor_library(cairo cairo/src ${cairo_core} cairo-ft-font.c)
target_compile_definitions(cairo PRIVATE CAIRO_NO_MUTEX HAVE_CXX11_ATOMIC_PRIMITIVES HAVE_STDINT_H HAVE_UINT64_T
                           HAVE___UINT128_T SIZEOF_VOID_P=8 SIZEOF_INT=4 SIZEOF_LONG=8 NDEBUG)
target_link_libraries(cairo PUBLIC freetype PRIVATE pixman)

if(FLAVOUR STREQUAL firmware)
  file(MAKE_DIRECTORY ${made}/musl/bits)
  execute_process(COMMAND sed -f tools/mkalltypes.sed arch/x86_64/bits/alltypes.h.in include/alltypes.h.in
                  WORKING_DIRECTORY ${vendor}/musl OUTPUT_VARIABLE musl_types COMMAND_ERROR_IS_FATAL ANY)
  file(CONFIGURE OUTPUT ${made}/musl/bits/alltypes.h CONTENT "${musl_types}")
  set(musl_string memchr memcmp memrchr bcmp strcat strchr strchrnul strcmp strcpy stpcpy strdup strlen strncmp strncpy
                  stpncpy strrchr strstr)
  set(musl_math __cos __sin __tan __rem_pio2 __rem_pio2_large __math_* acos atan atan2 ceil ceilf cos exp exp_data fabs
                floor floorf fmod frexp hypot ldexp lround lroundf modf pow pow_data round roundf scalbn sin sincos sqrt
                sqrt_data tan trunc)
  list(TRANSFORM musl_string REPLACE ".+" "string/\\0.c")
  list(TRANSFORM musl_math REPLACE ".+" "math/\\0.c")
  add_vendor_library(musl musl/src ${musl_string} ${musl_math} prng/rand.c stdlib/qsort*.c setjmp/x86_64/*.s)
  set_property(TARGET musl PROPERTY INTERFACE_INCLUDE_DIRECTORIES "")
  set(musl_includes arch/x86_64 arch/generic src/include src/internal include)
  list(TRANSFORM musl_includes PREPEND ${vendor}/musl/)
  target_include_directories(musl PRIVATE ${musl_includes} ${made}/musl)
  target_compile_options(musl PRIVATE -nostdinc -ffreestanding -D_XOPEN_SOURCE=700)
endif()
