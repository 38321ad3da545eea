# Helpers that turn a source folder into a library and a test folder into a test
# executable. Sources are globbed so that adding a file needs no CMake edit.

function(longshot_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow=local
    -Wnon-virtual-dtor -Woverloaded-virtual -Wno-missing-field-initializers)
  if(LONGSHOT_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  # GCC 12 at -O3 reports std::string copies as overlapping (a known false
  # positive of -Wrestrict), which -Werror would turn into a failed Release build.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE -Wno-restrict)
  endif()
endfunction()

if(LONGSHOT_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()
if(LONGSHOT_TSAN)
  if(LONGSHOT_SANITIZE)
    message(FATAL_ERROR "LONGSHOT_TSAN and LONGSHOT_SANITIZE cannot be combined")
  endif()
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()

# longshot_include_root(<target> <PUBLIC|PRIVATE|INTERFACE> folders...)
# Layering is enforced by the compiler: no target has src/ itself on its
# include path. Each target gets an include root of its own in the build tree
# that holds only its folders, as links at their paths below src/ (so
# "platform/core/Log.h" reads as everywhere else); a library's root is PUBLIC,
# so a target sees exactly its own folders and those of the libraries it links.
# An include of a module it does not link (a layer above, or a sibling it does
# not depend on) then fails to compile: "No such file or directory".
function(longshot_include_root target scope)
  set(root ${CMAKE_BINARY_DIR}/include_roots/${target})
  foreach(folder ${ARGN})
    file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR}/src ${folder})
    set(link ${root}/${rel})
    if(NOT IS_SYMLINK ${link})
      get_filename_component(parent ${link} DIRECTORY)
      file(MAKE_DIRECTORY ${parent})
      file(CREATE_LINK ${folder} ${link} SYMBOLIC)
    endif()
  endforeach()
  target_include_directories(${target} ${scope} ${root})
endfunction()

# longshot_module(<name> <folder> [DEPS targets...])
# A static library from every .cpp below <folder>; an interface library when the
# folder has no sources yet, so that dependents can already name it.
function(longshot_module name folder)
  cmake_parse_arguments(M "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${folder}/*.cpp)
  if(sources)
    add_library(${name} STATIC ${sources})
    longshot_include_root(${name} PUBLIC ${folder})
    target_link_libraries(${name} PUBLIC ${M_DEPS})
    target_compile_definitions(${name} PUBLIC LONGSHOT_ASSETS_DIR="${LONGSHOT_ASSETS_DIR}")
    longshot_warnings(${name})
  else()
    add_library(${name} INTERFACE)
    longshot_include_root(${name} INTERFACE ${folder})
    target_link_libraries(${name} INTERFACE ${M_DEPS})
  endif()
endfunction()

# longshot_tests(<name> DIRS folders... [DEPS targets...])
function(longshot_tests name)
  cmake_parse_arguments(T "" "" "DIRS;DEPS" ${ARGN})
  set(sources)
  foreach(folder ${T_DIRS})
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${folder}/*.cpp)
    list(APPEND sources ${found})
  endforeach()
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${T_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  target_compile_definitions(${name} PRIVATE LONGSHOT_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  longshot_warnings(${name})
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 120
    PROPERTIES ENVIRONMENT "SDL_AUDIODRIVER=dummy;SDL_VIDEODRIVER=offscreen")
endfunction()
