# Runs one scripted game headless in a fresh data folder. A script's leading comments may
# say "# exit N" (the status the run must end with, default 0), "# stderr TEXT" (text
# the error output must hold), "# lang NAME" (the system language the game is told) and
# "# ads placeholders" (the advert stand-ins are drawn, as for a build with no advertiser
# they are not). A sibling FILE.check.cmake, run afterwards with WORK set,
# looks at what the run left behind.
# RUNNER, when set, runs BIN (node for the browser build); STORE_FILE is the settings file
# the store keeps in the data folder.
if(NOT STORE_FILE)
  set(STORE_FILE settings.db)
endif()
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(STRINGS ${SCRIPT} header REGEX "^# (exit|stderr|lang|ads) ")
set(want_rc 0)
set(want_err "")
set(lang_args "")
foreach(h ${header})
  if(h MATCHES "^# exit ([0-9]+)")
    set(want_rc ${CMAKE_MATCH_1})
  elseif(h MATCHES "^# stderr (.*)$")
    set(want_err "${CMAKE_MATCH_1}")
  elseif(h MATCHES "^# lang ([A-Za-z]+)")
    set(lang_args --lang ${CMAKE_MATCH_1})
  elseif(h MATCHES "^# ads placeholders")
    set(ENV{MD_AD_PLACEHOLDERS} 1)
  endif()
endforeach()
execute_process(COMMAND ${RUNNER} ${BIN} --headless --seed 7 ${lang_args} --data-dir ${WORK}/data --log ${WORK}/log.txt --script ${SCRIPT}
  WORKING_DIRECTORY ${WORK} RESULT_VARIABLE rc ERROR_VARIABLE err TIMEOUT 600)
if(NOT rc EQUAL want_rc)
  set(logtext "")
  if(EXISTS ${WORK}/log.txt)
    file(READ ${WORK}/log.txt logtext LIMIT 4000)
  endif()
  message(FATAL_ERROR "script ${SCRIPT} exited with ${rc}, expected ${want_rc}\n${err}\n${logtext}")
endif()
if(want_err)
  string(FIND "${err}" "${want_err}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "error output lacks '${want_err}':\n${err}")
  endif()
endif()
string(REGEX REPLACE "\\.script$" ".check.cmake" check ${SCRIPT})
if(EXISTS ${check})
  include(${check})
endif()
