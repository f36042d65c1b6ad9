# Compile and link flags of the shipped executables, Quellix.exe and
# QuellixCmd.exe: the one place for them (tests/dist/check-pe reads each one
# back from the finished files). Included by the top-level CMakeLists.txt;
#   quellix_product_exe(<target> [FILE_ALIGNMENT <bytes>])
# applies the link side to one executable.

# Every function with a local array or address-taken local gets a canary.
# The shipped exes take the guard and its failure from system/StackGuard.c
# (see there why not libssp); tests/ninex checks their imports against
# Windows 98 SE. Other product-tree programs (the stand-in, benchmarks) link
# libssp for them. The product tree only: the test tree builds the same
# sources for GoogleTest and ships nothing.
if(NOT QUELLIX_TESTS)
  add_compile_options(-fstack-protector-strong)
  add_link_options(-fstack-protector-strong)
endif()
set(QUELLIX_STACK_GUARD ${CMAKE_CURRENT_LIST_DIR}/../system/StackGuard.c)
# std::terminate's handler of the shipped exes (see there why not the run-time's).
set(QUELLIX_TERMINATE ${CMAKE_CURRENT_LIST_DIR}/../system/Terminate.cpp)

# Each function and datum in a section of its own, so that the link below
# leaves out what no code reaches (--gc-sections). -fno-asynchronous-unwind-
# tables is not used: the code's C++ exceptions unwind through DWARF-2
# frames, and the image came out with the same .eh_frame with it.
if(NOT QUELLIX_TESTS)
  add_compile_options(-ffunction-sections -fdata-sections)
endif()

# PE header flags. Binutils turns DYNAMICBASE and NX_COMPAT on by default;
# they are pinned here so that a linker with other defaults cannot drop them.
#   --no-seh               no SEH handler lives in the image (C++ exceptions
#                          are DWARF-2), so SafeSEH scanners see why no table
#   --dynamicbase          ASLR on Vista and later; needs the relocations:
#   --enable-reloc-section keeps .reloc in an exe
#   --nxcompat             DEP
#   --tsaware              GetWindowsDirectoryA gives every user of a terminal
#                          server the real Windows directory, where the worm's
#                          file lies, not a private copy of it
# Windows 98 ignores all of them. FORCE_INTEGRITY is left off on purpose: it
# would make an unsigned build refuse to load.
set(QUELLIX_HARDENING_LINK_FLAGS
  -Wl,--no-seh -Wl,--dynamicbase -Wl,--enable-reloc-section -Wl,--nxcompat -Wl,--tsaware)

function(quellix_product_exe target)
  cmake_parse_arguments(P "" "FILE_ALIGNMENT" "" ${ARGN})
  target_sources(${target} PRIVATE ${QUELLIX_STACK_GUARD} ${QUELLIX_TERMINATE})
  set_source_files_properties(${QUELLIX_STACK_GUARD} PROPERTIES COMPILE_OPTIONS -fno-stack-protector)
  # -s: no symbol table or debug sections from the static run-time libraries
  # (they were half of Quellix.exe). The link map beside the target lists
  # every archive member linked in; release/notices reads it.
  target_link_options(${target} PRIVATE -s -Wl,--gc-sections ${QUELLIX_HARDENING_LINK_FLAGS}
    -Wl,-Map,${CMAKE_CURRENT_BINARY_DIR}/${target}.map)
  if(P_FILE_ALIGNMENT)
    target_link_options(${target} PRIVATE -Wl,--file-alignment,${P_FILE_ALIGNMENT})
  endif()
  set_property(GLOBAL APPEND PROPERTY QUELLIX_LINK_MAPS ${CMAKE_CURRENT_BINARY_DIR}/${target}.map)
endfunction()
