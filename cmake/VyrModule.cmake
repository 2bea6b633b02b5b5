# The hang limit of a test that runs the client on an Xvfb of its own. The
# test command runs several side by side, and on two busy cores a sanitizer
# client's way to its login screen alone takes a minute or two. The limit
# only ends a hung test.
set(VYR_DISPLAY_TEST_TIMEOUT 600)

# vyr_display_test_properties(<test> [TIMEOUT <seconds>] [COST <seconds>]): the
# properties of a test that runs the client on an Xvfb of its own: its hang
# limit (default VYR_DISPLAY_TEST_TIMEOUT; the scripts' watchdog reads it as
# VYR_TEST_TIME_LIMIT), the UTF-8 locale, the leak
# checker's list of the system libraries' allocations, and the screen probe
# its scripts look with (VYR_SCREEN_PROBE). COST, for the longest tests, is
# the CPU seconds a run takes: CTest starts them first, so that none of them
# is left running alone at the end of the display tests.
function(vyr_display_test_properties name)
  cmake_parse_arguments(D "" "TIMEOUT;COST" "" ${ARGN})
  if(NOT D_TIMEOUT)
    set(D_TIMEOUT ${VYR_DISPLAY_TEST_TIMEOUT})
  endif()
  if(D_COST)
    set_tests_properties(${name} PROPERTIES COST ${D_COST})
  endif()
  set_tests_properties(${name} PROPERTIES TIMEOUT ${D_TIMEOUT} ENVIRONMENT
    "LANG=C.UTF-8;VYR_TEST_TIME_LIMIT=${D_TIMEOUT};LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/platform/window/display_tests/system_libraries.supp;VYR_SCREEN_PROBE=$<TARGET_FILE:vyr_screen_probe>")
endfunction()

# vyr_gallery_turns(<test> <family> <script>[:<family>]... [TIMEOUT <seconds>] [COST <seconds>]):
# one display test that plays several window galleries (display_tests/<script>
# of the calling folder, or a script's absolute path) on one client, one
# after the other (app/display_tests/gallery_turns_test.sh): the realm plays
# their scenes one turn at a time, and the client goes back to the character
# selection and into the field again between two of them. The shots go into
# window-gallery/<family>/ (the script's own family where it names one), as
# each gallery's own run puts them; a gallery's script also runs alone on a
# client of its own (its usage line). The hang
# limit covers the first gallery with the client's start as a test of one
# gallery has it, and VYR_GALLERY_TURN_TIMEOUT for each further one (TIMEOUT
# for the first in place of VYR_DISPLAY_TEST_TIMEOUT).
set(VYR_GALLERY_TURN_TIMEOUT 400)
function(vyr_gallery_turns name family)
  cmake_parse_arguments(G "" "TIMEOUT;COST" "" ${ARGN})
  if(VYR_TESTS AND TARGET vyr AND TARGET vyr_realm AND TARGET vyr_sample_data)
    set(scripts "")
    foreach(entry IN LISTS G_UNPARSED_ARGUMENTS)
      string(REPLACE ":" ";" parts "${entry}")
      list(GET parts 0 script)
      list(GET parts -1 script_family)
      if(script_family STREQUAL script)
        set(script_family ${family})
      endif()
      if(NOT IS_ABSOLUTE "${script}")
        set(script ${CMAKE_CURRENT_SOURCE_DIR}/display_tests/${script})
      endif()
      list(APPEND scripts "${script}:${CMAKE_BINARY_DIR}/window-gallery/${script_family}")
    endforeach()
    list(LENGTH scripts count)
    if(NOT G_TIMEOUT)
      set(G_TIMEOUT ${VYR_DISPLAY_TEST_TIMEOUT})
    endif()
    math(EXPR timeout "${G_TIMEOUT} + (${count} - 1) * ${VYR_GALLERY_TURN_TIMEOUT}")
    add_test(NAME ${name}
             COMMAND ${PROJECT_SOURCE_DIR}/platform/window/display_tests/with_xvfb.sh -screen 0 1280x1024x24 -wr --
                     ${PROJECT_SOURCE_DIR}/app/display_tests/gallery_turns_test.sh
                     $<TARGET_FILE:vyr> $<TARGET_FILE:vyr_sample_data> $<TARGET_FILE:vyr_realm>
                     ${CMAKE_CURRENT_BINARY_DIR}/${name} ${CMAKE_BINARY_DIR}/window-gallery/${family} ${scripts})
    if(G_COST)
      vyr_display_test_properties(${name} TIMEOUT ${timeout} COST ${G_COST})
    else()
      vyr_display_test_properties(${name} TIMEOUT ${timeout})
    endif()
  endif()
