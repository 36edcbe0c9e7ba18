# After the game and its packages are in the site folder: the home-screen icons drawn from the
# tile art, the manifest, and the service worker whose version is the hash of every file.
# Run at every build (it takes a second): the worker must list exactly the files of this build.
add_custom_target(md_web_offline ALL
  COMMAND /usr/bin/python3 ${CMAKE_SOURCE_DIR}/scripts/web-offline --source ${CMAKE_SOURCE_DIR} --site ${MD_SITE_DIR}
  COMMENT "Making the page installable and offline"
  VERBATIM)
add_dependencies(md_web_offline mahjong-drift md_web_site)
