# Link flags that keep product executables loadable and working on Windows 98:
# win98-imports.ld redirects imports the MinGW runtime makes to functions that
# are stubs there; -u pulls in the import it redirects to. The script's path is
# quoted: the flags are one command-line string, and the checkout's path may
# hold a blank.
set(QUELLIX_WIN98_LINK_FLAGS "-Wl,-u,__imp__CreateSemaphoreA@16 \"${CMAKE_CURRENT_LIST_DIR}/win98-imports.ld\"")
