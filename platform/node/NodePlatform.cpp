// The desktop's platform calls for the game built to run under Node: the test runs of the
// browser build use the desktop's own main, headless, with no GL, no sound device and the
// settings record in a file of the data folder.
#include "platform/Platform.h"
#include "platform/Speech.h"
#include "platform/node/FilePlaces.h"
#include "platform/sqlite/SqliteSettings.h"

namespace platform {

std::unique_ptr<Display> OpenWindow(engine::World&, int, int, std::string& error, GlApi) {
    error = "no window under Node";
    return nullptr;
}

std::unique_ptr<Display> OpenOffscreen(engine::World&, int, int, std::string& error, GlApi) {
    error = "no GL under Node";
    return nullptr;
}

namespace {
class Silence : public engine::AudioDevice {
public:
    void Play(const engine::AudioClip&, float) override {}
};
}  // namespace

std::unique_ptr<engine::AudioDevice> OpenAudio(engine::Log&) { return std::make_unique<Silence>(); }

int SwapIntervalFor(int) { return 1; }

// Node has no window, so no speech either.
struct Speech::Api {};
std::unique_ptr<Speech> Speech::Open(std::string* why, const char*) {
    if (why) *why = "no speech under Node";
    return nullptr;
}
Speech::~Speech() = default;
void Speech::Say(const std::string&, const std::string&) {}

// Node's runs are ended by the test that started them; files go through the engine's reader.
void WatchStopSignals() {}
int StopSignal() { return 0; }
// Node has no desktop to ask; scripted runs there never ask one anyway.
bool SystemAsksCalm(bool) { return false; }
void InstallInputFileReader() {}

}  // namespace platform

std::unique_ptr<engine::SettingsStore> OpenSettingsStore(const std::string& dataDir, engine::Log& log,
                                                         std::string* message, StoreOutcome* outcome) {
    webstore::Opened opened = webstore::Opened::Normal;
    auto store = webstore::OpenRecordStore(std::make_unique<webstore::FilePlaces>(dataDir, log), log, message, {}, &opened);
    if (outcome)
        *outcome = opened == webstore::Opened::SetAside     ? StoreOutcome::SetAside
                   : opened == webstore::Opened::MemoryOnly ? StoreOutcome::MemoryOnly
                                                             : StoreOutcome::Normal;
    return store;
}
