# Product compiler: MinGW-w64 i686 on the win32 thread model, whose runtime
# imports only kernel32 functions that old Windows versions have (the few
# exceptions are handled by win98-link.cmake).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(CMAKE_C_COMPILER i686-w64-mingw32-gcc-win32)
set(CMAKE_CXX_COMPILER i686-w64-mingw32-g++-win32)
set(CMAKE_RC_COMPILER i686-w64-mingw32-windres)
set(CMAKE_FIND_ROOT_PATH /usr/i686-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
include(${CMAKE_CURRENT_LIST_DIR}/win98-link.cmake)
set(CMAKE_EXE_LINKER_FLAGS_INIT "${QUELLIX_WIN98_LINK_FLAGS}")
# A build tree configured before these flags existed keeps its cached linker
# flags; add them there once.
if(DEFINED CACHE{CMAKE_EXE_LINKER_FLAGS} AND NOT CMAKE_EXE_LINKER_FLAGS MATCHES "win98-imports\\.ld")
  set(CMAKE_EXE_LINKER_FLAGS "${CMAKE_EXE_LINKER_FLAGS} ${QUELLIX_WIN98_LINK_FLAGS}" CACHE STRING
      "Flags used by the linker during all build types." FORCE)
endif()
