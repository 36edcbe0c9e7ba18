// How long after launch the menu can be used, read from the screen: runs the command given
// after "--" and watches the X display for the menu's green Play button (three points inside
// it, away from its label) to appear, then prints the milliseconds since the launch and ends
// the game. The screen is read a few pixels at a time, so the watching costs next to nothing.
//   menu_ready [--timeout S] -- command args...
#define _GNU_SOURCE
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static double Now(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (double)t.tv_sec + (double)t.tv_nsec * 1e-9;
}

// In a 1280x720 window at the screen's top left corner.
static const int kPoints[][2] = {{835, 575}, {1045, 575}, {940, 635}};

static int IsButtonGreen(unsigned long px) {
    int r = (int)((px >> 16) & 255), g = (int)((px >> 8) & 255), b = (int)(px & 255);
    return g > 110 && g > r + 50 && g > b + 10;
}

int main(int argc, char** argv) {
    double timeout = 10.0;
    int i = 1;
    for (; i < argc && strcmp(argv[i], "--") != 0; ++i)
        if (strcmp(argv[i], "--timeout") == 0 && i + 1 < argc) timeout = atof(argv[++i]);
    if (i + 1 >= argc) {
        fprintf(stderr, "usage: menu_ready [--timeout S] -- command args...\n");
        return 2;
    }
    Display* d = XOpenDisplay(NULL);
    if (!d) {
        fprintf(stderr, "menu_ready: no X display\n");
        return 2;
    }
    Window root = DefaultRootWindow(d);
    double start = Now();
    pid_t child = fork();
    if (child == 0) {
        execvp(argv[i + 1], argv + i + 1);
        _exit(127);
    }
    int found = 0;
    double at = 0;
    while (!found && Now() - start < timeout) {
        int green = 0;
        for (int k = 0; k < 3; ++k) {
            XImage* img = XGetImage(d, root, kPoints[k][0], kPoints[k][1], 1, 1, AllPlanes, ZPixmap);
            if (!img) break;
            green += IsButtonGreen(XGetPixel(img, 0, 0));
            XDestroyImage(img);
        }
        if (green == 3) {
            found = 1;
            at = Now() - start;
        } else {
            usleep(1000);
        }
    }
    kill(child, SIGTERM);
    waitpid(child, NULL, 0);
    XCloseDisplay(d);
    if (!found) {
        printf("timeout\n");
        return 1;
    }
    printf("%.0f\n", at * 1e3);
    return 0;
}
