# Runs one scenario in a fresh user folder under a fixed app seed:
#   cmake -DAPP=... -DSCENARIO=... -DWORK=... [-DSEED=N] [-DSAME_FILES="a;b"] -P this
# With SAME_FILES it runs twice, each time in a fresh folder, and the listed user files must come
# out byte for byte the same.
if(NOT DEFINED SEED)
  set(SEED 20261231)
endif()
get_filename_component(dir ${SCENARIO} DIRECTORY)
get_filename_component(name ${SCENARIO} NAME_WE)
# Scenarios named demo_* run on the controls demo instead of the app's first page.
set(extra "")
if(name MATCHES "^demo_")
  set(extra --demo)
endif()
# Scenarios named zivazid_editor_* run the chart editor, its dialogs answered by the stand-in
# dialog program of zivazid_editor.bin/ and its files kept in the user folder's data/.
if(name MATCHES "^zivazid_editor_")
  set(extra --chart-editor)
  set(ENV{PATH} "${dir}/zivazid_editor.bin:$ENV{PATH}")
  set(ENV{ZIVAZID_EDITOR_SONG} "${dir}/../../data/resources/songs/little_star.json")
  set(editor_data TRUE)
endif()

# Frames of a scenario that takes no screenshot are drawn but not rasterised (much faster).
file(READ ${SCENARIO} steps)
if(NOT steps MATCHES "(^|\n)[ \t]*screenshot[ \t]")
  list(APPEND extra --no-raster)
endif()
function(run_once work)
  file(REMOVE_RECURSE ${work})
  file(MAKE_DIRECTORY ${work}/user)
  if(editor_data)
    file(MAKE_DIRECTORY ${work}/user/data)
    set(ENV{ZIVAZID_EDITOR_DATA_DIR} "${work}/user/data")
  endif()
  if(IS_DIRECTORY ${dir}/${name}.user)
    file(COPY ${dir}/${name}.user/ DESTINATION ${work}/user)
  endif()
  execute_process(COMMAND ${APP} --scenario ${SCENARIO} --user-dir ${work}/user --seed ${SEED}
                          ${extra}
                  WORKING_DIRECTORY ${work} RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "scenario ${name} exited with ${rc}")
  endif()
endfunction()

if(NOT SAME_FILES)
  run_once(${WORK})
  return()
endif()
file(REMOVE_RECURSE ${WORK})
run_once(${WORK}/first)
run_once(${WORK}/second)
foreach(f ${SAME_FILES})
  if(NOT EXISTS ${WORK}/first/user/${f})
    message(FATAL_ERROR "scenario ${name} wrote no ${f}")
  endif()
  file(SHA256 ${WORK}/first/user/${f} a)
  file(SHA256 ${WORK}/second/user/${f} b)
  if(NOT a STREQUAL b)
    message(FATAL_ERROR "scenario ${name}: ${f} differs between two runs of seed ${SEED}")
  endif()
endforeach()
