# What the player was told, in the words on screen.
file(READ ${WORK}/log.txt log)
string(FIND "${log}" "play notice: Your game could not be saved: the disk is full" at)
if(at EQUAL -1)
  message(FATAL_ERROR "the log lacks 'play notice: Your game could not be saved: the disk is full'")
endif()
