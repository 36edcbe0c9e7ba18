// Whether the desktop asks for calm motion (platform/SystemMotion.cpp): GNOME's animations
// switch read through GLib when the machine has it, and the stand-in for tests.
#include "platform/Platform.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <dlfcn.h>
#include <unistd.h>

namespace fs = std::filesystem;

// The stand-in answers in any run, whether the desktop is asked or not.
TEST(SystemMotion, TheStandInAnswersForTheDesktop) {
    setenv("MD_SYSTEM_CALM", "1", 1);
    EXPECT_TRUE(platform::SystemAsksCalm(false));
    setenv("MD_SYSTEM_CALM", "0", 1);
    EXPECT_FALSE(platform::SystemAsksCalm(true));
    unsetenv("MD_SYSTEM_CALM");
    EXPECT_FALSE(platform::SystemAsksCalm(false));  // a scripted run does not ask
}

// GNOME's switch, stored in GLib's key file: off asks for calm. On a machine without GLib or
// without GNOME's schema nothing is asked, and the game starts all the same.
TEST(SystemMotion, GnomesAnimationsSwitchedOffAskForCalm) {
    unsetenv("MD_SYSTEM_CALM");
    const fs::path home = fs::temp_directory_path() / ("md-gsettings-" + std::to_string(::getpid()));
    fs::create_directories(home / "glib-2.0" / "settings");
    std::ofstream(home / "glib-2.0" / "settings" / "keyfile") << "[org/gnome/desktop/interface]\nenable-animations=false\n";
    const char* was = std::getenv("XDG_CONFIG_HOME");
    const std::string before = was ? was : "";
    setenv("GSETTINGS_BACKEND", "keyfile", 1);
    setenv("XDG_CONFIG_HOME", home.c_str(), 1);
    void* gio = dlopen("libgio-2.0.so.0", RTLD_LAZY | RTLD_LOCAL);
    const bool gnome = gio && fs::exists("/usr/share/glib-2.0/schemas/org.gnome.desktop.interface.gschema.xml");
    EXPECT_EQ(platform::SystemAsksCalm(true), gnome);
    if (was) setenv("XDG_CONFIG_HOME", before.c_str(), 1);
    else unsetenv("XDG_CONFIG_HOME");
    unsetenv("GSETTINGS_BACKEND");
    fs::remove_all(home);
}
