# The unit tests and the e2e scripts once more, on the emscripten build of the game run by
# Node: the browser's compiler, C++ library and file layer under the same expectations. The
# build lives in its own folder (build/node) and its ctest runs as the test "node" here.
# -DMD_NODE_TESTS=OFF leaves it out of a quick local loop; the sanitizer and benchmark builds
# leave it out by default (they would build the same browser game again).
set(node_default ON)
if(CMAKE_BUILD_TYPE STREQUAL "Asan" OR MD_BENCH)
  set(node_default OFF)
endif()
option(MD_NODE_TESTS "Build and run the tests on the emscripten build under Node" ${node_default})
find_program(MD_EMCMAKE emcmake)
find_program(MD_NODE_EXE NAMES node nodejs)
if(MD_NODE_TESTS AND MD_EMCMAKE AND MD_NODE_EXE)
  include(ExternalProject)
  set(node_dir ${CMAKE_BINARY_DIR}/web)
  # Debian's emscripten looks for its JavaScript modules there; this machine's Node may not.
  set(node_env ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)
  ExternalProject_Add(md_node_build
    SOURCE_DIR ${CMAKE_SOURCE_DIR}
    BINARY_DIR ${node_dir}
    CONFIGURE_COMMAND ${node_env} ${MD_EMCMAKE} ${CMAKE_COMMAND} -S <SOURCE_DIR> -B <BINARY_DIR> -G ${CMAKE_GENERATOR}
                      -DCMAKE_BUILD_TYPE=Release -DMD_NODE=${MD_NODE_EXE}
    BUILD_COMMAND ${node_env} ${CMAKE_COMMAND} --build <BINARY_DIR> -j 8
    INSTALL_COMMAND ""
    BUILD_ALWAYS ON)
  add_test(NAME node COMMAND ${CMAKE_CTEST_COMMAND} --test-dir ${node_dir} --output-on-failure -j 8 --timeout 600)
elseif(MD_NODE_TESTS)
  message(WARNING "emcmake or node not found: the tests on the browser build are left out")
endif()
