include(GoogleTest)

# Every test runs headless: widgets offscreen, the browser without its sandbox
# (CI runs as root), and with the build tree's base folder. The values are set
# by MyrelTestEnv.cpp inside each test program (a list-valued ENVIRONMENT
# property does not survive gtest_discover_tests).
set(MYREL_TEST_ENV_SOURCE ${CMAKE_CURRENT_LIST_DIR}/MyrelTestEnv.cpp)

# add_myrel_test(name SOURCES a.cpp b.cpp LIBS foundation ...)
function(add_myrel_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES} ${MYREL_TEST_ENV_SOURCE})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  target_compile_definitions(${name} PRIVATE
    MYREL_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/data"
    MYREL_TEST_BASE_DIR="${CMAKE_BINARY_DIR}/myrel2"
    MYREL_TEST_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    MYREL_TEST_SWETEST="${SWETEST_PROGRAM}")
  gtest_discover_tests(${name}
    DISCOVERY_TIMEOUT 60
    PROPERTIES TIMEOUT 600)
endfunction()

# Every *_test.cpp of a tests/<folder> becomes its own test program linked
# against the libraries given, so a folder's tests need no list kept by hand.
function(add_myrel_test_folder)
  cmake_parse_arguments(T "" "" "LIBS" ${ARGN})
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  file(GLOB helpers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_helpers.cpp)
  get_filename_component(folder ${CMAKE_CURRENT_SOURCE_DIR} NAME)
  foreach(t ${tests})
    get_filename_component(base ${t} NAME_WE)
    add_myrel_test(${folder}_${base} SOURCES ${t} ${helpers} LIBS ${T_LIBS})
  endforeach()
endfunction()
