# The program's libraries from the lowest layer to the highest: a library links only
# libraries named before it, and no library but the program's own links mainwindow.
# A new library takes its place here; the test "layering" fails until it has one.
set(MYREL_LIBRARY_LAYERS
  platform platform_gui
  foundation foundation_gui
  chart
  atlas atlas_gui
  calculators
  analysis
  drawing
  tools
  texts printing texts_gui tools_gui
  drawing_gui printing_gui atlas_maps_gui
  analysis_gui
  chartfiles chartfiles_gui
  calculators_gui
  transit_default_configs transits transits_gui
  ephemerides ephemerides_gui
  settings settings_gui
  techniques techniques_gui
  ordertool ordertool_gui
  mainwindow)

function(myrel_static_libraries dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  set(found)
  foreach(target ${targets})
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "STATIC_LIBRARY" OR type STREQUAL "SHARED_LIBRARY")
      list(APPEND found ${target})
    endif()
  endforeach()
  foreach(sub ${subdirs})
    myrel_static_libraries(${sub} below)
    list(APPEND found ${below})
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# Writes the libraries' direct links ("library: link,link") for the check, and adds the
# check as the test "layering". Called once every library is defined, before tests/.
function(myrel_layering_check)
  set(libraries)
  foreach(dir ${ARGN})
    if(EXISTS ${CMAKE_SOURCE_DIR}/${dir}/CMakeLists.txt)
      myrel_static_libraries(${CMAKE_SOURCE_DIR}/${dir} found)
      list(APPEND libraries ${found})
    endif()
  endforeach()
  set(text "")
  foreach(library ${libraries})
    get_target_property(links ${library} LINK_LIBRARIES)
    if(NOT links)
      set(links "")
    endif()
    string(REPLACE ";" "," links "${links}")
    string(APPEND text "${library}: ${links}\n")
  endforeach()
  set(links_file ${CMAKE_BINARY_DIR}/library-links.txt)
  file(WRITE ${links_file} "${text}")
  string(REPLACE ";" "," layers "${MYREL_LIBRARY_LAYERS}")
  add_test(NAME layering
    COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_SOURCE_DIR} -DLINKS=${links_file} "-DLAYERS=${layers}"
            -P ${CMAKE_SOURCE_DIR}/cmake/CheckLayers.cmake)
endfunction()
