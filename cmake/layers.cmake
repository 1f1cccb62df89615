# add_layer(NAME [USES layer...] [LIBRARIES library...])
#
# Builds the folder NAME as a static library. Its include path holds a link to its own folder and to those of the
# layers it uses, and nothing else, so an include that points the wrong way does not compile.
function(add_layer name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "USES;LIBRARIES")
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${name}/*.cpp)
  list(FILTER sources EXCLUDE REGEX "/(platform/runtime/.*|board/loader/.*|image_main\\.cpp)$")

  if(NOT sources)
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE ${arg_USES})
    return()
  endif()

  set(view ${PROJECT_BINARY_DIR}/layers/${name})
  file(MAKE_DIRECTORY ${view})
  file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${name} ${view}/${name} SYMBOLIC)

  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${view} ${GENERATED_INCLUDE})
  target_link_libraries(${name} PUBLIC own_code ${arg_USES} PRIVATE ${arg_LIBRARIES})
  add_dependencies(${name} generated_headers)
endfunction()
