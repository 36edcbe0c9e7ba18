// Backends behind the engine: a window (or an offscreen surface) with its GL renderer and
// event pump, and the audio device. Only the executable links this.
#pragma once

#include "engine/World.h"

#include <memory>
#include <string>

namespace platform {

class Display {
public:
    virtual ~Display() = default;
    // Feeds the World's input from pending events. Minimise and focus loss deliver the
    // application pause; closing the window delivers pause then returns false.
    virtual bool PumpEvents(engine::World& w) = 0;
    // Shows the frame the renderer drew (no-op offscreen).
    virtual void Present() = 0;
    // True when Present only hands the frame over and it reaches the screen during the next
    // frame's step (a software rasteriser finishing it meanwhile).
    virtual bool presentsLater() const { return false; }
    // Puts a frame handed over by Present on screen at once (waiting for it to be finished).
    virtual void ShowNow() {}
    // True when Present waits for the screen at about 60 frames a second; otherwise (no
    // vertical sync, as under a virtual X server) the caller paces the frames itself.
    virtual bool paced() const { return false; }
    // Fills the screen or goes back to a window; false when the display cannot (offscreen).
    virtual bool SetFullscreen(bool) { return false; }
    virtual bool fullscreen() const { return false; }
    // The window's place and size on the desktop (the windowed ones while it fills the
    // screen); false offscreen. MoveTo places it, when the point is on one of the desktop's
    // screens (a screen unplugged since leaves the window where it opened).
    virtual bool WindowedPlace(int&, int&, int&, int&) const { return false; }
    virtual void MoveTo(int, int) {}
};

// The swap interval that brings a screen refreshing refreshHz times a second closest to 60
// frames a second (ties to the faster): the play rules count some motions per frame, as the
// game was tuned at 60. 1 when the rate is unknown.
int SwapIntervalFor(int refreshHz);

// Which GL to ask for: GL 3.3 core first and GLES 3 when that fails, or only one of them.
enum class GlApi { Any, Core, Es };

// A desktop window with a GL renderer installed into the world.
std::unique_ptr<Display> OpenWindow(engine::World& w, int width, int height, std::string& error,
                                    GlApi api = GlApi::Any);
// An offscreen GL surface for headless runs that take screenshots; nullptr when no GL.
// It uses SDL's offscreen driver (no X server needed), else a hidden window.
std::unique_ptr<Display> OpenOffscreen(engine::World& w, int width, int height, std::string& error,
                                       GlApi api = GlApi::Any);
// SDL audio, falling back to the dummy driver so a machine without sound still runs.
std::unique_ptr<engine::AudioDevice> OpenAudio(engine::Log& log);

// The process's side (Process.cpp). SIGTERM and SIGINT are caught from here on, in every
// kind of run, and only noted: the frame loop asks StopSignal() each frame and stops the
// way closing the window does (pause, which saves, then quit). SDL is told to leave them
// alone. StopSignal() is the signal's number, 0 while none came.
void WatchStopSignals();

// True when the system asks for calm motion (GNOME's animations switched off), read only when
// askDesktop; MD_SYSTEM_CALM=1 or 0 answers in its place in any run.
bool SystemAsksCalm(bool askDesktop);
int StopSignal();
// Outside input files are opened without blocking and checked as opened (a regular file),
// in place of the engine's portable name check.
void InstallInputFileReader();

}  // namespace platform
