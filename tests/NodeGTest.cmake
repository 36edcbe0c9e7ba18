# GoogleTest for the emscripten build of the tests, compiled from Debian's sources: the
# host's libgtest is built for the host. No threads: the browser build has none.
set(gt /usr/src/googletest/googletest)
set(gm /usr/src/googletest/googlemock)
add_library(md_gtest STATIC ${gt}/src/gtest-all.cc ${gm}/src/gmock-all.cc)
target_include_directories(md_gtest SYSTEM PUBLIC ${gt}/include ${gm}/include PRIVATE ${gt} ${gm})
target_compile_definitions(md_gtest PUBLIC GTEST_HAS_PTHREAD=0)
target_compile_options(md_gtest PRIVATE -w)
add_library(md_gtest_main STATIC ${gt}/src/gtest_main.cc)
target_link_libraries(md_gtest_main PUBLIC md_gtest)
add_library(GTest::gtest ALIAS md_gtest)
add_library(GTest::gmock ALIAS md_gtest)
add_library(GTest::gtest_main ALIAS md_gtest_main)
