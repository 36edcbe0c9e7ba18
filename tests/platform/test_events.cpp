// SDL events into the engine's input: pointer, touches, keys, wheel, pause and close.
#include "platform/Events.h"
#include "platform/Platform.h"

#include "engine/Component.h"
#include "engine/World.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace engine;
using platform::EventPump;

namespace {

// Records the application notifications it gets.
class PauseLog : public Component {
public:
    std::vector<bool> pauses;
    void OnApplicationPause(bool p) override { pauses.push_back(p); }
};

// SDL_Event is a union, so the type decides which member is filled: motion has no button, and any
// other type is taken as a button event. The default which of 0 stands for a real mouse;
// SDL_TOUCH_MOUSEID marks a click SDL made from a touch.
SDL_Event Mouse(Uint32 type, int x, int y, Uint32 which = 0, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
        e.motion.which = which;
    } else {
        e.button.x = x;
        e.button.y = y;
        e.button.which = which;
        e.button.button = button;
    }
    return e;
}

// Finger positions are fractions of the window from 0 to 1, measured from the top left, not
// pixels.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

SDL_Event WindowEvent(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

SDL_Event Key(Uint32 type, SDL_Keycode sym) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = sym;
    e.key.keysym.scancode = SDL_GetScancodeFromKey(sym);
    return e;
}

}  // namespace

TEST(Events, PointerIsInDrawablePixelsFromTheBottomLeft) {
    World w;
    EventPump pump;
    // A hi-DPI window: 640 × 360 units, 1280 × 720 pixels.
    pump.SetSizes({640, 360}, {1280, 720});
    pump.Handle(w, Mouse(SDL_MOUSEMOTION, 100, 0));
    w.Step(0.016f);
    // Two pixels to a unit: x is 100 * 2 = 200, and the top row, y = 0, becomes 720 - 1 - 0 = 719.
    // The press below at (10, 359) lands on (20, 1), since 719 - 718 = 1.
    EXPECT_EQ(w.input.mousePosition(), glm::vec2(200, 719));
    pump.Handle(w, Mouse(SDL_MOUSEBUTTONDOWN, 10, 359, 0, SDL_BUTTON_RIGHT));
    w.Step(0.016f);
    EXPECT_TRUE(w.input.GetMouseButtonDown(1));
    EXPECT_FALSE(w.input.GetMouseButtonDown(0));
    EXPECT_EQ(w.input.mousePosition(), glm::vec2(20, 1));
}

TEST(Events, TouchesArriveAsTouchesAndNeverAsClicks) {
    World w;
    EventPump pump;
    pump.SetSizes({400, 200}, {400, 200});
    // SDL's own copy of a tap as a mouse click comes with the touch mouse id.
    pump.Handle(w, Finger(SDL_FINGERDOWN, 77, 0.25f, 0.25f));
    pump.Handle(w, Mouse(SDL_MOUSEBUTTONDOWN, 100, 50, SDL_TOUCH_MOUSEID));
    w.Step(0.016f);
    EXPECT_FALSE(w.input.GetMouseButtonDown(0));
    EXPECT_FALSE(w.input.GetMouseButton(0));
    ASSERT_EQ(w.input.touchCount(), 1);
    EXPECT_EQ(w.input.GetTouch(0).fingerId, 0);
    // 0.25 of 400 is 100, and 0.25 of 200 is 50 from the top, so 200 - 50 = 150 from the bottom.
    // Touches are turned over without the mouse's extra pixel.
    EXPECT_EQ(w.input.GetTouch(0).position, glm::vec2(100, 150));
    EXPECT_EQ(w.input.mousePosition(), glm::vec2(100, 150)) << "the pointer follows the first finger";

    // A second finger gets the next small id; lifting the first keeps the second's.
    pump.Handle(w, Finger(SDL_FINGERDOWN, 9001, 0.75f, 0.5f));
    pump.Handle(w, Finger(SDL_FINGERUP, 77, 0.25f, 0.25f));
    w.Step(0.016f);
    ASSERT_EQ(w.input.touchCount(), 1);
    EXPECT_EQ(w.input.GetTouch(0).fingerId, 1);
    pump.Handle(w, Finger(SDL_FINGERDOWN, 5, 0.1f, 0.1f));
    w.Step(0.016f);
    ASSERT_EQ(w.input.touchCount(), 2);
    // Id 0 is free again since finger 77 was lifted, so the new finger takes it. It still comes
    // second in the list, behind the finger already down: the index of a touch is not its id.
    EXPECT_EQ(w.input.GetTouch(1).fingerId, 0) << "the lowest free id";
    pump.Handle(w, Mouse(SDL_MOUSEBUTTONUP, 100, 50, SDL_TOUCH_MOUSEID));
    w.Step(0.016f);
    EXPECT_FALSE(w.input.GetMouseButtonUp(0));
}

