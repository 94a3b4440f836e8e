# Small helpers so each folder's CMakeLists stays a list of files.

# qvw_add_test(<name> SOURCES <files...> LIBS <libs...>)
# One test executable per unit; CTest runs it with the environment roots pointed at
# a scratch folder so a test never touches the real user's files.
function(qvw_add_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} qvw_testsupport GTest::gtest GTest::gmock)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${QVW_TEST_OUTPUT_DIR})
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QVW_PROGRAM_DIR=${CMAKE_BINARY_DIR}/bin;QVW_BIN_DIR=${CMAKE_BINARY_DIR}/bin"
    TIMEOUT 600)
endfunction()

# qvw_add_bench(<name> SOURCES <files...> LIBS <libs...>)
function(qvw_add_bench name)
  cmake_parse_arguments(B "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${B_SOURCES})
  target_link_libraries(${name} PRIVATE ${B_LIBS} benchmark::benchmark)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
endfunction()
