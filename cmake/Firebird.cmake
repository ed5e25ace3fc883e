# firebird-dev ships neither a CMake config nor a .pc file.
find_path(FBCLIENT_INCLUDE_DIR ibase.h)
find_library(FBCLIENT_LIBRARY NAMES fbclient)
if(NOT FBCLIENT_INCLUDE_DIR OR NOT FBCLIENT_LIBRARY)
  message(FATAL_ERROR "fbclient not found (apt-get install firebird-dev)")
endif()
add_library(Firebird::fbclient UNKNOWN IMPORTED)
set_target_properties(Firebird::fbclient PROPERTIES
  IMPORTED_LOCATION "${FBCLIENT_LIBRARY}"
  INTERFACE_INCLUDE_DIRECTORIES "${FBCLIENT_INCLUDE_DIR}")
