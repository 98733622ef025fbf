# cmake -DSRC=data -DDST=build/data -DCONFIG=app_config.json -P data_sync.cmake
# Mirrors SRC into DST, writing only files whose content differs, then puts CONFIG in place of
# app_config.json (the bundled configuration may be a private file).
file(GLOB_RECURSE _files RELATIVE "${SRC}" "${SRC}/*")
foreach(_f IN LISTS _files)
  if(_f STREQUAL "app_config.json")
    continue()
  endif()
  get_filename_component(_dir "${DST}/${_f}" DIRECTORY)
  file(MAKE_DIRECTORY "${_dir}")
  file(COPY_FILE "${SRC}/${_f}" "${DST}/${_f}" ONLY_IF_DIFFERENT)
endforeach()
if(CONFIG)
  file(COPY_FILE "${CONFIG}" "${DST}/app_config.json" ONLY_IF_DIFFERENT)
endif()
