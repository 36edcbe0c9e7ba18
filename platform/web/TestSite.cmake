# cmake -DFROM=site -DTO=test-site -P TestSite.cmake: the test page takes every file of the site
# but its own game and the service worker (which would cache the test page as the game).
file(GLOB files RELATIVE ${FROM} ${FROM}/*)
foreach(f ${files})
  if(NOT f MATCHES "^(game\\.js|game\\.wasm|sw\\.js)$" AND NOT IS_DIRECTORY ${FROM}/${f})
    file(COPY_FILE ${FROM}/${f} ${TO}/${f} ONLY_IF_DIFFERENT)
  endif()
endforeach()
