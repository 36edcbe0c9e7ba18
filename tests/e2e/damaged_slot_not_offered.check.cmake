# The scan names the slot and the reason.
file(READ ${WORK}/log.txt log)
string(REGEX MATCH "saved game 0 not offered: [^\n]*" line "${log}")
if(NOT line MATCHES "odd count of face")
  message(FATAL_ERROR "no log line for the damaged slot (found '${line}')")
endif()
