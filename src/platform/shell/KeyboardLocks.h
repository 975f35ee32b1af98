// The keyboard's lock keys: when the backdrop loads, Num Lock is turned on and
// Caps Lock and Scroll Lock are turned off. On X11 this goes through XKB; on
// any other platform (Wayland, offscreen) nothing is changed.
//
// The decision is a pure function of the current state; a backend reads the
// state and applies the decision, so tests can observe both.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace cad::shell {

struct LockState {
    bool numLock = false;
    bool capsLock = false;
    bool scrollLock = false;
    bool operator==(const LockState&) const = default;
};

struct LockActions {
    bool turnNumLockOn = false;
    bool turnCapsLockOff = false;
    bool turnScrollLockOff = false;
    bool any() const { return turnNumLockOn || turnCapsLockOff || turnScrollLockOff; }
    bool operator==(const LockActions&) const = default;
};

// Only what differs from the wanted state is acted on.
LockActions decideLockActions(const LockState& current);

class KeyboardLockBackend {
public:
    virtual ~KeyboardLockBackend() = default;
    // The current state, or empty when it cannot be read (then nothing changes).
    virtual std::optional<LockState> read() = 0;
    virtual void apply(const LockActions& actions) = 0;
};

// Reads the state once and applies what it calls for; failures are ignored.
void setLockKeys(KeyboardLockBackend& backend);

// A backend that reads nothing and changes nothing.
class NoKeyboardLocks final : public KeyboardLockBackend {
public:
    std::optional<LockState> read() override { return std::nullopt; }
    void apply(const LockActions&) override {}
};

// XKB on an X11 display (`display` empty: the DISPLAY of the environment).
// Without a display or the XKB extension it behaves as NoKeyboardLocks.
class X11KeyboardLocks final : public KeyboardLockBackend {
public:
    explicit X11KeyboardLocks(const std::string& display = {});
    ~X11KeyboardLocks() override;
    X11KeyboardLocks(const X11KeyboardLocks&) = delete;
    X11KeyboardLocks& operator=(const X11KeyboardLocks&) = delete;

    bool connected() const;
    std::optional<LockState> read() override;
    void apply(const LockActions& actions) override;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

enum class LockBackendKind { NoChange, X11 };

// Which backend a Qt platform plugin name calls for: "xcb" is X11, the rest none.
LockBackendKind lockBackendFor(std::string_view qtPlatformName);

// The backend for the running application's platform.
std::unique_ptr<KeyboardLockBackend> platformKeyboardLocks();

}  // namespace cad::shell
