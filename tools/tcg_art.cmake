# The trading cards' pictures: one SVG per card file data/resources/tcg/tcg_<digits>.json, drawn
# by tcg_art into the build's data folder (res://resources/tcg/tcg_<digits>.svg).
# Included from tools/CMakeLists.txt.
add_executable(tcg_art ${CMAKE_CURRENT_LIST_DIR}/tcg_art.cpp)

set(_tcg_src ${CMAKE_SOURCE_DIR}/data/resources/tcg)
set(_tcg_out ${APP_DATA_DIR}/resources/tcg)
file(GLOB _tcg_cards CONFIGURE_DEPENDS ${_tcg_src}/tcg_*.json)
set(_tcg_pictures "")
foreach(_card IN LISTS _tcg_cards)
  get_filename_component(_stem ${_card} NAME_WE)
  list(APPEND _tcg_pictures ${_tcg_out}/${_stem}.svg)
endforeach()
add_custom_command(OUTPUT ${_tcg_pictures}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${_tcg_out}
  COMMAND tcg_art ${_tcg_src} ${_tcg_out}
  DEPENDS tcg_art ${_tcg_cards}
  COMMENT "Drawing the trading cards"
  VERBATIM)
add_custom_target(app_tcg_art DEPENDS ${_tcg_pictures})
add_dependencies(app_data app_tcg_art)
set_property(GLOBAL APPEND PROPERTY APP_DATA_DEPENDS app_tcg_art)
set(APP_GENERATED_DATA ${APP_GENERATED_DATA} ${_tcg_pictures} CACHE INTERNAL "")
