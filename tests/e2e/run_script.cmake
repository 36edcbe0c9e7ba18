# Runs one scripted game headless in a fresh data folder. A script may have a sibling
# FILE.check.cmake, run afterwards with WORK set, to look at what the run left behind.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
execute_process(COMMAND ${BIN} --headless --seed 7 --data-dir ${WORK}/data --log ${WORK}/log.txt --script ${SCRIPT}
  WORKING_DIRECTORY ${WORK} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  file(READ ${WORK}/log.txt logtext LIMIT 4000)
  message(FATAL_ERROR "script ${SCRIPT} exited with ${rc}\n${logtext}")
endif()
string(REGEX REPLACE "\\.script$" ".check.cmake" check ${SCRIPT})
if(EXISTS ${check})
  include(${check})
endif()
