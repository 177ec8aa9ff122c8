# The interface's pictures: every data/art/*.svg rasterised by rsvg-convert (librsvg2-bin) at its own
# size into ${RINGFALL_ART_DIR}/<name>.png, with sprites.json copied beside them. The window packs
# them into one atlas at start; the browser build loads the same folder. Without rsvg-convert the
# build goes on and the game logs that its pictures are missing.

set(RINGFALL_ART_DIR "${CMAKE_BINARY_DIR}/art")
file(GLOB RF_ART_SOURCES CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/data/art/*.svg")
find_program(RF_RSVG_CONVERT rsvg-convert)
set(RF_ART_OUTPUTS "")
if(RF_RSVG_CONVERT)
  foreach(svg IN LISTS RF_ART_SOURCES)
    get_filename_component(name "${svg}" NAME_WE)
    set(png "${RINGFALL_ART_DIR}/${name}.png")
    add_custom_command(OUTPUT "${png}"
      COMMAND ${CMAKE_COMMAND} -E make_directory "${RINGFALL_ART_DIR}"
      COMMAND ${RF_RSVG_CONVERT} "${svg}" -o "${png}"
      DEPENDS "${svg}"
      COMMENT "Rasterising art ${name}.svg"
      VERBATIM)
    list(APPEND RF_ART_OUTPUTS "${png}")
  endforeach()
else()
  message(WARNING "ringfall: rsvg-convert not found (install librsvg2-bin); the interface has no pictures")
endif()
set(RF_ART_LIST "${RINGFALL_ART_DIR}/sprites.json")
add_custom_command(OUTPUT "${RF_ART_LIST}"
  COMMAND ${CMAKE_COMMAND} -E copy_if_different "${CMAKE_CURRENT_SOURCE_DIR}/data/art/sprites.json" "${RF_ART_LIST}"
  DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/data/art/sprites.json"
  VERBATIM)
add_custom_target(ringfall_art ALL DEPENDS ${RF_ART_OUTPUTS} "${RF_ART_LIST}")
