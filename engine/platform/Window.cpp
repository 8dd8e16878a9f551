/*
 * Owns the SDL window, its OpenGL context and the open game controllers, and turns SDL events into
 * queued input. The constructor starts SDL's subsystems, makes the window and then the context,
 * and publishes the drawable size to Screen. PollEvents then drains SDL's queue into an
 * InputSystem, converting positions to pixels with the origin at the bottom left. The cached
 * drawable size links the two: a resize or a full-screen switch must refresh it, or pointer
 * positions would be scaled for the old size.
 */
#include "engine/platform/Window.h"

#include <SDL.h>

#include <algorithm>
#include <map>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Screen.h"

namespace engine {

namespace {

// Scancodes name the physical key, not the letter printed on it: the key that types A on a French
// keyboard arrives as Q. Letters, digits 1 to 9 and F1 to F12 are mapped by offset, so those
// KeyCode values must stay consecutive and in this order; D, for example, is KeyCode::A + 3.
KeyCode FromScancode(SDL_Scancode s) {
    if (s >= SDL_SCANCODE_A && s <= SDL_SCANCODE_Z)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (s - SDL_SCANCODE_A));
    if (s >= SDL_SCANCODE_1 && s <= SDL_SCANCODE_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha1) + (s - SDL_SCANCODE_1));
    if (s >= SDL_SCANCODE_F1 && s <= SDL_SCANCODE_F12)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (s - SDL_SCANCODE_F1));
    switch (s) {
        // SDL places 0 after 9, while the offset rule above starts from 1, so 0 needs its own
        // case.
        case SDL_SCANCODE_0:
            return KeyCode::Alpha0;
        case SDL_SCANCODE_SPACE:
            return KeyCode::Space;
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER:
            return KeyCode::Return;
        case SDL_SCANCODE_ESCAPE:
            return KeyCode::Escape;
        case SDL_SCANCODE_TAB:
            return KeyCode::Tab;
        case SDL_SCANCODE_BACKSPACE:
            return KeyCode::Backspace;
        case SDL_SCANCODE_UP:
            return KeyCode::UpArrow;
        case SDL_SCANCODE_DOWN:
            return KeyCode::DownArrow;
        case SDL_SCANCODE_LEFT:
            return KeyCode::LeftArrow;
        case SDL_SCANCODE_RIGHT:
            return KeyCode::RightArrow;
        case SDL_SCANCODE_LSHIFT:
            return KeyCode::LeftShift;
        case SDL_SCANCODE_RSHIFT:
            return KeyCode::RightShift;
        case SDL_SCANCODE_LCTRL:
            return KeyCode::LeftControl;
        case SDL_SCANCODE_RCTRL:
            return KeyCode::RightControl;
        case SDL_SCANCODE_LALT:
            return KeyCode::LeftAlt;
        case SDL_SCANCODE_RALT:
            return KeyCode::RightAlt;
        default:
            return KeyCode::None;
    }
}

// Buttons not listed here, such as the guide button, become KeyCode::None.
KeyCode FromPadButton(Uint8 b) {
    switch (b) {
        case SDL_CONTROLLER_BUTTON_A:
            return KeyCode::GamepadA;
        case SDL_CONTROLLER_BUTTON_B:
            return KeyCode::GamepadB;
        case SDL_CONTROLLER_BUTTON_X:
            return KeyCode::GamepadX;
        case SDL_CONTROLLER_BUTTON_Y:
            return KeyCode::GamepadY;
        case SDL_CONTROLLER_BUTTON_BACK:
            return KeyCode::GamepadBack;
        case SDL_CONTROLLER_BUTTON_START:
            return KeyCode::GamepadStart;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            return KeyCode::GamepadLeftShoulder;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            return KeyCode::GamepadRightShoulder;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return KeyCode::GamepadDPadUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return KeyCode::GamepadDPadDown;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return KeyCode::GamepadDPadLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return KeyCode::GamepadDPadRight;
        default:
            return KeyCode::None;
    }
}

}  // namespace

// SDL's handles live here. The window and context stay null until the constructor has made them,
// which the destructor checks before freeing.
struct Window::Impl {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    // Keyed by joystick instance id, the id that removal events carry. Each entry is an open
    // controller that must be closed once.
    std::map<SDL_JoystickID, SDL_GameController*> pads;
    // Drawable size in pixels as of the last UpdateSize; it can exceed the window's size in points
    // on high-density displays.
    int drawW = 0, drawH = 0;

    void UpdateSize() {
        SDL_GL_GetDrawableSize(window, &drawW, &drawH);
        Screen::SetSize(drawW, drawH);
    }
    // Window coordinates (top-left, points) to ours (bottom-left, pixels).
    Vector2 ToPixels(float x, float y) const {
        // With a 640 by 360 window and a 1280 by 720 drawable, both scales are 2, so the point
        // (100, 50) becomes (200, 720 - 100) = (200, 620). The starting values and the max keep
        // the divisions away from zero.
        int ww = 1, wh = 1;
        SDL_GetWindowSize(window, &ww, &wh);
        float sx = static_cast<float>(drawW) / static_cast<float>(std::max(1, ww));
        float sy = static_cast<float>(drawH) / static_cast<float>(std::max(1, wh));
        return {x * sx, static_cast<float>(drawH) - y * sy};
    }
};

