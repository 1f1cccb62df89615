# The firmware images and the ROM.
set(OUT ${PROJECT_SOURCE_DIR}/build/out)
set(IMAGES ${PROJECT_BINARY_DIR}/images)
file(MAKE_DIRECTORY ${OUT} ${IMAGES})

set(CMAKE_CXX_LINK_EXECUTABLE
    "ld.lld-14 -static -pie --no-dynamic-linker -z norelro -z text -z max-page-size=4096 -z separate-loadable-segments \
--image-base=0x1000 --gc-sections --error-limit=0 <OBJECTS> -o <TARGET> <LINK_LIBRARIES>")

file(GLOB runtime_sources CONFIGURE_DEPENDS platform/runtime/*.cpp)
add_library(runtime OBJECT ${runtime_sources})
target_link_libraries(runtime PUBLIC platform musl)
target_compile_options(runtime PRIVATE -fno-builtin)

# add_image(NAME driver|application SOURCES file... [USES library...] [HII package-list]) makes images/NAME.efi,
# and images/NAME.elf for the debugger.
function(add_image name kind)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "HII" "SOURCES;USES")
  file(CONFIGURE OUTPUT ${IMAGES}/${name}_name.cpp CONTENT "extern const char kImageName[] = \"${name}\";\n")
  add_executable(${name}_elf ${arg_SOURCES} ${IMAGES}/${name}_name.cpp)
  set_target_properties(${name}_elf PROPERTIES OUTPUT_NAME ${name}.elf RUNTIME_OUTPUT_DIRECTORY ${IMAGES})
  target_link_libraries(${name}_elf PRIVATE runtime ${arg_USES})
  add_custom_command(OUTPUT ${IMAGES}/${name}.efi
                     COMMAND ${PYTHON} ${TOOLS}/elf_to_pe.py ${kind} ${IMAGES}/${name}.elf ${IMAGES}/${name}.efi ${arg_HII}
                     DEPENDS ${name}_elf ${arg_HII} ${TOOLS}/elf_to_pe.py)
endfunction()

add_image(loader driver SOURCES board/loader/loader.cpp USES board)
add_image(board driver SOURCES board/image_main.cpp USES board)
add_image(flash driver SOURCES board/flash/image_main.cpp USES board)
add_image(shell application SOURCES board/shell/image_main.cpp USES board)
add_image(setup driver SOURCES frontend/image_main.cpp USES ${DRIVER_LAYERS} HII ${RESOURCES}/setup.hii)

add_custom_command(OUTPUT ${IMAGES}/platform.fd
                   COMMAND ${PYTHON} ${TOOLS}/rom.py platform ${IMAGES}/loader.efi ${IMAGES}/platform.fd
                   DEPENDS ${IMAGES}/loader.efi ${TOOL_SOURCES})
add_custom_command(OUTPUT ${OUT}/firmware.rom ${OUT}/setup.efi
                   COMMAND ${PYTHON} ${TOOLS}/rom.py rom ${VOLUME_MANIFEST} ${PROJECT_BINARY_DIR} ${OUT}/firmware.rom
                   COMMAND ${CMAKE_COMMAND} -E copy ${IMAGES}/setup.efi ${OUT}
                   DEPENDS ${IMAGES}/platform.fd ${IMAGES}/board.efi ${IMAGES}/flash.efi ${IMAGES}/shell.efi ${IMAGES}/setup.efi
                           ${VOLUME_MANIFEST} ${RESOURCE_FILES} ${TOOL_SOURCES})

# The same firmware, one version higher, as a signed update.
math(EXPR next_version "${FIRMWARE_VERSION} + 1")
add_custom_command(OUTPUT ${OUT}/update.CAP
                   COMMAND ${PYTHON} ${TOOLS}/capsule.py release ${UPDATE_KEY} ${BOARD_MODEL} ${next_version}
                           ${FIRMWARE_DATE} ${VOLUME_MANIFEST} ${PROJECT_BINARY_DIR} ${OUT}/update.CAP
                   DEPENDS ${OUT}/firmware.rom ${UPDATE_KEY} VERBATIM)
add_custom_target(rom ALL DEPENDS ${OUT}/firmware.rom ${OUT}/update.CAP)
add_dependencies(rom resource_files)

# The images that the machine tests put into the volume or onto a disk: NAME_driver.cpp or NAME_app.cpp.
file(GLOB test_sources CONFIGURE_DEPENDS tests/machine/images/*.cpp)
foreach(source ${test_sources})
  cmake_path(GET source STEM name)
  if(name MATCHES "_app$")
    add_image(${name} application SOURCES ${source} USES ${DRIVER_LAYERS} board)
  else()
    add_image(${name} driver SOURCES ${source} USES ${DRIVER_LAYERS} board)
  endif()
  target_include_directories(${name}_elf PRIVATE ${PROJECT_SOURCE_DIR})
  list(APPEND test_images ${IMAGES}/${name}.efi)
endforeach()
add_custom_target(test_images ALL DEPENDS ${test_images})
