# Runs one scenario in a fresh user folder: cmake -DAPP=... -DSCENARIO=... -DWORK=... -P this
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/user)
get_filename_component(dir ${SCENARIO} DIRECTORY)
get_filename_component(name ${SCENARIO} NAME_WE)
if(IS_DIRECTORY ${dir}/${name}.user)
  file(COPY ${dir}/${name}.user/ DESTINATION ${WORK}/user)
endif()
# Scenarios named demo_* run on the controls demo instead of the app's first page.
set(extra "")
if(name MATCHES "^demo_")
  set(extra --demo)
endif()
# Frames of a scenario that takes no screenshot are drawn but not rasterised (much faster).
file(READ ${SCENARIO} steps)
if(NOT steps MATCHES "(^|\n)[ \t]*screenshot[ \t]")
  list(APPEND extra --no-raster)
endif()
execute_process(COMMAND ${APP} --scenario ${SCENARIO} --user-dir ${WORK}/user ${extra}
                WORKING_DIRECTORY ${WORK} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "scenario ${name} exited with ${rc}")
endif()