Window::Window(const Options& o) : impl_(std::make_unique<Impl>()) {
    // Clicks come as mouse events and touches as finger events; keep SDL from
    // copying one into the other so nothing is handled twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    // SDL's hints are set before the subsystems start, since the video system reads the
    // screensaver hint while starting. Without that hint SDL turns the screensaver off by default.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS) != 0)
        throw std::runtime_error(std::string("cannot start the video system: ") + SDL_GetError());
    // The context attributes must be set before the window is created, because SDL picks the
    // window's pixel format from them.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        o.gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, o.gles ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (o.fullScreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (o.hidden) flags |= SDL_WINDOW_HIDDEN;
    // Small requests are raised: 100 by 100 opens as 320 by 180.
    impl_->window =
        SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         std::max(320, o.width), std::max(180, o.height), flags);
    if (!impl_->window) {
        // The error text is copied first, since the cleanup calls may change it. The cleanup is
        // done by hand because a constructor that throws never reaches its destructor.
        std::string e = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS);
        throw std::runtime_error("cannot open a window: " + e);
    }
    // Landscape stays landscape: the window may not get narrower than it is tall.
    SDL_SetWindowMinimumSize(impl_->window, 480, 270);
    impl_->context = SDL_GL_CreateContext(impl_->window);
    if (!impl_->context) {
        std::string e = SDL_GetError();
        SDL_DestroyWindow(impl_->window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS);
        throw std::runtime_error(std::string("cannot make an ") +
                                 (o.gles ? "OpenGL ES 3.0" : "OpenGL 3.3") + " context: " + e);
    }
    // The swap interval applies to the current context, so the context is made current first.
    SDL_GL_MakeCurrent(impl_->window, impl_->context);
    SDL_GL_SetSwapInterval(o.vsync ? 1 : 0);
    // Asks for the real drawable size, which can differ from the requested one under full screen
    // or high density.
    impl_->UpdateSize();
    Screen::SetFullScreen(o.fullScreen);
}

// Controllers are closed and the context is deleted before the window and subsystems they depend
// on. Screen then returns to its headless defaults.
Window::~Window() {
    for (auto& [id, pad] : impl_->pads) SDL_GameControllerClose(pad);
    if (impl_->context) SDL_GL_DeleteContext(impl_->context);
    if (impl_->window) SDL_DestroyWindow(impl_->window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS);
    Screen::Reset();
}

