// Input for a KWin Wayland session, through KWin's fake-input protocol.
//   fake_input ACTION...  where ACTION is one of
//     move X Y          the pointer to a point of the screen
//     press B|release B a mouse button, as a Linux code (BTN_LEFT is 272)
//     down K|up K       a key, as a Linux code (KEY_ESC is 1, KEY_ENTER 28)
//     wait MS           a pause between actions
#include "fake-input-client-protocol.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <wayland-client.h>

static struct org_kde_kwin_fake_input* fake_input;

static void global(void* data, struct wl_registry* registry, uint32_t name, const char* interface, uint32_t version)
{
    (void)data;
    if (strcmp(interface, org_kde_kwin_fake_input_interface.name) == 0 && version >= 4) {
        fake_input = wl_registry_bind(registry, name, &org_kde_kwin_fake_input_interface, 4);
    }
}

static void global_remove(void* data, struct wl_registry* registry, uint32_t name)
{
    (void)data;
    (void)registry;
    (void)name;
}

static const struct wl_registry_listener registry_listener = {global, global_remove};

int main(int argc, char** argv)
{
    struct wl_display* display = wl_display_connect(NULL);
    if (!display) {
        fprintf(stderr, "fake_input: no Wayland display\n");
        return 1;
    }
    struct wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &registry_listener, NULL);
    wl_display_roundtrip(display);
    if (!fake_input) {
        fprintf(stderr, "fake_input: the compositor offers no org_kde_kwin_fake_input version 4\n");
        return 1;
    }
    org_kde_kwin_fake_input_authenticate(fake_input, "kippfeld tests", "drives the game under test");
    for (int i = 1; i < argc; ++i) {
        const char* action = argv[i];
        if (strcmp(action, "move") == 0 && i + 2 < argc) {
            org_kde_kwin_fake_input_pointer_motion_absolute(
                fake_input, wl_fixed_from_int(atoi(argv[i + 1])), wl_fixed_from_int(atoi(argv[i + 2])));
            i += 2;
        } else if ((strcmp(action, "press") == 0 || strcmp(action, "release") == 0) && i + 1 < argc) {
            org_kde_kwin_fake_input_button(fake_input, strtoul(argv[++i], NULL, 0), action[0] == 'p');
        } else if ((strcmp(action, "down") == 0 || strcmp(action, "up") == 0) && i + 1 < argc) {
            org_kde_kwin_fake_input_keyboard_key(fake_input, strtoul(argv[++i], NULL, 0), action[0] == 'd');
        } else if (strcmp(action, "wait") == 0 && i + 1 < argc) {
            wl_display_roundtrip(display);
            const long ms = atol(argv[++i]);
            const struct timespec pause = {ms / 1000, (ms % 1000) * 1000000};
            nanosleep(&pause, NULL);
        } else {
            fprintf(stderr, "fake_input: cannot read the action '%s'\n", action);
            return 2;
        }
    }
    wl_display_roundtrip(display);
    wl_display_disconnect(display);
    return 0;
}
