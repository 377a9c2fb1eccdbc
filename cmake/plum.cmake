# The two helpers every folder uses, so the build file shows the architecture.
#
#   plum_library(<name> [PUBLIC deps...] [PRIVATE deps...] [TEST_DEPS deps...] [EXCLUDE files...])
#
# One library per folder: every .cpp except *_test.cpp goes into the library, every *_test.cpp
# into one GoogleTest binary <name>_tests registered with CTest. New files are picked up at the
# next build. PUBLIC: what the folder's headers include, passed on to whoever links the library;
# PRIVATE: what only its .cpp files include; TEST_DEPS: what only its tests include. EXCLUDE:
# files of the folder that another target builds (paths relative to the folder).
#
#   plum_executable(<name> SOURCES files... [PRIVATE deps...])
#
# A program of the project (the game, a build tool, the benchmarks).
#
#   plum_not_built(<folder>)
#
# A folder this configuration leaves out (an option turned off): the layering check skips it.
#
# scripts/check_layering.py holds every include to these declarations; it reads them from
# layering_targets.tsv in the build folder, written at the end of the configure step.

set(PLUM_TEST_ENVIRONMENT "ASAN_OPTIONS=detect_leaks=1:abort_on_error=0;UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1")

function(plum_register name kind)
  set_property(GLOBAL APPEND PROPERTY PLUM_TARGETS ${name})
  set_property(TARGET ${name} PROPERTY PLUM_KIND ${kind})
endfunction()

function(plum_reject_unparsed helper name)
  if(ARGN)
    message(FATAL_ERROR "${helper}(${name}): unexpected '${ARGN}'; dependencies follow PUBLIC, PRIVATE or TEST_DEPS")
  endif()
endfunction()

function(plum_library name)
  cmake_parse_arguments(ARG "" "" "PUBLIC;PRIVATE;TEST_DEPS;EXCLUDE" ${ARGN})
  plum_reject_unparsed(plum_library ${name} ${ARG_UNPARSED_ARGUMENTS})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  file(GLOB_RECURSE tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  list(REMOVE_ITEM srcs ${tests} "")
  foreach(excluded ${ARG_EXCLUDE})
    list(REMOVE_ITEM srcs ${CMAKE_CURRENT_SOURCE_DIR}/${excluded})
  endforeach()
  # A subfolder with a CMakeLists.txt of its own is a separate library.
  file(GLOB_RECURSE sublists CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt)
  foreach(sublist ${sublists})
    get_filename_component(subdir ${sublist} DIRECTORY)
    list(FILTER srcs EXCLUDE REGEX "^${subdir}/")
    list(FILTER tests EXCLUDE REGEX "^${subdir}/")
  endforeach()
  if(srcs)
    add_library(${name} STATIC ${srcs})
    target_link_libraries(${name} PUBLIC ${ARG_PUBLIC} PRIVATE ${ARG_PRIVATE})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR}/generated)
  else()
    if(ARG_PRIVATE)
      message(FATAL_ERROR "plum_library(${name}): a header-only library has no private dependencies")
    endif()
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE ${ARG_PUBLIC})
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR}/generated)
  endif()
  plum_register(${name} library)
  if(tests)
    add_executable(${name}_tests ${tests})
    target_link_libraries(${name}_tests PRIVATE ${name} ${ARG_TEST_DEPS} GTest::gmock GTest::gtest_main)
    plum_register(${name}_tests tests)
    gtest_discover_tests(${name}_tests DISCOVERY_TIMEOUT 60 PROPERTIES ENVIRONMENT "${PLUM_TEST_ENVIRONMENT}")
  elseif(ARG_TEST_DEPS)
    message(FATAL_ERROR "plum_library(${name}): TEST_DEPS without a *_test.cpp file")
  endif()
endfunction()

function(plum_executable name)
  cmake_parse_arguments(ARG "" "" "SOURCES;PRIVATE" ${ARGN})
  plum_reject_unparsed(plum_executable ${name} ${ARG_UNPARSED_ARGUMENTS})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_PRIVATE})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR}/generated)
  plum_register(${name} executable)
endfunction()

function(plum_not_built folder)
  set_property(GLOBAL APPEND PROPERTY PLUM_NOT_BUILT ${folder})
endfunction()

# Runs once the whole tree is configured, so links added after a helper call are in too.
function(plum_write_layering_manifest)
  get_property(targets GLOBAL PROPERTY PLUM_TARGETS)
  set(lines "")
  foreach(target IN LISTS targets)
    get_target_property(kind ${target} PLUM_KIND)
    get_target_property(dir ${target} SOURCE_DIR)
    get_target_property(type ${target} TYPE)
    file(RELATIVE_PATH folder ${CMAKE_SOURCE_DIR} ${dir})
    set(sources "")
    set(link "")
    if(NOT type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(given ${target} SOURCES)
      foreach(source IN LISTS given)
        cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${dir} NORMALIZE)
        file(RELATIVE_PATH source ${CMAKE_SOURCE_DIR} ${source})
        list(APPEND sources ${source})
      endforeach()
      get_target_property(link ${target} LINK_LIBRARIES)
    endif()
    get_target_property(interface ${target} INTERFACE_LINK_LIBRARIES)
    string(APPEND lines "${target}\t${kind}\t${folder}\t${sources}\t${link}\t${interface}\n")
  endforeach()
  get_property(skipped GLOBAL PROPERTY PLUM_NOT_BUILT)
  foreach(folder IN LISTS skipped)
    string(APPEND lines "${folder}\tnot-built\t${folder}\t\t\t\n")
  endforeach()
  file(WRITE ${CMAKE_BINARY_DIR}/layering_targets.tsv "${lines}")
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL plum_write_layering_manifest)
