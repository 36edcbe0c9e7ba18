# The board dealt under the looks and calm motion is the plain run's, tile for tile.
foreach(run plain calm)
  file(READ ${WORK}/${run}.json json)
  string(REGEX MATCH "\"MakeCube.RemarkCubeExistVal\": \"([^\"]*)\"" m "${json}")
  set(${run} "${CMAKE_MATCH_1}")
endforeach()
if(plain STREQUAL "" OR NOT plain STREQUAL calm)
  message(FATAL_ERROR "the looks dealt another board:\n${calm}\nnot\n${plain}")
endif()