TEST(Events, PushedSdlEventsReachTheWorldThroughTheDisplay) {
    World w;
    std::string err;
    auto display = platform::OpenOffscreen(w, 200, 100, err);
    if (!display) GTEST_SKIP() << "no display: " << err;
    SDL_Event touch = Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f);
    SDL_Event fake = Mouse(SDL_MOUSEBUTTONDOWN, 100, 50, SDL_TOUCH_MOUSEID);
    SDL_Event key = Key(SDL_KEYDOWN, SDLK_ESCAPE);
    // SDL_PushEvent gives 1 when the event was queued, 0 when a filter dropped it and a negative
    // number on failure, so each push is checked against 1.
    ASSERT_EQ(SDL_PushEvent(&touch), 1);
    ASSERT_EQ(SDL_PushEvent(&fake), 1);
    ASSERT_EQ(SDL_PushEvent(&key), 1);
    EXPECT_TRUE(display->PumpEvents(w));
    w.Step(0.016f);
    EXPECT_EQ(w.input.touchCount(), 1);
    EXPECT_FALSE(w.input.GetMouseButtonDown(0));
    EXPECT_TRUE(w.input.GetKeyDown("Escape"));

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    // PumpEvents tells the caller to leave its loop by returning false once a quit has come
    // through.
    EXPECT_FALSE(display->PumpEvents(w));
}

TEST(Events, KeysByTheirEngineNames) {
    struct Case {
        SDL_Keycode sym;
        const char* name;
    } cases[] = {{SDLK_ESCAPE, "Escape"}, {SDLK_TAB, "Tab"},     {SDLK_PAGEUP, "PageUp"}, {SDLK_PAGEDOWN, "PageDown"},
                 {SDLK_q, "Q"},           {SDLK_w, "W"},         {SDLK_e, "E"},           {SDLK_SPACE, "Space"},
                 {SDLK_RETURN, "Return"}, {SDLK_LEFT, "Left"},   {SDLK_1, "1"}};
    World w;
    EventPump pump;
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        pump.Handle(w, Key(SDL_KEYDOWN, c.sym));
        // One step per change: the down and up answers are about the frame just stepped, so press
        // and release each need their own.
        w.Step(0.016f);
        EXPECT_TRUE(w.input.GetKeyDown(c.name));
        pump.Handle(w, Key(SDL_KEYUP, c.sym));
        w.Step(0.016f);
        EXPECT_TRUE(w.input.GetKeyUp(c.name));
    }
}

// SDL's own key repeat walks as the arrows do, and repeats no other key.
TEST(Events, HeldArrowsRepeatAndOtherKeysDoNot) {
    World w;
    EventPump pump;
    for (SDL_Keycode sym : {SDLK_LEFT, SDLK_TAB}) pump.Handle(w, Key(SDL_KEYDOWN, sym));
    w.Step(0.016f);
    // The second step ends the frame of the first press, so a key down seen later can only come
    // from the repeat events.
    w.Step(0.016f);
    for (SDL_Keycode sym : {SDLK_LEFT, SDLK_TAB}) {
        SDL_Event e = Key(SDL_KEYDOWN, sym);
        e.key.repeat = 1;
        pump.Handle(w, e);
    }
    w.Step(0.016f);
    EXPECT_TRUE(w.input.GetKeyDown("Left"));
    EXPECT_FALSE(w.input.GetKeyDown("Tab"));
    EXPECT_TRUE(w.input.GetKey("Tab"));
}

