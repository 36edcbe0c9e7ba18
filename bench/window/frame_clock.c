// Whole-frame times of an unmodified game binary, loaded with LD_PRELOAD: the time from one
// buffer swap's return to the next, less what the frame loop slept in between (the loop holds
// a window to 60 frames a second, and the sleep is not work), and the CPU time all the
// process's threads (the rasteriser's included) spent on the frame, which load from elsewhere
// on the machine stretches far less than the wall-clock time. One line per frame,
// "seconds-since-load work-ms cpu-ms interval-ms", to the file MD_FRAME_LOG names. The
// interval is swap to swap, sleep included: what the screen shows. Where the swap is left to
// the next frame (a software rasteriser finishing the frame during the sleep), the work time
// leaves the rasteriser's share out and only the interval compares. On a software rasteriser that
// builds its shader variants with LLVM (llvmpipe), each module it makes is a line too,
// "seconds-since-load module NAME", so the log shows which frame paid for which variant.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>
#include <sys/syscall.h>

static FILE* out;
static double loaded, lastSwap = -1, lastCpu, slept;
static pid_t mainThread;

static double Now(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (double)t.tv_sec + (double)t.tv_nsec * 1e-9;
}

__attribute__((constructor)) static void Init(void) {
    loaded = Now();
    mainThread = (pid_t)syscall(SYS_gettid);
    const char* path = getenv("MD_FRAME_LOG");
    if (path && *path) out = fopen(path, "w");
}

static double Cpu(void) {
    struct timespec t;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return (double)t.tv_sec + (double)t.tv_nsec * 1e-9;
}

static int OnMain(void) { return (pid_t)syscall(SYS_gettid) == mainThread; }

void SDL_GL_SwapWindow(void* window) {
    static void (*real)(void*);
    if (!real) real = (void (*)(void*))dlsym(RTLD_NEXT, "SDL_GL_SwapWindow");
    real(window);
    double now = Now(), cpu = Cpu();
    if (out && lastSwap >= 0)
        fprintf(out, "%.4f %.3f %.3f %.3f\n", now - loaded, (now - lastSwap - slept) * 1e3, (cpu - lastCpu) * 1e3,
                (now - lastSwap) * 1e3);
    lastSwap = now;
    lastCpu = cpu;
    slept = 0;
}

typedef void* (*ModuleCreate)(const char*, void*);
void* LLVMModuleCreateWithNameInContext(const char* name, void* context) {
    static ModuleCreate real;
    if (!real) real = (ModuleCreate)dlsym(RTLD_NEXT, "LLVMModuleCreateWithNameInContext");
    if (out) fprintf(out, "%.4f module %s\n", Now() - loaded, name);
    return real(name, context);
}

int nanosleep(const struct timespec* req, struct timespec* rem) {
    static int (*real)(const struct timespec*, struct timespec*);
    if (!real) real = (int (*)(const struct timespec*, struct timespec*))dlsym(RTLD_NEXT, "nanosleep");
    double t0 = Now();
    int rc = real(req, rem);
    if (OnMain()) slept += Now() - t0;
    return rc;
}

int clock_nanosleep(clockid_t clock, int flags, const struct timespec* req, struct timespec* rem) {
    static int (*real)(clockid_t, int, const struct timespec*, struct timespec*);
    if (!real) real = (int (*)(clockid_t, int, const struct timespec*, struct timespec*))dlsym(RTLD_NEXT, "clock_nanosleep");
    double t0 = Now();
    int rc = real(clock, flags, req, rem);
    if (OnMain()) slept += Now() - t0;
    return rc;
}
