# The star catalogue of the data folder, built from the catalogue libswe ships.
find_file(MYREL_SEFSTARS sefstars.txt PATHS ${MYREL_SWE_EPHE_DIR} NO_DEFAULT_PATH REQUIRED)
set(MYREL_FIXSTARS_CAT ${MYREL_BASE_DIR}/astro_datas/fixstars.cat)
add_custom_command(
  OUTPUT ${MYREL_FIXSTARS_CAT}
  COMMAND ${CMAKE_COMMAND} -DSEFSTARS=${MYREL_SEFSTARS}
          -DNAMES=${CMAKE_CURRENT_LIST_DIR}/fixstars_names.tsv
          -DOUTPUT=${MYREL_FIXSTARS_CAT} -P ${CMAKE_CURRENT_LIST_DIR}/BuildFixstars.cmake
  DEPENDS ${MYREL_SEFSTARS} ${CMAKE_CURRENT_LIST_DIR}/fixstars_names.tsv
          ${CMAKE_CURRENT_LIST_DIR}/BuildFixstars.cmake
  COMMENT "Building fixstars.cat"
  VERBATIM)
add_custom_target(fixstars_cat ALL DEPENDS ${MYREL_FIXSTARS_CAT})
add_dependencies(chart fixstars_cat)
