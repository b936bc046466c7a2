# The layering of the sources, run as a test (cmake -P):
#  - no file of a library folder includes mainwindow/ (only the program's frame, its
#    tests and its benchmarks may);
#  - each library links only libraries of the layers below it (LAYERS, lowest first);
#  - every library has its layer.
# SOURCE_DIR: the tree to read; LINKS: the file of "library: link,link" lines; LAYERS:
# the libraries, lowest first, separated by commas.
cmake_minimum_required(VERSION 3.25)
foreach(var SOURCE_DIR LINKS LAYERS)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "CheckLayers: ${var} is not set")
  endif()
endforeach()
string(REPLACE "," ";" layers "${LAYERS}")
get_filename_component(SOURCE_DIR "${SOURCE_DIR}" ABSOLUTE)
get_filename_component(LINKS "${LINKS}" ABSOLUTE)
set(faults "")

# ---- Includes of mainwindow/ ----
file(GLOB top RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/*)
set(allowed mainwindow tests bench)
foreach(dir ${top})
  if(NOT IS_DIRECTORY ${SOURCE_DIR}/${dir} OR dir IN_LIST allowed OR dir MATCHES "^(\\.|build|Testing)")
    continue()
  endif()
  file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/${dir}/*.h ${SOURCE_DIR}/${dir}/*.hpp
       ${SOURCE_DIR}/${dir}/*.cpp ${SOURCE_DIR}/${dir}/*.cc)
  foreach(source ${sources})
    if(source MATCHES "/node_modules/")
      continue()
    endif()
    file(STRINGS ${SOURCE_DIR}/${source} hits REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]mainwindow/")
    foreach(hit ${hits})
      string(STRIP "${hit}" hit)
      string(APPEND faults "  ${source} includes the main window: ${hit}\n")
    endforeach()
  endforeach()
endforeach()

# ---- Links between libraries ----
file(STRINGS ${LINKS} lines)
foreach(line ${lines})
  if(NOT line MATCHES "^([^:]+): *(.*)$")
    continue()
  endif()
  set(library ${CMAKE_MATCH_1})
  string(REPLACE "," ";" links "${CMAKE_MATCH_2}")
  list(FIND layers ${library} rank)
  if(rank LESS 0)
    string(APPEND faults "  the library ${library} has no layer in cmake/Layers.cmake\n")
    continue()
  endif()
  foreach(link ${links})
    list(FIND layers "${link}" linked)
    if(linked LESS 0)
      continue()  # a library from outside (Qt, SQLite, the Swiss Ephemeris...)
    endif()
    if(NOT linked LESS rank)
      string(APPEND faults "  ${library} links ${link}, a library of its own layer or above\n")
    endif()
  endforeach()
endforeach()

if(faults)
  message(FATAL_ERROR "The layering is broken:\n${faults}")
endif()
message(STATUS "The layering holds.")
