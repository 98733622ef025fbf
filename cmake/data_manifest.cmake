# cmake -DDST=build/data -P data_manifest.cmake
# Writes DST/manifest.txt: every file below DST, relative, sorted, one a line. The file is only
# rewritten when the list changed.
file(GLOB_RECURSE _files RELATIVE "${DST}" "${DST}/*")
list(REMOVE_ITEM _files "manifest.txt")
list(FILTER _files EXCLUDE REGEX "(^|/)\\.")
list(SORT _files)
set(_text "")
foreach(_f IN LISTS _files)
  string(APPEND _text "${_f}\n")
endforeach()
set(_old "")
if(EXISTS "${DST}/manifest.txt")
  file(READ "${DST}/manifest.txt" _old)
endif()
if(NOT _old STREQUAL _text)
  file(WRITE "${DST}/manifest.txt" "${_text}")
endif()