// Handles everything waiting in SDL's queue and returns false if a quit request was among it.
// Events after the quit are still handled, so the queue is empty either way.
bool Window::PollEvents(InputSystem& in) {
    bool open = true;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                open = false;
                break;
            case SDL_WINDOWEVENT:
                // SDL may send both events for one resize; the second just stores the same size
                // again.
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                    e.window.event == SDL_WINDOWEVENT_RESIZED)
                    impl_->UpdateSize();
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                    // Releases that happen while another window has focus may not be reported
                    // here, so held input is let go now rather than left stuck down.
                    in.QueueReleaseAll();
                    if (onFocusChanged) onFocusChanged(false);
                }
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED && onFocusChanged)
                    onFocusChanged(true);
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                bool down = e.type == SDL_KEYDOWN;
                // F11 or Alt+Enter switches full screen on the first press only; otherwise holding
                // the key would flip it over and over. The key is still queued for the game below.
                if (down && !e.key.repeat &&
                    (e.key.keysym.scancode == SDL_SCANCODE_F11 ||
                     (e.key.keysym.scancode == SDL_SCANCODE_RETURN &&
                      (e.key.keysym.mod & KMOD_ALT))))
                    ToggleFullScreen();
                if (!e.key.repeat) in.QueueKey(FromScancode(e.key.keysym.scancode), down);
                break;
            }
            case SDL_MOUSEMOTION:
                // Mouse events that SDL made from touches are skipped, since the finger cases
                // below already handle those touches.
                if (e.motion.which == SDL_TOUCH_MOUSEID) break;
                in.QueueMousePosition(impl_->ToPixels(static_cast<float>(e.motion.x),
                                                      static_cast<float>(e.motion.y)));
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                if (e.button.which == SDL_TOUCH_MOUSEID) break;
                Vector2 p =
                    impl_->ToPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
                bool down = e.type == SDL_MOUSEBUTTONDOWN;
                // The left button travels as a pointer, the same path as a finger, under its own
                // fixed id. The right and middle buttons go in as plain mouse buttons 1 and 2.
                if (e.button.button == SDL_BUTTON_LEFT) {
                    if (down)
                        in.QueuePointerDown(kMousePointerId, p);
                    else
                        in.QueuePointerUp(kMousePointerId, p);
                } else if (e.button.button == SDL_BUTTON_RIGHT) {
                    in.QueueMouseButton(1, down);
                } else if (e.button.button == SDL_BUTTON_MIDDLE) {
                    in.QueueMouseButton(2, down);
                }
                break;
            }
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                // Finger positions are fractions of the window from the top left, so they scale
                // straight to pixels: y = 0.25 on a 720-pixel height gives 540 from the bottom.
                Vector2 p{e.tfinger.x * static_cast<float>(impl_->drawW),
                          (1.0f - e.tfinger.y) * static_cast<float>(impl_->drawH)};
                // SDL's finger ids can be arbitrary 64-bit values; the input system supplies the
                // number used as the pointer id.
                int id = in.FingerNumber(static_cast<int64_t>(e.tfinger.fingerId));
                if (e.type == SDL_FINGERDOWN) {
                    in.QueuePointerDown(id, p);
                } else if (e.type == SDL_FINGERMOTION) {
                    in.QueuePointerMove(id, p);
                } else {
                    // The up event is queued under the finger's number before that number is given
                    // back.
                    in.QueuePointerUp(id, p);
                    in.ReleaseFingerNumber(static_cast<int64_t>(e.tfinger.fingerId));
                }
                break;
            }
            case SDL_CONTROLLERDEVICEADDED:
                if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) {
                    // An added event carries a device index, while a removed event carries an
                    // instance id, so the id is looked up here for the map.
                    impl_->pads[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad))] = pad;
                    in.QueueGamepadConnected(true);
                    Log::Info(std::string("game controller connected: ") +
                              SDL_GameControllerName(pad));
                }
                break;
            case SDL_CONTROLLERDEVICEREMOVED:
                if (auto it = impl_->pads.find(e.cdevice.which); it != impl_->pads.end()) {
                    SDL_GameControllerClose(it->second);
                    impl_->pads.erase(it);
                    // Disconnection is reported only when the last controller goes: with two
                    // attached, removing one queues nothing.
                    if (impl_->pads.empty()) in.QueueGamepadConnected(false);
                }
                break;
            case SDL_CONTROLLERAXISMOTION: {
                // SDL's range is -32768 to 32767, so the lowest value gives slightly less than -1;
                // the clamp below brings it back.
                float v = static_cast<float>(e.caxis.value) / 32767.0f;
                GamepadAxis axis;
                switch (e.caxis.axis) {
                    case SDL_CONTROLLER_AXIS_LEFTX:
                        axis = GamepadAxis::LeftX;
                        break;
                    case SDL_CONTROLLER_AXIS_LEFTY:
                        // SDL's stick values grow downwards; the sign is flipped so that up is
                        // positive.
                        axis = GamepadAxis::LeftY, v = -v;
                        break;
                    case SDL_CONTROLLER_AXIS_RIGHTX:
                        axis = GamepadAxis::RightX;
                        break;
                    case SDL_CONTROLLER_AXIS_RIGHTY:
                        axis = GamepadAxis::RightY, v = -v;
                        break;
                    case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
                        axis = GamepadAxis::LeftTrigger;
                        break;
                    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
                        axis = GamepadAxis::RightTrigger;
                        break;
                    default:
                        // Moves on to the next SDL event, because no axis has been chosen to
                        // queue.
                        continue;
                }
                in.QueueGamepadAxis(axis, std::clamp(v, -1.0f, 1.0f));
                break;
            }
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERBUTTONUP:
                in.QueueKey(FromPadButton(e.cbutton.button), e.type == SDL_CONTROLLERBUTTONDOWN);
                break;
            default:
                break;
        }
    }
    return open;
}

// With vsync in effect this call may wait for the display.
void Window::SwapBuffers() {
    SDL_GL_SwapWindow(impl_->window);
}
int Window::drawableWidth() const {
    return impl_->drawW;
}
int Window::drawableHeight() const {
    return impl_->drawH;
}

// SDL's desktop full-screen flag includes the plain full-screen bit, so either kind counts as full
// screen here.
bool Window::fullScreen() const {
    return (SDL_GetWindowFlags(impl_->window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void Window::SetFullScreen(bool on) {
    if (SDL_SetWindowFullscreen(impl_->window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
        Log::Warning(std::string("full screen switch failed: ") + SDL_GetError());
    // The size is refreshed at once, without waiting for a resize event. Screen gets the state
    // read back from the window, not the requested one, so a failed switch is not recorded as
    // done.
    impl_->UpdateSize();
    Screen::SetFullScreen(fullScreen());
}

void Window::SetScreenSaverAllowed(bool allowed) {
    if (allowed)
        SDL_EnableScreenSaver();
    else
        SDL_DisableScreenSaver();
}

std::string Window::driverName() const {
    // SDL returns null when no video driver is running, and a std::string must not be built from
    // null.
    const char* d = SDL_GetCurrentVideoDriver();
    return d ? d : "?";
}

}  // namespace engine
