// The page address's options as the browser build reads them: every option it takes is
// within its bounds, and anything it does not take is reported, never fatal.
#include "FuzzSupport.h"

#include "platform/web/PageOptions.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const platform::web::PageOptions o = platform::web::ParsePageOptions(fuzz::Text(data, size));
    FUZZ_CHECK(o.maxPixelRatio >= 0.5f && o.maxPixelRatio <= 4.0f, "the pixel ratio cap is 0.5 to 4");
    FUZZ_CHECK((o.width == 0 && o.height == 0) || (o.width >= 16 && o.height >= 16 && o.width <= 16384 && o.height <= 16384),
               "a fixed canvas is 16 to 16384 a side");
    FUZZ_CHECK(o.dt == 0.0f || (o.dt >= 0.0001f && o.dt <= 1.0f), "a fixed frame time is 0.1 ms to 1 s");
    FUZZ_CHECK(o.msaa == 0 || o.msaa == 2 || o.msaa == 4, "multisampling is 0, 2 or 4");
    const std::string lang = platform::web::LanguageForTag(o.lang);
    FUZZ_CHECK(!lang.empty() && lang.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz") == std::string::npos,
               "a language tag maps to a language name");
    return 0;
}
