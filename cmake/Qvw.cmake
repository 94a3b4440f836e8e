# Small helpers so each folder's CMakeLists stays a list of files.

# Precompiled headers: the Qt and standard headers nearly every unit includes, parsed once
# per target instead of once per file. Off by default: measured on this project they save
# under a tenth of a cold build, and a precompiled header differs from one checkout folder
# to the next, so ccache could no longer share any unit that uses one between clones.
set(QVW_PCH_STD <algorithm> <functional> <map> <memory> <optional> <string> <string_view> <vector>)
set(QVW_PCH_CORE ${QVW_PCH_STD} <QByteArray> <QCoreApplication> <QDate> <QDir> <QFile> <QFileInfo> <QList>
    <QObject> <QPointer> <QString> <QStringList> <QTimer>)
set(QVW_PCH_WIDGETS ${QVW_PCH_CORE} <QAbstractItemView> <QAction> <QApplication> <QCheckBox> <QComboBox> <QDialog>
    <QGroupBox> <QHBoxLayout> <QHeaderView> <QKeyEvent> <QLabel> <QLineEdit> <QMenu> <QMouseEvent> <QPushButton>
    <QTextEdit> <QToolButton> <QVBoxLayout> <QWidget>)

option(QVW_PCH "Precompiled headers" OFF)

# qvw_use_pch(<target> CORE|WIDGETS)
function(qvw_use_pch target kind)
  if(QVW_PCH)
    target_precompile_headers(${target} PRIVATE ${QVW_PCH_${kind}})
  endif()
endfunction()

# The folders of tests/, so a test includes a shared fixture by its file name.
file(GLOB QVW_TEST_INCLUDE_DIRS LIST_DIRECTORIES true ${PROJECT_SOURCE_DIR}/tests/*)
list(FILTER QVW_TEST_INCLUDE_DIRS EXCLUDE REGEX "\\.txt$")

# qvw_test_suite(<name> SOURCES <files...> LIBS <libs...> [DEPENDS <targets...>] [SHARDS <n>])
# One test executable per folder of tests/. CTest runs it in SHARDS parts (GoogleTest's
# own sharding) so both cores stay busy; every part runs with the environment roots of
# its tests pointed at scratch folders, so a test never touches the real user's files.
# One test on its own: build/tests/<name> --gtest_filter=Suite.Name
function(qvw_test_suite name)
  cmake_parse_arguments(T "" "SHARDS" "SOURCES;LIBS;DEPENDS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} qvw_testsupport GTest::gtest GTest::gmock)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests ${QVW_TEST_INCLUDE_DIRS})
  # Test code is built for building speed: the code under test keeps its own flags.
  target_compile_options(${name} PRIVATE -O0 -g1)
  if(QVW_PCH)
    target_precompile_headers(${name} PRIVATE ${QVW_PCH_WIDGETS} <QSignalSpy> <QTest> <gtest/gtest.h>)
  endif()
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${QVW_TEST_OUTPUT_DIR})
  if(T_DEPENDS)
    add_dependencies(${name} ${T_DEPENDS})
  endif()
  if(NOT T_SHARDS)
    set(T_SHARDS 1)
  endif()
  math(EXPR last "${T_SHARDS} - 1")
  foreach(i RANGE ${last})
    if(T_SHARDS EQUAL 1)
      set(test_name ${name})
    else()
      set(test_name ${name}_${i})
    endif()
    add_test(NAME ${test_name} COMMAND ${name})
    set_tests_properties(${test_name} PROPERTIES
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QVW_PROGRAM_DIR=${CMAKE_BINARY_DIR}/bin;QVW_BIN_DIR=${CMAKE_BINARY_DIR}/bin;GTEST_TOTAL_SHARDS=${T_SHARDS};GTEST_SHARD_INDEX=${i}"
      TIMEOUT 900)
  endforeach()
endfunction()

# qvw_add_bench(<name> SOURCES <files...> LIBS <libs...>)
function(qvw_add_bench name)
  cmake_parse_arguments(B "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${B_SOURCES})
  target_link_libraries(${name} PRIVATE ${B_LIBS} benchmark::benchmark)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
endfunction()
