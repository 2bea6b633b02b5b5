# Configures a ThreadSanitizer build of the tree next to the calling build,
# builds one test target there and runs it. Called by CTest:
#   cmake -DSOURCE=<tree> -DBUILD=<dir> -DTARGET=<target> -DSUBDIR=<folder of
#         the target in the tree> -DCXX=<compiler> [-DLAUNCHER=<ccache>] -P RunTsanTest.cmake
# Tests that share the build directory take the resource lock "vyr_tsan_build".
foreach(var SOURCE BUILD TARGET SUBDIR CXX)
  if(NOT ${var})
    message(FATAL_ERROR "RunTsanTest: ${var} is not set")
  endif()
endforeach()
set(launcher_arg "")
if(LAUNCHER)
  set(launcher_arg "-DCMAKE_CXX_COMPILER_LAUNCHER=${LAUNCHER}")
endif()
execute_process(
  COMMAND ${CMAKE_COMMAND} -S ${SOURCE} -B ${BUILD} -G Ninja -DCMAKE_BUILD_TYPE=Debug
          "-DCMAKE_CXX_FLAGS_DEBUG=-O1 -g1" -DCMAKE_CXX_COMPILER=${CXX} ${launcher_arg}
          -DVYR_TSAN=ON -DVYR_SANITIZE=OFF -DVYR_FUZZ=OFF -DVYR_BENCH=OFF -DVYR_TESTS=ON
  RESULT_VARIABLE configured OUTPUT_QUIET)
if(NOT configured EQUAL 0)
  message(FATAL_ERROR "RunTsanTest: configuring ${BUILD} failed")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD} --target ${TARGET} -j 2 RESULT_VARIABLE built)
if(NOT built EQUAL 0)
  message(FATAL_ERROR "RunTsanTest: building ${TARGET} failed")
endif()
set(test_exe ${BUILD}/${SUBDIR}/${TARGET})
execute_process(COMMAND ${CMAKE_COMMAND} -E env "TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1" ${test_exe}
                RESULT_VARIABLE passed)
if(NOT passed EQUAL 0)
  message(FATAL_ERROR "RunTsanTest: ${TARGET} failed under ThreadSanitizer")
endif()
