// Stand-in until the SDL window backend lands: no window, no GL.
#include "platform/Platform.h"

namespace platform {

std::unique_ptr<Display> OpenWindow(engine::World&, int, int, std::string& error) {
    error = "no window backend in this build";
    return nullptr;
}

std::unique_ptr<Display> OpenOffscreen(engine::World&, int, int, std::string& error) {
    error = "needs the renderer";
    return nullptr;
}

std::unique_ptr<engine::AudioDevice> OpenAudio(engine::Log&) { return std::make_unique<engine::NullAudio>(); }

}  // namespace platform
