# The Zuma map skins' thumbnails, drawn from the shipped maps into the build's data folder
# (res://resources/skins/g_zuma/map_<map>_thumbnail.svg). Included from tools/CMakeLists.txt.
add_executable(zuma_map_art ${CMAKE_CURRENT_LIST_DIR}/zuma_map_art.cpp)
target_link_libraries(zuma_map_art PRIVATE app_lib)

set(_zuma_maps spiral s_curve double_loop)
set(_zuma_out ${APP_DATA_DIR}/resources/skins/g_zuma)
set(_zuma_in "")
set(_zuma_thumbnails "")
foreach(_m IN LISTS _zuma_maps)
  list(APPEND _zuma_in ${CMAKE_SOURCE_DIR}/data/game/g_zuma/maps/${_m}.json)
  list(APPEND _zuma_thumbnails ${_zuma_out}/map_${_m}_thumbnail.svg)
endforeach()
add_custom_command(OUTPUT ${_zuma_thumbnails}
  COMMAND zuma_map_art ${_zuma_out} ${_zuma_in}
  DEPENDS zuma_map_art ${_zuma_in}
  COMMENT "Drawing the Zuma map thumbnails"
  VERBATIM)
add_custom_target(app_zuma_map_art DEPENDS ${_zuma_thumbnails})
add_dependencies(app_data app_zuma_map_art)
set_property(GLOBAL APPEND PROPERTY APP_DATA_DEPENDS app_zuma_map_art)
set(APP_GENERATED_DATA ${APP_GENERATED_DATA} ${_zuma_thumbnails} CACHE INTERNAL "")
