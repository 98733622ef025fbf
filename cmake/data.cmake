# Shipped data: data/ is copied into the build folder together with what tools/ generates,
# and a manifest lists every file so res:// can be listed where the platform cannot.
set(APP_DATA_DIR ${CMAKE_BINARY_DIR}/data)
file(MAKE_DIRECTORY ${APP_DATA_DIR})
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/generated)
add_custom_target(app_data ALL)
# Generators register their outputs by appending to this list (see tools/CMakeLists.txt).
set(APP_GENERATED_DATA "" CACHE INTERNAL "")
if(EXISTS ${CMAKE_SOURCE_DIR}/tools/CMakeLists.txt)
  add_subdirectory(${CMAKE_SOURCE_DIR}/tools ${CMAKE_BINARY_DIR}/tools)
endif()