endfunction()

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
    # The limit is there to end a hung program: on a busy two-core machine
    # the longest programs take several minutes under the sanitizers.
    set_tests_properties(${name} PROPERTIES TIMEOUT 600)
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

# The sanitizer (Debug) build compiles check programs' own code without
# optimisation or debug information: a failing check names its file and line
# itself, and a sanitizer report's frames in the libraries keep their lines.
function(vyr_check_program_options target)
  target_compile_options(${target} PRIVATE "$<$<CONFIG:Debug>:-O0;-g0>")
endfunction()

# A precompiled header that check programs reuse: compiled once, with the flags
# their own sources get (see vyr_check_program_options).
function(vyr_pch_donor name)
  add_library(${name} OBJECT ${PROJECT_SOURCE_DIR}/cmake/pch_donor.cpp)
  vyr_check_program_options(${name})
  target_precompile_headers(${name} PRIVATE ${ARGN})
endfunction()

# Test, fuzz-replay and benchmark programs of the sanitizer (Debug) build: their
# own sources compile as above (the libraries they test keep -O1 and line
# tables), the test programs share one precompiled header (compiled once for all of
# them) of GoogleTest and the standard headers most tests include, and the fuzz
# replay and benchmark programs one of standard headers. Under the
# sanitizers, -O1 on test code roughly doubles its compile time and buys nothing.
#
# Unity builds: with VYR_UNITY_LIBS / VYR_UNITY_TESTS, the libraries / the test
# programs compile their sources in batches of VYR_UNITY_BATCH /
# VYR_UNITY_TEST_BATCH (test code is unoptimised: mostly parsing), one translation
# unit each, so shared headers are parsed once per batch instead of once per
# source. A source that cannot share a batch sets SKIP_UNITY_BUILD_INCLUSION; a
# target whose sources cannot share batches sets VYR_SEPARATE_SOURCES.
function(vyr_tune_check_programs dir)
  if(NOT VYR_FUZZ AND NOT TARGET vyr_check_pch)
    vyr_pch_donor(vyr_check_pch <string> <vector> <memory> <functional> <filesystem> <map> <algorithm>
      <cstdint> <cstring> <optional> <span> <string_view> <unordered_map>)
    if(VYR_TESTS)
      vyr_pch_donor(vyr_test_pch
        <gtest/gtest.h> <string> <vector> <memory> <functional> <filesystem> <fstream> <map>)
      target_link_libraries(vyr_test_pch PRIVATE GTest::gtest)
    endif()
  endif()
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    get_target_property(separate ${target} VYR_SEPARATE_SOURCES)
    if(separate)
      # Its sources repeat file-local names; they compile one by one.
    elseif(type STREQUAL "STATIC_LIBRARY" AND VYR_UNITY_LIBS)
      set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${VYR_UNITY_BATCH})
    elseif(type STREQUAL "EXECUTABLE" AND target MATCHES "_tests$" AND VYR_UNITY_TESTS)
      set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${VYR_UNITY_TEST_BATCH})
    endif()
    if(VYR_FUZZ OR NOT type STREQUAL "EXECUTABLE")
      continue()
    endif()
    if(target MATCHES "_tests$")
      vyr_check_program_options(${target})
      target_precompile_headers(${target} REUSE_FROM vyr_test_pch)
    elseif(target MATCHES "^(fuzz|bench)_")
      vyr_check_program_options(${target})
      target_precompile_headers(${target} REUSE_FROM vyr_check_pch)
    endif()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    vyr_tune_check_programs(${sub})
  endforeach()
endfunction()
