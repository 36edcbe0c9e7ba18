# value(FILE NAME OUT): the value of "NAME" in a state file the script wrote under ${WORK}.
function(value file name out)
  file(READ ${WORK}/${file} json)
  string(REGEX MATCH "\"${name}\": ([^,\n]*)" m "${json}")
  set(${out} "${CMAKE_MATCH_1}" PARENT_SCOPE)
endfunction()
