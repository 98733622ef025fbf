# The card skins' layer pictures: drawn by card_art into the build's data folder
# (res://resources/skins/cards/<skin>/*.svg). The skins' preset files in data/ name them; after
# changing the drawing's fields, refresh those with `card_art --presets data/resources/skins/cards`.
# Included from tools/CMakeLists.txt.
add_executable(card_art ${CMAKE_CURRENT_LIST_DIR}/card_art.cpp)

set(_card_out ${APP_DATA_DIR}/resources/skins/cards)
set(_card_stamp ${_card_out}/classic/back_0.svg ${_card_out}/bold/back_0.svg)
add_custom_command(OUTPUT ${_card_stamp}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${_card_out}
  COMMAND card_art ${_card_out}
  DEPENDS card_art
  COMMENT "Drawing the playing cards"
  VERBATIM)
add_custom_target(app_card_art DEPENDS ${_card_stamp})
add_dependencies(app_data app_card_art)
set_property(GLOBAL APPEND PROPERTY APP_DATA_DEPENDS app_card_art)
set(APP_GENERATED_DATA ${APP_GENERATED_DATA} ${_card_stamp} CACHE INTERNAL "")
