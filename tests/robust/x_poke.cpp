// What quit.sh does to the game's window from another X client:
//   x_poke close WINDOW     the window manager's close (WM_DELETE_WINDOW), as a title bar's button sends it
//   x_poke destroy WINDOW   destroys the window under the game's feet: its next request on it fails
#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: x_poke close|destroy WINDOW\n");
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "x_poke: no display\n");
    return 1;
  }
  const Window window = std::strtoul(argv[2], nullptr, 0);
  if (std::strcmp(argv[1], "close") == 0) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = long(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
  } else if (std::strcmp(argv[1], "destroy") == 0) {
    XDestroyWindow(display, window);
  } else {
    std::fprintf(stderr, "x_poke: unknown action %s\n", argv[1]);
    return 2;
  }
  XSync(display, False);
  XCloseDisplay(display);
  return 0;
}
