# Shared compile settings and small helpers for every target of the tree.

add_library(vlm_options INTERFACE)
target_include_directories(vlm_options INTERFACE ${PROJECT_SOURCE_DIR})
target_compile_options(vlm_options INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wcast-align
  -Woverloaded-virtual -Wimplicit-fallthrough
  # GCC 12 reports std::string concatenation as overlapping copies at -O3.
  $<$<AND:$<CXX_COMPILER_ID:GNU>,$<VERSION_LESS:$<CXX_COMPILER_VERSION>,13>>:-Wno-restrict>
  $<$<BOOL:${VLM_WERROR}>:-Werror>)

# The sanitize preset: every object with ASan and UBSan (the test preset's
# options make any report fail its test) and with the fuzzers' coverage, so
# that tests and fuzzers share them.
if(VLM_SANITIZE)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "VLM_SANITIZE needs clang (libFuzzer)")
  endif()
  set(VLM_SANITIZERS -fsanitize=address,undefined -fno-omit-frame-pointer)
  add_compile_options(${VLM_SANITIZERS} -fsanitize=fuzzer-no-link)
  add_link_options(${VLM_SANITIZERS})
  # The GCC build is the warnings' gate; clang's own shadowing and
  # unused-constant reports on the generated declarations are left out here.
  target_compile_options(vlm_options INTERFACE -Wno-shadow -Wno-unused-const-variable)
endif()

find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
  set(CMAKE_CXX_COMPILER_LAUNCHER ${CCACHE_PROGRAM})
endif()

# vlm_library(name SOURCES ... DEPS ...)
function(vlm_library name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${A_SOURCES})
  target_link_libraries(${name} PUBLIC vlm_options ${A_DEPS})
endfunction()

# vlm_test(name SOURCES ... DEPS ...): one GoogleTest executable; every test case
# becomes its own CTest entry so `ctest -j` spreads them.
function(vlm_test name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE vlm_options vlm_test_support ${A_DEPS} GTest::gtest GTest::gtest_main)
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()

# vlm_screenshot_test(name target outdir [SCREEN WxHxD] [WINDOW_MANAGER]):
# run a PNG-saving target on a virtual X server, when there is one; with
# WINDOW_MANAGER, openbox frames its windows as a desktop would.
function(vlm_screenshot_test name target outdir)
  cmake_parse_arguments(A "WINDOW_MANAGER" "SCREEN" "" ${ARGN})
  if(NOT A_SCREEN)
    set(A_SCREEN 1280x1024x24)
  endif()
  find_program(XVFB_RUN xvfb-run)
  find_program(OPENBOX openbox)
  if(XVFB_RUN AND A_WINDOW_MANAGER AND OPENBOX)
    add_test(NAME ${name}
      COMMAND ${XVFB_RUN} -a -s "-screen 0 ${A_SCREEN}"
        sh -c "${OPENBOX} & sleep 1; \"$0\" \"$@\"; status=$?; kill $! 2>/dev/null; exit $status"
        $<TARGET_FILE:${target}> ${outdir})
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=xcb" TIMEOUT 180)
  elseif(XVFB_RUN)
    add_test(NAME ${name}
      COMMAND ${XVFB_RUN} -a -s "-screen 0 ${A_SCREEN}" $<TARGET_FILE:${target}> ${outdir})
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=xcb" TIMEOUT 120)
  endif()
endfunction()

# vlm_bench(name SOURCES ... DEPS ...)
function(vlm_bench name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
  find_package(benchmark REQUIRED)
  add_executable(${name} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE vlm_options ${A_DEPS} benchmark::benchmark benchmark::benchmark_main)
endfunction()
