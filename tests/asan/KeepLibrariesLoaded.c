/* Linked into the sanitizer build's programs that draw. The leak checker runs at exit and
 * names a leak by the library its stack is in; the GL driver is unloaded before that (SDL
 * closes the EGL/GL library, which closes the driver), so its own allocations came back as
 * "<unknown module>" and no suppression could name them. Closing a library is turned into
 * a no-op here so every library stays mapped until the process ends, and the suppressions
 * in lsan.supp can name the driver. */
int dlclose(void* handle) {
    (void)handle;
    return 0;
}
