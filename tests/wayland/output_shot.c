// output_shot OUTPUT_NAME OUT.ppm: the output's own pixels, as the compositor drew them, through the
// wlr-screencopy protocol, written as a PPM file; the pointer left out.
//
// grim reads the same buffer but writes it at the output's size in units times one scale it guesses from
// the width: where the units are no whole number (3840 pixels at 175 % are 2194.3 units, which the
// compositor truncates to 2194 x 1234) its picture is 3840 x 2159 pixels, the whole output resampled, and
// no window on it can be pixel-exact. The checks need the pixels themselves.
#define _GNU_SOURCE
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

#include "wlr-screencopy-unstable-v1-client-protocol.h"

struct output {
  struct wl_output* wl;
  char name[64];
};

static struct wl_shm* shm;
static struct zwlr_screencopy_manager_v1* manager;
static struct output outputs[8];
static int output_count;
static uint32_t format, width, height, stride, flags;
static int have_buffer, done, failed;

static void output_geometry(void* d, struct wl_output* o, int32_t x, int32_t y, int32_t pw, int32_t ph, int32_t sp,
                            const char* make, const char* model, int32_t t) {}
static void output_mode(void* d, struct wl_output* o, uint32_t f, int32_t w, int32_t h, int32_t r) {}
static void output_done(void* d, struct wl_output* o) {}
static void output_scale(void* d, struct wl_output* o, int32_t s) {}
static void output_name(void* d, struct wl_output* o, const char* name) {
  struct output* out = d;
  snprintf(out->name, sizeof out->name, "%s", name);
}
static void output_description(void* d, struct wl_output* o, const char* text) {}
static const struct wl_output_listener output_listener = {output_geometry, output_mode,  output_done,
                                                          output_scale,    output_name, output_description};

static void global(void* d, struct wl_registry* r, uint32_t id, const char* interface, uint32_t version) {
  if (strcmp(interface, wl_shm_interface.name) == 0) {
    shm = wl_registry_bind(r, id, &wl_shm_interface, 1);
  } else if (strcmp(interface, zwlr_screencopy_manager_v1_interface.name) == 0) {
    manager = wl_registry_bind(r, id, &zwlr_screencopy_manager_v1_interface, 1);
  } else if (strcmp(interface, wl_output_interface.name) == 0 && version >= 4 && output_count < 8) {
    struct output* out = &outputs[output_count++];
    out->wl = wl_registry_bind(r, id, &wl_output_interface, 4);
    wl_output_add_listener(out->wl, &output_listener, out);
  }
}
static void global_remove(void* d, struct wl_registry* r, uint32_t id) {}
static const struct wl_registry_listener registry_listener = {global, global_remove};

static void frame_buffer(void* d, struct zwlr_screencopy_frame_v1* f, uint32_t fmt, uint32_t w, uint32_t h,
                         uint32_t s) {
  format = fmt, width = w, height = h, stride = s, have_buffer = 1;
}
static void frame_flags(void* d, struct zwlr_screencopy_frame_v1* f, uint32_t fl) { flags = fl; }
static void frame_ready(void* d, struct zwlr_screencopy_frame_v1* f, uint32_t hi, uint32_t lo, uint32_t ns) {
  done = 1;
}
static void frame_failed(void* d, struct zwlr_screencopy_frame_v1* f) { failed = 1; }
static const struct zwlr_screencopy_frame_v1_listener frame_listener = {frame_buffer, frame_flags, frame_ready,
                                                                        frame_failed};

int main(int argc, char** argv) {
  if (argc != 3) {
    fprintf(stderr, "usage: %s OUTPUT_NAME OUT.ppm\n", argv[0]);
    return 2;
  }
  struct wl_display* display = wl_display_connect(NULL);
  if (display == NULL) {
    fprintf(stderr, "output_shot: no Wayland display\n");
    return 1;
  }
  struct wl_registry* registry = wl_display_get_registry(display);
  wl_registry_add_listener(registry, &registry_listener, NULL);
  wl_display_roundtrip(display);
  wl_display_roundtrip(display);  // the outputs' names
  struct wl_output* chosen = NULL;
  for (int i = 0; i < output_count; ++i)
    if (strcmp(outputs[i].name, argv[1]) == 0) chosen = outputs[i].wl;
  if (shm == NULL || manager == NULL || chosen == NULL) {
    fprintf(stderr, "output_shot: no %s\n", shm == NULL ? "wl_shm" : manager == NULL ? "screencopy" : "such output");
    return 1;
  }
  struct zwlr_screencopy_frame_v1* frame = zwlr_screencopy_manager_v1_capture_output(manager, 0, chosen);
  zwlr_screencopy_frame_v1_add_listener(frame, &frame_listener, NULL);
  while (!have_buffer && !failed && wl_display_dispatch(display) != -1) {
  }
  // The formats whose bytes, little-endian, are B G R x and R G B x: what compositors offer for shm.
  const int bgr = format == WL_SHM_FORMAT_XRGB8888 || format == WL_SHM_FORMAT_ARGB8888;
  const int rgb = format == WL_SHM_FORMAT_XBGR8888 || format == WL_SHM_FORMAT_ABGR8888;
  if (failed || (!bgr && !rgb)) {
    fprintf(stderr, "output_shot: %s\n", failed ? "the copy failed" : "a pixel format it does not read");
    return 1;
  }
  const size_t size = (size_t)stride * height;
  int fd = memfd_create("output_shot", MFD_CLOEXEC);
  if (fd < 0 || ftruncate(fd, (off_t)size) != 0) return 1;
  uint8_t* data = mmap(NULL, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  if (data == MAP_FAILED) return 1;
  struct wl_shm_pool* pool = wl_shm_create_pool(shm, fd, (int32_t)size);
  struct wl_buffer* buffer = wl_shm_pool_create_buffer(pool, 0, (int32_t)width, (int32_t)height, (int32_t)stride, format);
  zwlr_screencopy_frame_v1_copy(frame, buffer);
  while (!done && !failed && wl_display_dispatch(display) != -1) {
  }
  if (!done) {
    fprintf(stderr, "output_shot: the copy failed\n");
    return 1;
  }
  FILE* out = fopen(argv[2], "wb");
  if (out == NULL) return 1;
  fprintf(out, "P6\n%u %u\n255\n", width, height);
  uint8_t* line = malloc((size_t)width * 3);
  for (uint32_t y = 0; y < height; ++y) {
    const uint32_t from = (flags & ZWLR_SCREENCOPY_FRAME_V1_FLAGS_Y_INVERT) ? height - 1 - y : y;
    const uint8_t* in = data + (size_t)from * stride;
    for (uint32_t x = 0; x < width; ++x) {
      line[3 * x] = in[4 * x + (bgr ? 2 : 0)];
      line[3 * x + 1] = in[4 * x + 1];
      line[3 * x + 2] = in[4 * x + (bgr ? 0 : 2)];
    }
    fwrite(line, 3, width, out);
  }
  return fclose(out) == 0 ? 0 : 1;
}
