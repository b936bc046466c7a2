# The Swiss Ephemeris from Debian's libswe-dev (libswe.so, swephexp.h).
find_path(SWE_INCLUDE_DIR swephexp.h PATH_SUFFIXES libswe swe REQUIRED)
find_library(SWE_LIBRARY NAMES swe REQUIRED)
add_library(swe::swe UNKNOWN IMPORTED)
set_target_properties(swe::swe PROPERTIES
  IMPORTED_LOCATION ${SWE_LIBRARY}
  INTERFACE_INCLUDE_DIRECTORIES ${SWE_INCLUDE_DIR})

# Where swe-basic-data and swe-standard-data put the ephemeris files.
set(MYREL_SWE_EPHE_DIR /usr/share/libswe/ephe CACHE PATH "Default Swiss Ephemeris data folder")
find_program(SWETEST_PROGRAM swetest)
