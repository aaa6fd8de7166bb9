// Loaded into the real program (LD_PRELOAD) by quit.sh: every X connection closed gets, just before it
// closes, one request that fails with BadWindow (X_SendEvent). It is the error that a wake-up sent to a
// window already destroyed brings while the program ends, made certain instead of a race: the program
// must still end with 0.
#include <X11/Xlib.h>
#include <dlfcn.h>

extern "C" int XCloseDisplay(Display* display) {
  using Close = int (*)(Display*);
  static const Close real = reinterpret_cast<Close>(dlsym(RTLD_NEXT, "XCloseDisplay"));
  const Window gone = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
  XDestroyWindow(display, gone);
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.format = 8;
  XSendEvent(display, gone, False, NoEventMask, &event);
  return real(display);
}
