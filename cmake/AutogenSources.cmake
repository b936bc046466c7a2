# CMake 3.25 with Ninja runs moc again only when a file it already scanned
# changes: a header added to a folder's glob is not looked at, and its class is
# left without its moc code (undefined vtable at link). When a target's list of
# sources changes, its moc stamp is removed at configure time, so the next
# build scans the folder again.
function(myrel_autogen_follow_sources dir)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(t ${targets})
    get_target_property(automoc ${t} AUTOMOC)
    get_target_property(type ${t} TYPE)
    if(automoc AND NOT type STREQUAL "INTERFACE_LIBRARY" AND NOT type STREQUAL "UTILITY")
      get_target_property(sources ${t} SOURCES)
      get_target_property(bindir ${t} BINARY_DIR)
      set(list_file ${bindir}/CMakeFiles/${t}_autogen_sources.txt)
      set(previous "")
      if(EXISTS ${list_file})
        file(READ ${list_file} previous)
      endif()
      if(NOT previous STREQUAL "${sources}")
        file(WRITE ${list_file} "${sources}")
        file(REMOVE ${bindir}/${t}_autogen/timestamp)
      endif()
    endif()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(s ${subdirs})
    myrel_autogen_follow_sources(${s})
  endforeach()
endfunction()
