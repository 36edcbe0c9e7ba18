// Whether the desktop asks programs to keep still: GNOME's "enable-animations" switch, read
// through GLib's settings library when the machine has it. The library is opened at run
// time, so the game neither needs GLib to build nor to start; on a desktop without it, or
// without GNOME's schema, the answer is no.
#include "platform/Platform.h"

#include <dlfcn.h>

#include <cstdlib>
#include <cstring>

namespace platform {

namespace {

bool GnomeAnimationsOff() {
    void* gio = dlopen("libgio-2.0.so.0", RTLD_LAZY | RTLD_LOCAL);
    if (!gio) return false;
    using SourceDefault = void* (*)();
    using Lookup = void* (*)(void*, const char*, int);
    using HasKey = int (*)(void*, const char*);
    using NewFull = void* (*)(void*, void*, const char*);
    using GetBool = int (*)(void*, const char*);
    using Unref = void (*)(void*);
    auto sourceDefault = reinterpret_cast<SourceDefault>(dlsym(gio, "g_settings_schema_source_get_default"));
    auto lookup = reinterpret_cast<Lookup>(dlsym(gio, "g_settings_schema_source_lookup"));
    auto hasKey = reinterpret_cast<HasKey>(dlsym(gio, "g_settings_schema_has_key"));
    auto newFull = reinterpret_cast<NewFull>(dlsym(gio, "g_settings_new_full"));
    auto getBool = reinterpret_cast<GetBool>(dlsym(gio, "g_settings_get_boolean"));
    auto schemaUnref = reinterpret_cast<Unref>(dlsym(gio, "g_settings_schema_unref"));
    auto objectUnref = reinterpret_cast<Unref>(dlsym(gio, "g_object_unref"));
    bool off = false;
    // Asking GLib for a schema it does not have ends the program: look it up first.
    if (sourceDefault && lookup && hasKey && newFull && getBool && schemaUnref && objectUnref)
        if (void* source = sourceDefault())
            if (void* schema = lookup(source, "org.gnome.desktop.interface", 1)) {
                if (hasKey(schema, "enable-animations"))
                    if (void* settings = newFull(schema, nullptr, nullptr)) {
                        off = getBool(settings, "enable-animations") == 0;
                        objectUnref(settings);
                    }
                schemaUnref(schema);
            }
    // GLib keeps threads and types of its own once loaded: it stays.
    return off;
}

}  // namespace

bool SystemAsksCalm(bool askDesktop) {
    // MD_SYSTEM_CALM=1 or 0 stands in for the desktop's answer (tests, a desktop we do not read).
    if (const char* v = std::getenv("MD_SYSTEM_CALM"); v && *v) return std::strcmp(v, "0") != 0;
    return askDesktop && GnomeAnimationsOff();
}

}  // namespace platform
