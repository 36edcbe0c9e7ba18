# The Debian package as a player gets it: built by CPack, unpacked with dpkg-deb into a scratch
# folder (a prefix the build never knew), and a level played there by the unpacked game from a
# folder with no assets in it. Its dependencies come from dpkg-shlibdeps, and lintian finds no
# error in it. BUILD: the build tree; SOURCE: the source tree; WORK: a scratch folder.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/root ${WORK}/play)
execute_process(COMMAND cpack --config ${BUILD}/CPackConfig.cmake -B ${WORK}/cpack
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
file(GLOB deb ${WORK}/cpack/*.deb)
if(NOT rc EQUAL 0 OR NOT deb)
  message(FATAL_ERROR "cpack failed (${rc}):\n${out}")
endif()
execute_process(COMMAND dpkg-deb -f ${deb} Depends OUTPUT_VARIABLE depends)
foreach(lib libc6 libsdl2-2.0-0 libsqlite3-0 libstdc\\+\\+6 fonts-wqy-microhei)
  if(NOT depends MATCHES "(^|, )${lib}( |,|\n|$)")
    message(FATAL_ERROR "the package's Depends lacks ${lib}: ${depends}")
  endif()
endforeach()
execute_process(COMMAND dpkg-deb -x ${deb} ${WORK}/root RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "dpkg-deb -x ${deb} failed")
endif()

# The menu entry starts the executable the package ships, by its full path.
file(GLOB entry ${WORK}/root/usr/share/applications/*.desktop)
execute_process(COMMAND desktop-file-validate ${entry} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
file(STRINGS "${entry}" exec REGEX "^Exec=")
string(REGEX REPLACE "^Exec=([^ ]*).*" "\\1" exec "${exec}")
if(NOT rc EQUAL 0 OR NOT exec STREQUAL "/usr/games/mahjong-drift" OR NOT EXISTS ${WORK}/root${exec})
  message(FATAL_ERROR "the packaged menu entry '${entry}' starts '${exec}':\n${out}")
endif()

# The AppStream data as installed, with the menu entry it launches beside it.
execute_process(COMMAND appstreamcli validate-tree --no-net ${WORK}/root RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0 OR out MATCHES "(^|\n)[EWI]: ")
  message(FATAL_ERROR "appstreamcli validate-tree ${WORK}/root:\n${out}")
endif()

set(game ${WORK}/root/usr/games/mahjong-drift)
execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=MD_ASSETS ${game} --headless --seed 7
    --data-dir ${WORK}/play/data --script ${SOURCE}/tests/e2e/solve_first_level.script
  WORKING_DIRECTORY ${WORK}/play RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out TIMEOUT 300)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the unpacked game exited with ${rc}:\n${out}")
endif()
# Only the settings store is written: no log unless one is asked for, nothing in the folder
# the game was started from.
file(GLOB_RECURSE written RELATIVE ${WORK}/play ${WORK}/play/*)
if(NOT written STREQUAL "data/settings.db")
  message(FATAL_ERROR "the run wrote '${written}', not only data/settings.db")
endif()
# Without its assets the unpacked game says so rather than starting blank.
file(RENAME ${WORK}/root/usr/share/mahjong-drift ${WORK}/root/usr/share/moved-away)
execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=MD_ASSETS ${game} --headless
    --data-dir ${WORK}/play/data WORKING_DIRECTORY ${WORK}/play RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 2 OR NOT err MATCHES "cannot find the game's assets")
  message(FATAL_ERROR "without its assets the unpacked game exited with ${rc}:\n${err}")
endif()

execute_process(COMMAND lintian --tag-display-limit 0 ${deb} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
message("lintian:\n${out}")
if(out MATCHES "(^|\n)E: " OR rc GREATER 1)
  message(FATAL_ERROR "lintian found errors (${rc}):\n${out}${err}")
endif()
