/*
 * Turns Num Lock on and turns Caps Lock and Scroll Lock off through a backend. setLockKeys reads
 * the state once, decideLockActions compares it with that wanted state, and the backend applies
 * only the differences. The X11 backend opens its own display connection in its constructor and
 * keeps it only if XKB is present; without it, read returns nothing and apply does nothing. Lock
 * states come from XKB's locked modifiers, with the Scroll Lock indicator used when no modifier
 * exists. platformKeyboardLocks picks this backend only when Qt runs on xcb.
 */
#include "shell/KeyboardLocks.h"

#include <QGuiApplication>

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>

namespace cad::shell {

LockActions decideLockActions(const LockState& current)
{
    LockActions a;
    // Each action is set exactly where the state differs: a state with Num Lock off, Caps Lock on
    // and Scroll Lock off gives only "turn Num Lock on" and "turn Caps Lock off".
    a.turnNumLockOn = !current.numLock;
    a.turnCapsLockOff = current.capsLock;
    a.turnScrollLockOff = current.scrollLock;
    return a;
}

void setLockKeys(KeyboardLockBackend& backend)
{
    const auto state = backend.read();
    // An unreadable state ends here, so nothing is applied.
    if (!state)
        return;
    const LockActions actions = decideLockActions(*state);
    // When all three keys are already as wanted, the backend is not called.
    if (actions.any())
        backend.apply(actions);
}

struct X11KeyboardLocks::Impl {
    Display* dpy = nullptr;

    // The modifier a lock key's keysym drives in the current keymap (0: none).
    unsigned modifierOf(KeySym sym) const { return XkbKeysymToModifiers(dpy, sym); }

    // The state of a named keyboard indicator, if the keymap has it.
    std::optional<bool> indicator(const char* name) const
    {
        // only_if_exists is True, so a name the server never interned gives None and no atom is
        // created.
        Atom atom = XInternAtom(dpy, name, True);
        if (atom == None)
            return std::nullopt;
        int index = 0;
        Bool on = False;
        // Fails when the keymap has no indicator of that name.
        if (!XkbGetNamedIndicator(dpy, atom, &index, &on, nullptr, nullptr))
            return std::nullopt;
        return on == True;
    }
};

X11KeyboardLocks::X11KeyboardLocks(const std::string& display) : d(std::make_unique<Impl>())
{
    // XkbLibraryVersion checks the compiled-in version against the linked library. major and minor
    // are then reused as in/out values for the server query.
    int major = XkbMajorVersion;
    int minor = XkbMinorVersion;
    if (!XkbLibraryVersion(&major, &minor))
        return;
    // An empty name passes nullptr, which makes Xlib use DISPLAY.
    Display* dpy = XOpenDisplay(display.empty() ? nullptr : display.c_str());
    if (!dpy)
        return;
    int opcode = 0, event = 0, error = 0;
    if (!XkbQueryExtension(dpy, &opcode, &event, &error, &major, &minor)) {
        // The display is closed here because d->dpy is still null, so the destructor would not
        // close it.
        XCloseDisplay(dpy);
        return;
    }
    d->dpy = dpy;
}

X11KeyboardLocks::~X11KeyboardLocks()
{
    if (d->dpy)
        XCloseDisplay(d->dpy);
}

bool X11KeyboardLocks::connected() const { return d->dpy != nullptr; }

std::optional<LockState> X11KeyboardLocks::read()
{
    if (!d->dpy)
        return std::nullopt;
    XkbStateRec xkb{};
    if (XkbGetState(d->dpy, XkbUseCoreKbd, &xkb) != Success)
        return std::nullopt;
    LockState s;
    // Num Lock has no fixed modifier bit; the current keymap maps its keysym to one.
    const unsigned numMask = d->modifierOf(XK_Num_Lock);
    // Without a Num Lock modifier there is nothing to turn on: count it as on.
    s.numLock = numMask ? (xkb.locked_mods & numMask) != 0 : true;
    s.capsLock = (xkb.locked_mods & LockMask) != 0;
    const unsigned scrollMask = d->modifierOf(XK_Scroll_Lock);
    // Without a Scroll Lock modifier, the named indicator is read instead. A keymap with neither
    // counts Scroll Lock as off, so nothing is done for it.
    if (scrollMask)
        s.scrollLock = (xkb.locked_mods & scrollMask) != 0;
    else
        s.scrollLock = d->indicator("Scroll Lock").value_or(false);
    return s;
}

void X11KeyboardLocks::apply(const LockActions& actions)
{
    if (!d->dpy)
        return;
    if (actions.turnNumLockOn) {
        // With no Num Lock modifier nothing is locked. read already reports such a keymap as on,
        // so setLockKeys never asks for this case.
        if (unsigned mask = d->modifierOf(XK_Num_Lock))
            XkbLockModifiers(d->dpy, XkbUseCoreKbd, mask, mask);
    }
    if (actions.turnCapsLockOff)
        XkbLockModifiers(d->dpy, XkbUseCoreKbd, LockMask, 0);
    if (actions.turnScrollLockOff) {
        if (unsigned mask = d->modifierOf(XK_Scroll_Lock)) {
            XkbLockModifiers(d->dpy, XkbUseCoreKbd, mask, 0);
        } else if (Atom atom = XInternAtom(d->dpy, "Scroll Lock", True); atom != None) {
            // With no modifier, only the indicator can be switched. The arguments change its state
            // to off without creating a new indicator.
            XkbSetNamedIndicator(d->dpy, atom, True, False, False, nullptr);
        }
    }
    // XSync sends the requests and waits, so the locks have changed by the time apply returns.
    XSync(d->dpy, False);
}

LockBackendKind lockBackendFor(std::string_view qtPlatformName)
{
    // Wayland, offscreen and any other plugin name give NoChange.
    return qtPlatformName == "xcb" ? LockBackendKind::X11 : LockBackendKind::NoChange;
}

std::unique_ptr<KeyboardLockBackend> platformKeyboardLocks()
{
    const std::string platform = QGuiApplication::platformName().toStdString();
    if (lockBackendFor(platform) == LockBackendKind::X11)
        return std::make_unique<X11KeyboardLocks>();
    return std::make_unique<NoKeyboardLocks>();
}

}  // namespace cad::shell
