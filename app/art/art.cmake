# The program's icon and pictures: PNG source art (app/art/png, drawn by
# draw.py) turned by make-art.sh into the files art.rc names.
#
#   include(<source>/app/art/art.cmake)
#   quellix_art_resources(<exe target>)   # links art.rc into the exe
#
# Variables (set in every scope that includes this file):
#   QUELLIX_ART_DIR          where the .ico and .bmp files are made (windres -I)
#   QUELLIX_ART_SOURCE_DIR   app/art (ArtIds.h, art.rc)
#   QUELLIX_ART_RC           app/art/art.rc
#   QUELLIX_ART_FILES        the made files
# Targets: quellix_art (makes the files), quellix_art_ids (INTERFACE, the
# include folder of ArtIds.h for C++ code).

set(QUELLIX_ART_SOURCE_DIR ${CMAKE_CURRENT_LIST_DIR})
set(QUELLIX_ART_DIR ${CMAKE_BINARY_DIR}/art)
set(QUELLIX_ART_RC ${QUELLIX_ART_SOURCE_DIR}/art.rc)
set(QUELLIX_ART_FILES ${QUELLIX_ART_DIR}/Quellix.ico)
foreach(name status0 status1 status2 status3 status4 status5
             legend_red legend_blue legend_green btn_refresh btn_run)
  foreach(drawing ${name} ${name}-125 ${name}-150 ${name}-200)
    list(APPEND QUELLIX_ART_FILES ${QUELLIX_ART_DIR}/${drawing}.bmp)
  endforeach()
endforeach()

include_guard(GLOBAL)

file(GLOB _quellix_art_png CONFIGURE_DEPENDS ${QUELLIX_ART_SOURCE_DIR}/png/*.png)
add_custom_command(
  OUTPUT ${QUELLIX_ART_FILES}
  COMMAND bash ${QUELLIX_ART_SOURCE_DIR}/make-art.sh ${QUELLIX_ART_SOURCE_DIR}/png ${QUELLIX_ART_DIR}
  DEPENDS ${QUELLIX_ART_SOURCE_DIR}/make-art.sh ${_quellix_art_png}
  COMMENT "Making the icon and bitmaps"
  VERBATIM)
add_custom_target(quellix_art DEPENDS ${QUELLIX_ART_FILES})

add_library(quellix_art_ids INTERFACE)
target_include_directories(quellix_art_ids INTERFACE ${QUELLIX_ART_SOURCE_DIR})

set_property(GLOBAL PROPERTY QUELLIX_ART_FILES ${QUELLIX_ART_FILES})

# Compiles art.rc into target: MAINICON and the IDB_ bitmaps.
function(quellix_art_resources target)
  set(dir ${CMAKE_CURRENT_FUNCTION_LIST_DIR})
  get_property(files GLOBAL PROPERTY QUELLIX_ART_FILES)
  add_dependencies(${target} quellix_art)
  target_sources(${target} PRIVATE ${dir}/art.rc)
  # Rebuild the resource object when a picture changes.
  set_source_files_properties(${dir}/art.rc PROPERTIES OBJECT_DEPENDS "${files};${dir}/ArtIds.h")
  target_include_directories(${target} PRIVATE ${dir} $<$<COMPILE_LANGUAGE:RC>:${CMAKE_BINARY_DIR}/art>)
endfunction()
