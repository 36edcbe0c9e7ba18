// A script file's text through the script reader: it takes the file or names the line.
#include "FuzzSupport.h"

#include "app/ScriptRunner.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<app::ScriptLine> lines;
    std::string error;
    if (!app::ParseScript("fuzz.script", fuzz::Text(data, size), lines, error))
        FUZZ_CHECK(error.rfind("fuzz.script:", 0) == 0, "a refused script names the file and line");
    return 0;
}
