# Each step back left its state file; the press on the main page ended the run before the last.
foreach(f back_from_level.json back_from_modes.json)
  if(NOT EXISTS ${WORK}/${f})
    message(FATAL_ERROR "the game ended before ${f}: one Escape press went further than one page")
  endif()
endforeach()
if(EXISTS ${WORK}/after_quit.json)
  message(FATAL_ERROR "Escape on the main page did not end the game")
endif()