TEST(Events, WheelStepsWithTheirDirection) {
    World w;
    EventPump pump;
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.y = 1;
    e.wheel.preciseY = 1.0f;
    pump.Handle(w, e);
    pump.Handle(w, e);
    w.Step(0.016f);
    // Both notches fall in one frame and add up, 2 * 0.1 = 0.2. The flipped notch then gives -0.1
    // alone, which also shows that the sum starts afresh each frame.
    EXPECT_FLOAT_EQ(w.input.GetAxis("Mouse ScrollWheel"), 0.2f);
    e.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    pump.Handle(w, e);
    w.Step(0.016f);
    EXPECT_FLOAT_EQ(w.input.GetAxis("Mouse ScrollWheel"), -0.1f);
}

TEST(Events, MinimiseFocusAndCloseDeliverThePauseOnce) {
    World w;
    auto* log = w.Create("App")->AddComponent<PauseLog>();
    EventPump pump;
    pump.Handle(w, Mouse(SDL_MOUSEBUTTONDOWN, 5, 5));
    pump.Handle(w, Key(SDL_KEYDOWN, SDLK_q));
    w.Step(0.016f);
    ASSERT_TRUE(w.input.GetMouseButton(0));

    // Losing focus and being minimised are two reasons for the same pause; the second arrives
    // while already paused and must not notify again.
    pump.Handle(w, WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    pump.Handle(w, WindowEvent(SDL_WINDOWEVENT_MINIMIZED));
    w.Step(0.016f);
    EXPECT_EQ(log->pauses, std::vector<bool>({true}));
    EXPECT_FALSE(w.input.GetMouseButton(0)) << "what was held is let go";
    EXPECT_FALSE(w.input.GetKey("Q"));

    pump.Handle(w, WindowEvent(SDL_WINDOWEVENT_RESTORED));
    // Checked without a step in between, as the notification is sent while the event is handled.
    // The game resumes only when the window is neither minimised nor without focus.
    EXPECT_EQ(log->pauses.size(), 1u) << "still without focus";
    pump.Handle(w, WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
    EXPECT_EQ(log->pauses, std::vector<bool>({true, false}));

    EXPECT_FALSE(pump.closed());
    pump.Handle(w, WindowEvent(SDL_WINDOWEVENT_CLOSE));
    pump.Handle(w, WindowEvent(SDL_WINDOWEVENT_CLOSE));
    EXPECT_TRUE(pump.closed());
    // Closing pauses the game one last time, and the second close event adds nothing.
    EXPECT_EQ(log->pauses, std::vector<bool>({true, false, true}));
}

// A controller's buttons and axes, in SDL's numbering (y down, ±32767), reach the game as
// the keys they stand for; unplugged, it lets go.
TEST(Events, ControllerButtonsAndAxesArriveAsTheKeysTheyStandFor) {
    World w;
    EventPump pump;
    auto button = [&](Uint8 b, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
        // The same id is used for buttons, axes and the removal below, so that the pump sees them
        // all as one controller.
        e.cbutton.which = 4;
        e.cbutton.button = b;
        pump.Handle(w, e);
    };
    auto axis = [&](Uint8 a, Sint16 v) {
        SDL_Event e{};
        e.type = SDL_CONTROLLERAXISMOTION;
        e.caxis.which = 4;
        e.caxis.axis = a;
        e.caxis.value = v;
        pump.Handle(w, e);
    };
    button(SDL_CONTROLLER_BUTTON_A, true);
    button(SDL_CONTROLLER_BUTTON_START, true);
    axis(SDL_CONTROLLER_AXIS_LEFTY, -32768);  // pushed away from the player
    axis(SDL_CONTROLLER_AXIS_RIGHTX, 32767);
    w.Step(0.016f);
    EXPECT_TRUE(w.input.GetKeyDown("Return"));
    EXPECT_TRUE(w.input.GetKeyDown("P"));
    EXPECT_TRUE(w.input.GetKeyDown("Up"));
    EXPECT_GT(w.input.GetAxis("Orbit X"), 0.0f);
    // Only A is released. Start and the left stick stay held, so the removal further down has
    // something to let go.
    button(SDL_CONTROLLER_BUTTON_A, false);
    axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
    w.Step(0.016f);
    EXPECT_TRUE(w.input.GetKeyUp("Return"));
    EXPECT_GT(w.input.GetAxis("Mouse ScrollWheel"), 0.0f) << "the right trigger zooms in, as the wheel turned away";

    SDL_Event gone{};
    gone.type = SDL_CONTROLLERDEVICEREMOVED;
    // In a removal event which is the instance id, as in button and axis events; in an added event
    // it would be the device index.
    gone.cdevice.which = 4;
    pump.Handle(w, gone);
    w.Step(0.016f);
    EXPECT_TRUE(w.input.GetKeyUp("P"));
    EXPECT_TRUE(w.input.GetKeyUp("Up"));
    EXPECT_FALSE(w.input.padConnected());
}

// The whole road through SDL: a controller plugged in while the game runs (SDL's virtual
// one) is opened by the pump, its A reaches the game as Return, and unplugged it lets go.
TEST(Events, AControllerPluggedInWhileTheGameRunsIsOpenedAndPlays) {
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) GTEST_SKIP() << "no controller support: " << SDL_GetError();
    World w;
    std::vector<std::string> lines;
    w.log.SetSink([&](const std::string& l) { lines.push_back(l); });
    {
        // The pump lives in this inner block so that it is gone before the controller subsystem is
        // shut down at the end of the test.
        EventPump pump;
        auto pumpAll = [&] {
            SDL_Event e;
            while (SDL_PollEvent(&e)) pump.Handle(w, e);
            w.Step(0.016f);
        };
        // Empties the queue of whatever was waiting before the virtual controller is attached.
        pumpAll();
        const int device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6, SDL_CONTROLLER_BUTTON_MAX, 0);
        ASSERT_GE(device, 0) << SDL_GetError();
        // The test needs its own joystick handle, since the virtual buttons are set through one.
        // It opens the device as a plain joystick only, leaving the controller for the pump to
        // open.
        SDL_Joystick* stick = SDL_JoystickOpen(device);
        ASSERT_NE(stick, nullptr) << SDL_GetError();
        pumpAll();
        // This lookup finds only controllers that are already open, so a result proves that the
        // pump opened it on the added event.
        EXPECT_NE(SDL_GameControllerFromInstanceID(SDL_JoystickInstanceID(stick)), nullptr) << "the pump opened it";
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
            return l.rfind("controller: ", 0) == 0 && l.find("plugged in") != std::string::npos;
        }));
        // The new state becomes an event at SDL's next joystick update, which polling for events
        // in pumpAll brings about.
        SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_A, SDL_PRESSED);
        pumpAll();
        EXPECT_TRUE(w.input.GetKeyDown("Return"));
        SDL_JoystickClose(stick);
        SDL_JoystickDetachVirtual(device);
        pumpAll();
        pumpAll();
        // Asks whether the key is still held, not whether it went up, as the release may belong to
        // the first of the two rounds.
        EXPECT_FALSE(w.input.GetKey("Return")) << "unplugged, it let go";
        EXPECT_FALSE(w.input.padConnected());
    }
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

namespace {

// The play rules move some things per frame, so the swap interval aims at 60 frames a second.
TEST(SwapInterval, ScreensFasterThanSixtyWaitForEnoughRefreshes) {
    // The intervals match hz / 60 rounded to the nearest whole number and never below 1: 144 / 60
    // = 2.4 gives 2, or 72 frames a second, and 165 / 60 = 2.75 gives 3, or 55. A rate of 0 or
    // less also gives 1.
    const struct {
        int hz, interval;
    } cases[] = {{0, 1}, {-5, 1}, {30, 1}, {60, 1}, {75, 1}, {90, 2}, {120, 2}, {144, 2}, {165, 3}, {240, 4}, {360, 6}};
    for (const auto& c : cases) EXPECT_EQ(platform::SwapIntervalFor(c.hz), c.interval) << c.hz << " Hz";
}

}  // namespace
