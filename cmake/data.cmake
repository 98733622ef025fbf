# Shipped data: data/ is copied into the build folder together with what tools/ generates,
# and a manifest lists every file so res:// can be listed where the platform cannot.
set(APP_DATA_DIR ${CMAKE_BINARY_DIR}/data)
file(MAKE_DIRECTORY ${APP_DATA_DIR})
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/generated)

# The app configuration to bundle: a private one given with APP_CONFIG, else the committed one
# (whose secrets are empty). A release-flag build needs a real application key, so a missing one
# stops the configuration here instead of losing the player's data at run time.
if(APP_CONFIG)
  get_filename_component(APP_CONFIG_FILE "${APP_CONFIG}" ABSOLUTE)
  if(NOT EXISTS "${APP_CONFIG_FILE}")
    message(FATAL_ERROR "APP_CONFIG: no such file: ${APP_CONFIG_FILE}")
  endif()
else()
  set(APP_CONFIG_FILE ${CMAKE_SOURCE_DIR}/data/app_config.json)
endif()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${APP_CONFIG_FILE}")
file(READ "${APP_CONFIG_FILE}" _app_config_text)
string(JSON _app_config_type ERROR_VARIABLE _app_config_error TYPE "${_app_config_text}")
if(_app_config_error OR NOT _app_config_type STREQUAL "OBJECT")
  message(FATAL_ERROR "App configuration ${APP_CONFIG_FILE} is not a JSON object")
endif()
if(APP_RELEASE)
  string(JSON _app_key ERROR_VARIABLE _app_key_error GET "${_app_config_text}" application key)
  if(_app_key_error OR _app_key STREQUAL "")
    message(FATAL_ERROR "APP_RELEASE=ON needs an app configuration with a non-empty "
                        "application.key: pass -DAPP_CONFIG=FILE")
  endif()
  unset(_app_key)
endif()
unset(_app_config_text)

# Generators add their targets to this property (see tools/CMakeLists.txt); the manifest is
# written after all of them.
set_property(GLOBAL PROPERTY APP_DATA_DEPENDS "")
# Generators register their outputs by appending to this list (see tools/CMakeLists.txt).
set(APP_GENERATED_DATA "" CACHE INTERNAL "")

# Copies only files whose content changed, every build (the script is cheap).
add_custom_target(app_data_copy
  COMMAND ${CMAKE_COMMAND} -DSRC=${CMAKE_SOURCE_DIR}/data -DDST=${APP_DATA_DIR}
          -DCONFIG=${APP_CONFIG_FILE} -P ${CMAKE_SOURCE_DIR}/cmake/data_sync.cmake
  COMMENT "Copying data"
  VERBATIM)
add_custom_target(app_data ALL
  COMMAND ${CMAKE_COMMAND} -DDST=${APP_DATA_DIR} -P ${CMAKE_SOURCE_DIR}/cmake/data_manifest.cmake
  COMMENT "Writing the data manifest"
  VERBATIM)
add_dependencies(app_data app_data_copy)

if(EXISTS ${CMAKE_SOURCE_DIR}/tools/CMakeLists.txt)
  add_subdirectory(${CMAKE_SOURCE_DIR}/tools ${CMAKE_BINARY_DIR}/tools)
endif()

# Runs once the whole project is read, so targets appended later still come before the manifest.
function(_app_data_finish)
  get_property(_deps GLOBAL PROPERTY APP_DATA_DEPENDS)
  foreach(_t IN LISTS _deps)
    if(TARGET ${_t})
      add_dependencies(app_data ${_t})
    else()
      message(WARNING "APP_DATA_DEPENDS names no target: ${_t}")
    endif()
  endforeach()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL _app_data_finish)
