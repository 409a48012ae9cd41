// Input for a KWin Wayland session, through KWin's fake-input protocol. It
// reads one action a line from its standard input and answers each with a
// line "done" once KWin has handled it:
//     move X Y          the pointer to a point of the screen
//     press B|release B a mouse button, as a Linux code (BTN_LEFT is 272)
//     down K|up K       a key, as a Linux code (KEY_ESC is 1, KEY_ENTER 28)
// One client serves the whole session: KWin's seat has a pointer and a
// keyboard only while a client of this protocol is connected, and a program
// that gets them anew misses the events sent before it has them.
#include "fake-input-client-protocol.h"

#include <stdio.h>
#include <string.h>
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

int main(void)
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
    wl_display_roundtrip(display);
    char line[100];
    while (fgets(line, sizeof line, stdin)) {
        char action[10];
        int x = 0, y = 0;
        unsigned code = 0;
        if (sscanf(line, "move %d %d", &x, &y) == 2) {
            org_kde_kwin_fake_input_pointer_motion_absolute(fake_input, wl_fixed_from_int(x), wl_fixed_from_int(y));
        } else if (sscanf(line, "%9s %u", action, &code) == 2 &&
            (strcmp(action, "press") == 0 || strcmp(action, "release") == 0)) {
            org_kde_kwin_fake_input_button(fake_input, code, action[0] == 'p');
        } else if (sscanf(line, "%9s %u", action, &code) == 2 && (strcmp(action, "down") == 0 || strcmp(action, "up") == 0)) {
            org_kde_kwin_fake_input_keyboard_key(fake_input, code, action[0] == 'd');
        } else {
            fprintf(stderr, "fake_input: cannot read the action '%s'\n", line);
            return 2;
        }
        // A press sent along with the motion before it would reach the window the pointer left.
        wl_display_roundtrip(display);
        printf("done\n");
        fflush(stdout);
    }
    wl_display_disconnect(display);
    return 0;
}
