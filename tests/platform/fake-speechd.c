/* A stand-in for speech-dispatcher's client library: each call the game makes is written,
   one a line, to the file named by FAKE_SPEECHD_LOG; FAKE_SPEECHD_DOWN set plays a machine
   whose speech service is not running. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static void Note(const char* what, const char* detail) {
    const char* name = getenv("FAKE_SPEECHD_LOG");
    FILE* f = name ? fopen(name, "a") : NULL;
    if (!f) return;
    fprintf(f, "%s %s\n", what, detail);
    fclose(f);
}

static int connection;

void* spd_open2(const char* client, const char* name, const char* user, int mode, void* address, int autospawn,
                char** error) {
    char detail[160];
    (void)user;
    (void)address;
    snprintf(detail, sizeof detail, "%s %s mode=%d autospawn=%d", client, name, mode, autospawn);
    Note("open", detail);
    if (getenv("FAKE_SPEECHD_DOWN")) {
        *error = strdup("socket not found");
        return NULL;
    }
    return &connection;
}

int spd_say(void* c, int priority, const char* text) {
    char detail[400];
    snprintf(detail, sizeof detail, "%d %s", c == &connection ? priority : -1, text);
    Note("say", detail);
    return 0;
}

int spd_set_language(void* c, const char* language) {
    Note("language", c == &connection ? language : "?");
    return 0;
}

void spd_close(void* c) { Note("close", c == &connection ? "ok" : "?"); }
