# Runs the app for a few frames with --screenshot and checks that a PNG came out.
# cmake -DAPP=<plumvale2> -DOUT=<file.png> -P check_screenshot.cmake
file(REMOVE ${OUT})
execute_process(COMMAND ${APP} --screenshot ${OUT} --frames 10 RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "plumvale2 --screenshot exited with ${rc}")
endif()
if(NOT EXISTS ${OUT})
  message(FATAL_ERROR "no screenshot at ${OUT}")
endif()
file(READ ${OUT} signature LIMIT 8 HEX)
if(NOT signature STREQUAL "89504e470d0a1a0a")
  message(FATAL_ERROR "${OUT} does not start with the PNG signature (${signature})")
endif()
