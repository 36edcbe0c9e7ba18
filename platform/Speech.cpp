#include "platform/Speech.h"

#include <dlfcn.h>

#include <cstdlib>

namespace platform {

// The few calls of the client library the game makes, declared here rather than from its
// header: a machine without the library's development files builds the game the same.
struct Speech::Api {
    // spd_open2(client, connection, user, mode, address, autospawn, error)
    void* (*open2)(const char*, const char*, const char*, int, void*, int, char**) = nullptr;
    int (*say)(void*, int, const char*) = nullptr;
    int (*setLanguage)(void*, const char*) = nullptr;
    void (*close)(void*) = nullptr;
};

namespace {
constexpr int kModeSingle = 0;       // SPD_MODE_SINGLE: no thread of the library's own
constexpr int kPriorityText = 3;     // SPD_TEXT: spoken in turn, as a screen reader's text is
constexpr const char* kSystemLibrary = "libspeechd.so.2";
}  // namespace

std::unique_ptr<Speech> Speech::Open(std::string* why, const char* library) {
    auto fail = [why](const std::string& reason) -> std::unique_ptr<Speech> {
        if (why) *why = reason;
        return nullptr;
    };
    const char* file = library ? library : kSystemLibrary;
    void* lib = dlopen(file, RTLD_NOW | RTLD_LOCAL);
    if (!lib) return fail(std::string("no speech library (") + file + ")");
    auto api = std::make_unique<Api>();
    api->open2 = reinterpret_cast<decltype(api->open2)>(dlsym(lib, "spd_open2"));
    api->say = reinterpret_cast<decltype(api->say)>(dlsym(lib, "spd_say"));
    api->setLanguage = reinterpret_cast<decltype(api->setLanguage)>(dlsym(lib, "spd_set_language"));
    api->close = reinterpret_cast<decltype(api->close)>(dlsym(lib, "spd_close"));
    if (!api->open2 || !api->say || !api->close) {
        dlclose(lib);
        return fail(std::string("the speech library ") + file + " lacks the calls the game makes");
    }
    char* error = nullptr;
    // No autospawn: a service is used only when the player's desktop runs one already.
    void* connection = api->open2("mahjong-drift", "main", nullptr, kModeSingle, nullptr, 0, &error);
    if (!connection) {
        std::string reason = "no speech service is running";
        if (error) {
            reason += std::string(" (") + error + ")";
            std::free(error);
        }
        dlclose(lib);
        return fail(reason);
    }
    std::unique_ptr<Speech> s(new Speech());
    s->library_ = lib;
    s->connection_ = connection;
    s->api_ = std::move(api);
    return s;
}

Speech::~Speech() {
    if (connection_ && api_) api_->close(connection_);
    if (library_) dlclose(library_);
}

std::string Speech::ServiceLanguage(const std::string& code) {
    std::string out = code;
    for (char& c : out)
        if (c == '_') c = '-';
    return out;
}

void Speech::Say(const std::string& languageCode, const std::string& text) {
    if (!connection_ || text.empty()) return;
    if (languageCode != language_ && api_->setLanguage) {
        language_ = languageCode;
        api_->setLanguage(connection_, ServiceLanguage(languageCode).c_str());
    }
    api_->say(connection_, kPriorityText, text.c_str());
}

}  // namespace platform
