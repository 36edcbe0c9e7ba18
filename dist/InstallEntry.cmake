# Installs the applications-menu entry with the executable's full path under the prefix of
# this install. Run by `cmake --install` with MD_ENTRY_SOURCE (the entry as written),
# MD_ENTRY_STAGED (where to write the filled-in copy), MD_ENTRY_GAMESDIR and MD_ENTRY_DATADIR.
set(exe "${MD_ENTRY_GAMESDIR}/mahjong-drift")
if(NOT IS_ABSOLUTE "${exe}")
  set(exe "${CMAKE_INSTALL_PREFIX}/${exe}")
endif()
# Exec is a command line: a path with a space or a quote in it is quoted, its quote, backslash,
# backtick and dollar escaped, and that backslash doubled again as every string value's is; a
# percent sign is doubled. TryExec is the plain path.
string(REPLACE "%" "%%" exec "${exe}")
if(exe MATCHES "[ \"'\\\\`$]")
  string(REGEX REPLACE "([\"\\\\`$])" "\\\\\\\\\\1" exec "${exec}")
  set(exec "\"${exec}\"")
endif()
file(READ "${MD_ENTRY_SOURCE}" entry)
string(REPLACE "\nExec=mahjong-drift\n" "\nExec=${exec}\n" entry "${entry}")
string(REPLACE "\nTryExec=mahjong-drift\n" "\nTryExec=${exe}\n" entry "${entry}")
file(WRITE "${MD_ENTRY_STAGED}" "${entry}")
set(dir "${MD_ENTRY_DATADIR}")
if(NOT IS_ABSOLUTE "${dir}")
  set(dir "${CMAKE_INSTALL_PREFIX}/${dir}")
endif()
file(INSTALL DESTINATION "${dir}/applications" TYPE FILE FILES "${MD_ENTRY_STAGED}")
