// Speech on the desktop through speech-dispatcher's client library (Debian's libspeechd),
// when the machine has it: the library is opened at run time, so the game builds, starts and
// plays without it, and only a speech service already running is used (the game never
// starts one: a player who runs no screen reader hears nothing).
#pragma once

#include <memory>
#include <string>

namespace engine {
class World;
}

namespace platform {

class Speech {
public:
    // Null when the library or a running service is not there; why says which. library is
    // the file to open (tests give their own), nullptr for the system's.
    static std::unique_ptr<Speech> Open(std::string* why, const char* library = nullptr);
    ~Speech();
    Speech(const Speech&) = delete;
    Speech& operator=(const Speech&) = delete;

    // One sentence, in the language of a catalogue code ("de", "pt_BR"): the voice follows
    // the game's language when it changes.
    void Say(const std::string& languageCode, const std::string& text);

    // "pt_BR" → "pt-BR", the form the service takes.
    static std::string ServiceLanguage(const std::string& code);

private:
    struct Api;
    Speech() = default;
    void* library_ = nullptr;
    void* connection_ = nullptr;
    std::unique_ptr<Api> api_;
    std::string language_;
};

}  // namespace platform
