# Every test runs headless: widgets offscreen, the browser without its sandbox
# (CI runs as root), and with the build tree's base folder.
set(MYREL_TEST_ENV
  QT_QPA_PLATFORM=offscreen
  QTWEBENGINE_DISABLE_SANDBOX=1
  "QTWEBENGINE_CHROMIUM_FLAGS=--no-sandbox --disable-gpu"
  MYREL_BASE_DIR=${CMAKE_BINARY_DIR}/myrel2
  MYREL_SOURCE_DIR=${CMAKE_SOURCE_DIR}
  MYREL_SWETEST=${SWETEST_PROGRAM}
  MYREL_STRICT_WINDOW_THREAD=1)

# A test file's fixtures live in its anonymous namespace; batched into one unity source, GCC
# takes the test files for headers and warns of every TEST_F whose fixture is local to its file.
set(MYREL_TEST_WARNINGS -Wno-subobject-linkage)

# The two precompiled headers of the test programs. Their hosts are executables built
# with the test programs' own flags, so the headers stay valid where they are reused.
set(MYREL_TEST_PCH_CORE <gtest/gtest.h> <QString> <QStringList> <QFile> <QDir> <QTemporaryDir> <vector> <string>)
set(MYREL_TEST_PCH_GUI ${MYREL_TEST_PCH_CORE}
  <QApplication> <QWidget> <QImage> <QPainter> <QWebEngineView> <QWebEnginePage>)
foreach(kind core gui)
  string(TOUPPER ${kind} KIND)
  add_executable(myrel_test_pch_${kind} ${PROJECT_SOURCE_DIR}/cmake/MyrelTestPchMain.cpp)
  target_link_libraries(myrel_test_pch_${kind} PRIVATE GTest::gtest GTest::gmock Qt6::Core)
  if(kind STREQUAL gui)
    target_link_libraries(myrel_test_pch_${kind} PRIVATE Qt6::Widgets Qt6::WebEngineWidgets)
  endif()
  target_compile_options(myrel_test_pch_${kind} PRIVATE -O1 -g1 ${MYREL_TEST_WARNINGS})
  target_precompile_headers(myrel_test_pch_${kind} PRIVATE ${MYREL_TEST_PCH_${KIND}})
endforeach()

# add_myrel_test(name SOURCES a.cpp b.cpp LIBS foundation ...)
function(add_myrel_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  # Each program also sets the variables itself when they are unset (run by hand).
  string(REPLACE ";" "|" test_env "${MYREL_TEST_ENV}")
  add_executable(${name} ${T_SOURCES} ${PROJECT_SOURCE_DIR}/cmake/MyrelTestEnv.cpp)
  target_compile_definitions(${name} PRIVATE MYREL_TEST_ENV_LIST="${test_env}")
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  target_compile_definitions(${name} PRIVATE
    MYREL_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/data")
  # Qt's and GoogleTest's headers are the bulk of every test's compile time: every
  # test program reuses one of two precompiled headers (core, or widgets and browser).
  string(JOIN " " libs_text ${T_LIBS})
  if(libs_text MATCHES "_gui|mainwindow|Qt6::Test")
    target_precompile_headers(${name} REUSE_FROM myrel_test_pch_gui)
  else()
    target_precompile_headers(${name} REUSE_FROM myrel_test_pch_core)
  endif()
  # Test code is mostly GoogleTest's macros: a light optimisation and line tables
  # compile it in half the time; the libraries under test keep the build's flags.
  target_compile_options(${name} PRIVATE -O1 -g1 ${MYREL_TEST_WARNINGS})
  # A precompiled header GCC cannot use (flags that differ from its host's) is an error, not
  # a warning in the log and a build several times slower.
  target_compile_options(${name} PRIVATE -Werror=invalid-pch)
  # One CTest test per GoogleTest suite, listed once the program is linked (see
  # MyrelTestSuites.cmake). A folder whose tests share a file of the data folder (a settings
  # file) names a lock in MYREL_TEST_LOCK: ctest then runs those suites one at a time.
  set(ctest_file "${CMAKE_CURRENT_BINARY_DIR}/${name}_suites.cmake")
  add_custom_command(TARGET ${name} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -D TEST_EXECUTABLE=$<TARGET_FILE:${name}> -D TEST_NAME=${name}
            -D CTEST_FILE=${ctest_file} -D TEST_ENVIRONMENT=${test_env} -D TEST_TIMEOUT=1500
            -D TEST_LOCK=${MYREL_TEST_LOCK} -P ${PROJECT_SOURCE_DIR}/cmake/MyrelTestSuites.cmake
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    VERBATIM)
  set(include_file "${CMAKE_CURRENT_BINARY_DIR}/${name}_include.cmake")
  file(WRITE "${include_file}" "if(EXISTS \"${ctest_file}\")\n  include(\"${ctest_file}\")\nendif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${include_file}")
endfunction()

# All *_test.cpp of a tests/<folder> (with its *_helpers.cpp) become one test
# program, <folder>_tests: one link per folder instead of one per file. Files
# that need a main of their own (a special screen, no application object) are
# named in SEPARATE and each becomes <folder>_<file>.
function(add_myrel_test_folder)
  cmake_parse_arguments(T "" "" "LIBS;SEPARATE" ${ARGN})
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  file(GLOB helpers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_helpers.cpp)
  get_filename_component(folder ${CMAKE_CURRENT_SOURCE_DIR} NAME)
  set(together "")
  foreach(t ${tests})
    get_filename_component(base ${t} NAME_WE)
    get_filename_component(file ${t} NAME)
    if(file IN_LIST T_SEPARATE)
      add_myrel_test(${folder}_${base} SOURCES ${t} LIBS ${T_LIBS})
    else()
      list(APPEND together ${t})
    endif()
  endforeach()
  if(together)
    add_myrel_test(${folder}_tests SOURCES ${together} ${helpers} LIBS ${T_LIBS})
  endif()
endfunction()
