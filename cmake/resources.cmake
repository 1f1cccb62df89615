# Everything in the firmware volume that is not code, and the headers that name it.
set(RESOURCES ${PROJECT_BINARY_DIR}/resources)
set(GENERATED_INCLUDE ${PROJECT_BINARY_DIR}/include)
set(generated ${GENERATED_INCLUDE}/generated)
set(sources ${PROJECT_SOURCE_DIR}/resources)
file(MAKE_DIRECTORY ${RESOURCES})
configure_file(cmake/config/settings.h.in ${generated}/settings.h)

set(UPDATE_KEY ${SIGNING_KEY})
if(NOT UPDATE_KEY)
  set(UPDATE_KEY ${PROJECT_SOURCE_DIR}/build/development-key.pem)
  execute_process(COMMAND ${PYTHON} ${TOOLS}/capsule.py new-key ${UPDATE_KEY} COMMAND_ERROR_IS_FATAL ANY)
endif()
execute_process(COMMAND ${PYTHON} ${TOOLS}/capsule.py header ${UPDATE_KEY} OUTPUT_VARIABLE public_key
                COMMAND_ERROR_IS_FATAL ANY)
file(CONFIGURE OUTPUT ${generated}/signing_key.h CONTENT "${public_key}")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${UPDATE_KEY})

file(GLOB_RECURSE string_files CONFIGURE_DEPENDS ${sources}/strings/*.txt)
file(GLOB_RECURSE image_files CONFIGURE_DEPENDS ${sources}/images/*)

# add_strings(FOLDER ENUM GUID [HEADER NAME FORM_IDS FILE]): resources/strings/FOLDER becomes a package list and
# "generated/FOLDER_strings.h", or "generated/NAME.h" with the ids of the forms of FILE as well.
function(add_strings folder enum guid)
  cmake_parse_arguments(PARSE_ARGV 3 arg "" "HEADER;FORM_IDS" "")
  set(header ${generated}/${folder}_strings.h)
  if(arg_HEADER)
    set(header ${generated}/${arg_HEADER}.h)
  endif()
  add_custom_command(OUTPUT ${RESOURCES}/${folder}.hii ${header}
                     COMMAND ${PYTHON} ${TOOLS}/strings.py ${sources}/strings/${folder} ${enum} ${guid}
                             ${RESOURCES}/${folder}.hii ${header} ${arg_FORM_IDS}
                     DEPENDS ${string_files} ${arg_FORM_IDS} ${TOOLS}/strings.py ${TOOLS}/console_font.py
                             ${TOOLS}/resource_file.py)
endfunction()
set(BOARD_FORM_IDS ${PROJECT_SOURCE_DIR}/board/forms/form_ids.txt)
add_strings(board BoardStr 7B59104A-C00D-4158-87FF-F04D6396A915 HEADER board_ids FORM_IDS ${BOARD_FORM_IDS})
add_strings(setup Str 3B7E9A14-52C6-4D08-9F31-A6C05D72E8B4)
add_strings(health HealthStr C94E1B6D-07A2-4F38-8D5E-B2A76F0913C4)

set(theme ${PROJECT_SOURCE_DIR}/ui/theme.h)
add_custom_command(OUTPUT ${RESOURCES}/images.pack ${generated}/images.h
                   COMMAND ${PYTHON} ${TOOLS}/images.py ${sources}/images ${theme} ${RESOURCES} ${generated}/images.h
                   DEPENDS ${image_files} ${theme} ${TOOLS}/images.py ${TOOLS}/resource_file.py)

add_custom_command(OUTPUT ${RESOURCES}/setup.ttf
                   COMMAND ${PYTHON} ${TOOLS}/subset_font.py ${RESOURCES}/setup.ttf ${string_files}
                   DEPENDS ${string_files} ${TOOLS}/subset_font.py)

set(setup_data ${RESOURCES}/setup_data.section ${RESOURCES}/standard.nvar ${RESOURCES}/manufacturing.nvar)
add_custom_command(OUTPUT ${setup_data} COMMAND setup_data ${setup_data} DEPENDS setup_data)

add_custom_target(generated_headers DEPENDS ${generated}/board_ids.h ${generated}/setup_strings.h ${generated}/images.h)
add_custom_target(resource_files DEPENDS ${setup_data} ${RESOURCES}/setup.ttf)
add_custom_target(health_strings DEPENDS ${generated}/health_strings.h)
add_dependencies(generated_headers health_strings)
add_dependencies(resource_files generated_headers)
set(RESOURCE_FILES ${setup_data} ${RESOURCES}/board.hii ${RESOURCES}/setup.ttf ${RESOURCES}/images.pack)
set(VOLUME_MANIFEST ${sources}/volume.txt)
