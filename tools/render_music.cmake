# cmake -DFLUIDSYNTH= -DSOX= -DOGGENC= -DSOUNDFONT= -DMIDI= -DLOOP= -DWORK= -DOUT= [-DPASSES=1]
#       -P render_music.cmake
# Renders a MIDI file holding two passes of a song, keeps exactly the second pass (LOOP holds its
# length in frames) and encodes it to Ogg Vorbis. Chorus is off: its free-running modulation
# would make the two passes differ, and the loop point would click.
# PASSES=1: the MIDI file holds one pass, which is kept from its first frame (the first downbeat
# at 0) for exactly its length, the last moment faded so the cut reverb does not click.
file(READ "${LOOP}" _frames)
string(STRIP "${_frames}" _frames)
if(NOT _frames MATCHES "^[0-9]+$")
  message(FATAL_ERROR "render_music: bad loop length in ${LOOP}")
endif()

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE _rc OUTPUT_VARIABLE _out ERROR_VARIABLE _err)
  if(NOT _rc EQUAL 0)
    list(GET ARGN 0 _tool)
    message(FATAL_ERROR "render_music: ${_tool} failed (${_rc}): ${_out}${_err}")
  endif()
endfunction()

run(${FLUIDSYNTH} -n -i -q -C 0 -R 1 -g 0.5 -r 44100 -O s16 -T wav -F ${WORK}/raw.wav
    ${SOUNDFONT} ${MIDI})
if(PASSES STREQUAL "1")
  run(${SOX} ${WORK}/raw.wav ${WORK}/loop.wav trim 0s ${_frames}s fade h 0 ${_frames}s 0.25 norm -2)
else()
  run(${SOX} ${WORK}/raw.wav ${WORK}/loop.wav trim ${_frames}s ${_frames}s norm -2)
endif()
get_filename_component(_dir "${OUT}" DIRECTORY)
file(MAKE_DIRECTORY "${_dir}")
# A fixed stream serial keeps the file the same from build to build.
run(${OGGENC} -Q -q 4 --serial 1 -o ${OUT}.tmp ${WORK}/loop.wav)
file(RENAME ${OUT}.tmp ${OUT})
file(REMOVE ${WORK}/raw.wav ${WORK}/loop.wav)
