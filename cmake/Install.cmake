# The program installed as a desktop program, under the prefix the user chooses:
#   cmake --install build --prefix ~/.local
# bin/: both editions; share/myrel2/: the base folder (share/myrel2-e, the English
# edition's, names the same folder); share/applications/: a desktop entry per edition;
# share/icons/hicolor/: the icon. An installed program writes nothing under the prefix:
# what it writes goes to $XDG_DATA_HOME/myrel2/ (or myrel2-e/).
include(GNUInstallDirs)

install(TARGETS myrelastro2 myrelastro2e myrel-jet-reader RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# The base folder as the build made it; what a program run from the build tree wrote there
# (settings, temporary pages, the user's texts and bookmarks) stays behind.
install(DIRECTORY ${MYREL_BASE_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/myrel2
  REGEX "/__[Tt][Ee][Mm][Pp][Ff][Ii][Ll][Ee][^/]*$" EXCLUDE
  REGEX "/[^/]*\\.stamp$" EXCLUDE
  REGEX "/\\.myrel_write_probe$" EXCLUDE
  REGEX "/[^/]*\\.~saving\\.[0-9]+\\.[0-9a-f]+$" EXCLUDE
  REGEX "/(app\\.ini|Vuzeri\\.ini|opencharts\\.cfg|tabmenu\\.htm|brs\\.ini|signets\\.txt)$" EXCLUDE
  REGEX "/(userinterps\\.db|userinterps\\.db-journal|myrel\\.db-journal)$" EXCLUDE
  REGEX "/[^/]*([Ff][Ii][Ll][Ee]_?[Tt][Oo][Ss][Ee][Nn][Dd]|[Cc][Hh][Aa][Rr][Tt][Tt][Oo][Ss][Ee][Nn][Dd])[^/]*$" EXCLUDE
  REGEX "/usercities\\.db(-journal|-wal|-shm)?$" EXCLUDE
  REGEX "/html_[^/]*$" EXCLUDE
  REGEX "/_chartWin_[^/]*$" EXCLUDE)

install(CODE "
  set(share \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}\")
  file(REMOVE_RECURSE \"\${share}/myrel2-e\")
  file(CREATE_LINK myrel2 \"\${share}/myrel2-e\" SYMBOLIC)
")

install(FILES ${CMAKE_SOURCE_DIR}/resources/desktop/myrelastro2.svg
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

# The desktop entries, written at install time by the program's own writer: the prefix
# chosen then (--prefix) is the one their Exec names.
foreach(edition myrelastro2 myrelastro2e)
  install(CODE "
    set(folder \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/applications\")
    message(STATUS \"Installing: \${folder}/${edition}.desktop\")
    execute_process(COMMAND \"$<TARGET_FILE:myrel_desktop_entry>\"
                            \"${CMAKE_SOURCE_DIR}/resources/desktop/${edition}.desktop.in\"
                            \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/${edition}\" myrelastro2
                            \"\${folder}/${edition}.desktop\"
                    RESULT_VARIABLE failed)
    if(failed)
      message(FATAL_ERROR \"The desktop entry ${edition}.desktop could not be written\")
    endif()
  ")
endforeach()
