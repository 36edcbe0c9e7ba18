# The board of deal 4JKF-VW after its first pair, as every build deals it (the run's own
# random seed plays no part): the tile string up to its last tile, the rest all '0'.
set(want "0ed95Ge1cCYCfQB5Y9bd76IWI896GefSGSdf7VVSbA76W8A8BQbc65d9ccVfeSYQBAQ5I7GAbY180BVCIC8H2dbIB1IfX7bYI319eCfFG6fBg9FY55eCeDcDYHD62W787ccCBE8969E17cVYbB23Gd3V8GdXV6EIWE5WDV3WdGbefgHXFgH5CF2X1g")
file(READ ${WORK}/deal.json json)
string(REGEX MATCH "\"MakeCube.RemarkCubeExistVal\": \"([^\"]*)\"" m "${json}")
set(tiles "${CMAKE_MATCH_1}")
string(LENGTH "${want}" n)
string(SUBSTRING "${tiles}" 0 ${n} head)
string(SUBSTRING "${tiles}" ${n} -1 rest)
string(REGEX REPLACE "0" "" rest "${rest}")
if(NOT head STREQUAL want OR NOT rest STREQUAL "")
  message(FATAL_ERROR "deal 4JKF-VW dealt another board:\n${tiles}\nnot\n${want}")
endif()
