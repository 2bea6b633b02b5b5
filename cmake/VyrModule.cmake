# vyr_module(<name> [SOURCE_DIRS dir...] [DEPS target...] [UPPER_DEPS target...]
#            [TEST_DEPS target...])
#
# Builds one library from the *.cpp files of the calling folder (and of the
# listed sub-folders), and, when the folder has a tests/ sub-folder, one test
# executable <name>_tests from tests/*.cpp registered with CTest.
# Include paths are relative to the project root: #include "core/fs/path.h".
# UPPER_DEPS names libraries later in the module order whose services this
# one calls; they are linked once every folder has been read (see
# vyr_link_upper_deps), and only when they exist.
function(vyr_module name)
  cmake_parse_arguments(M "" "" "SOURCE_DIRS;DEPS;UPPER_DEPS;TEST_DEPS" ${ARGN})
  foreach(upper IN LISTS M_UPPER_DEPS)
    set_property(GLOBAL APPEND PROPERTY VYR_UPPER_LINKS "${name}:${upper}")
  endforeach()
  set(globs ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  foreach(sub IN LISTS M_SOURCE_DIRS)
    list(APPEND globs ${CMAKE_CURRENT_SOURCE_DIR}/${sub}/*.cpp)
  endforeach()
  file(GLOB srcs CONFIGURE_DEPENDS ${globs})
  if(srcs)
    add_library(${name} STATIC ${srcs})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${M_DEPS} Threads::Threads)
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${M_DEPS} Threads::Threads)
  endif()

  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp)
  if(VYR_TESTS AND tests)
    add_executable(${name}_tests ${tests})
    target_link_libraries(${name}_tests PRIVATE ${name} ${M_TEST_DEPS} GTest::gtest_main GTest::gmock)
    add_test(NAME ${name} COMMAND ${name}_tests)
    set_tests_properties(${name} PROPERTIES TIMEOUT 300)
  endif()
endfunction()

# Links every module to the later libraries it named with UPPER_DEPS.
function(vyr_link_upper_deps)
  get_property(links GLOBAL PROPERTY VYR_UPPER_LINKS)
  foreach(link IN LISTS links)
    string(REPLACE ":" ";" pair "${link}")
    list(GET pair 0 lower)
    list(GET pair 1 upper)
    if(TARGET ${upper})
      target_link_libraries(${lower} PUBLIC ${upper})
    endif()
  endforeach()
endfunction()

# Sets <out> to the library names of the windows/* folders (windows_<leaf>),
# for game-layer tests that link the whole layer as one group.
function(vyr_window_modules out)
  file(GLOB dirs LIST_DIRECTORIES true ${PROJECT_SOURCE_DIR}/windows/*)
  set(names "")
  foreach(dir IN LISTS dirs)
    if(EXISTS ${dir}/CMakeLists.txt)
      get_filename_component(leaf ${dir} NAME)
      list(APPEND names windows_${leaf})
    endif()
  endforeach()
  set(${out} ${names} PARENT_SCOPE)
endfunction()

# Test, fuzz-replay and benchmark programs of the sanitizer (Debug) build: their
# own sources compile without optimisation (the libraries they test keep -O1),
# and the test programs share one precompiled header of GoogleTest and the
# standard headers most tests include. Under the sanitizers, -O1 on test code
# roughly doubles its compile time and buys nothing.
#
# Unity builds: with VYR_UNITY_LIBS / VYR_UNITY_TESTS, the libraries / the test
# programs compile their sources in batches of VYR_UNITY_BATCH, one translation
# unit each, so shared headers are parsed once per batch instead of once per
# source. A source that cannot share a batch sets SKIP_UNITY_BUILD_INCLUSION.
function(vyr_tune_check_programs dir)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if((type STREQUAL "STATIC_LIBRARY" AND VYR_UNITY_LIBS)
       OR (type STREQUAL "EXECUTABLE" AND target MATCHES "_tests$" AND VYR_UNITY_TESTS))
      set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${VYR_UNITY_BATCH})
    endif()
    if(VYR_FUZZ OR NOT type STREQUAL "EXECUTABLE")
      continue()
    endif()
    if(target MATCHES "_tests$")
      target_compile_options(${target} PRIVATE $<$<CONFIG:Debug>:-O0>)
      target_precompile_headers(${target} PRIVATE
        <gtest/gtest.h> <string> <vector> <memory> <functional> <filesystem> <fstream> <map>)
    elseif(target MATCHES "^(fuzz|bench)_")
      target_compile_options(${target} PRIVATE $<$<CONFIG:Debug>:-O0>)
    endif()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    vyr_tune_check_programs(${sub})
  endforeach()
endfunction()
