# Helpers that every test, benchmark and fuzz folder uses.

# tavik_add_test(NAME SOURCES... LIBS... [WIDGETS] [ONE_AT_A_TIME])
# One GoogleTest executable; each test case becomes a ctest test.
# WIDGETS gives the executable a QApplication on the offscreen platform.
# ONE_AT_A_TIME keeps its cases from running beside each other, for cases
# that share something outside their process (a file beside the program).
function(tavik_add_test name)
  cmake_parse_arguments(T "WIDGETS;ONE_AT_A_TIME" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} test_support GTest::gtest GTest::gmock)
  if(T_WIDGETS)
    target_link_libraries(${name} PRIVATE test_support_widgets)
  else()
    target_link_libraries(${name} PRIVATE test_support_main)
  endif()
  target_compile_definitions(${name} PRIVATE
    TEST_FIXTURES_DIR="${PROJECT_SOURCE_DIR}/tests/fixtures"
    DEMO_DIR="${PROJECT_SOURCE_DIR}/demo")
  set(lock)
  if(T_ONE_AT_A_TIME)
    set(lock RESOURCE_LOCK ${name})
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8" ${lock})
endfunction()

# tavik_add_benchmark(NAME SOURCES... LIBS...)
function(tavik_add_benchmark name)
  cmake_parse_arguments(B "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${B_SOURCES})
  target_link_libraries(${name} PRIVATE ${B_LIBS} benchmark::benchmark benchmark::benchmark_main)
endfunction()

# tavik_add_fuzzer(NAME SOURCES... LIBS...)
# The source defines LLVMFuzzerTestOneInput. With FUZZ=ON, fuzz_NAME is the
# libFuzzer executable. With tests on, replay_NAME runs every saved input in
# fuzz/corpus/NAME and fuzz/crashers/NAME without libFuzzer, as a ctest test,
# so that every crasher found once stays a regression test.
function(tavik_add_fuzzer name)
  cmake_parse_arguments(F "" "" "SOURCES;LIBS" ${ARGN})
  if(FUZZ)
    add_executable(fuzz_${name} ${F_SOURCES})
    target_link_libraries(fuzz_${name} PRIVATE ${F_LIBS})
    target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
    if(NOT TARGET fuzzers)
      add_custom_target(fuzzers)
    endif()
    add_dependencies(fuzzers fuzz_${name})
  endif()
  if(BUILD_TESTING)
    add_executable(replay_${name} ${F_SOURCES} ${PROJECT_SOURCE_DIR}/fuzz/ReplayMain.cpp)
    target_link_libraries(replay_${name} PRIVATE ${F_LIBS})
    add_test(NAME replay_${name}
      COMMAND replay_${name}
        ${PROJECT_SOURCE_DIR}/fuzz/corpus/${name}
        ${PROJECT_SOURCE_DIR}/fuzz/crashers/${name})
    set_tests_properties(replay_${name} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
  endif()
endfunction()

# Adds every direct subfolder that has a CMakeLists.txt, so that a new
# subsystem, test, benchmark or fuzz folder needs no edit of its parent.
function(tavik_add_subfolders)
  file(GLOB children RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  foreach(child ${children})
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${child} AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()
