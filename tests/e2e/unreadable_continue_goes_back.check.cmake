# What the player was told, in the words on screen.
file(READ ${WORK}/log.txt log)
string(FIND "${log}" "menu notice: That saved game could not be read" at)
if(at EQUAL -1)
  message(FATAL_ERROR "the log lacks 'menu notice: That saved game could not be read'")
endif()
