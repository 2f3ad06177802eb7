/* Preloaded into the program by the start-up benchmark: logs the moment each web view finishes
 * loading, on the monotonic clock, as "<nanoseconds> <uri>" lines to $BENCH_LOAD_LOG. The program
 * itself offers no such signal; this watches the WebKit calls it already makes. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

typedef void (*load_uri_fn)(void *view, const char *uri);
typedef unsigned long (*connect_fn)(void *instance, const char *signal, void (*handler)(void), void *data,
                                    void *destroy, int flags);
typedef const char *(*get_uri_fn)(void *view);

enum { WEBKIT_LOAD_FINISHED = 3 };

static char *log_path;

/* The web and network processes inherit the environment: keep the shim out of them. */
__attribute__((constructor)) static void init(void) {
    const char *path = getenv("BENCH_LOAD_LOG");
    if (path) log_path = strdup(path);
    unsetenv("LD_PRELOAD");
}

static void on_load_changed(void *view, int event, void *data) {
    (void)data;
    if (event != WEBKIT_LOAD_FINISHED || !log_path) return;
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    get_uri_fn get_uri = (get_uri_fn)dlsym(RTLD_DEFAULT, "webkit_web_view_get_uri");
    FILE *out = fopen(log_path, "a");
    if (!out) return;
    fprintf(out, "%lld %s\n", (long long)now.tv_sec * 1000000000LL + now.tv_nsec, get_uri ? get_uri(view) : "?");
    fclose(out);
}

void webkit_web_view_load_uri(void *view, const char *uri) {
    load_uri_fn real = (load_uri_fn)dlsym(RTLD_NEXT, "webkit_web_view_load_uri");
    connect_fn connect = (connect_fn)dlsym(RTLD_DEFAULT, "g_signal_connect_data");
    connect(view, "load-changed", (void (*)(void))on_load_changed, NULL, NULL, 0);
    real(view, uri);
}
