// SPDX-License-Identifier: GPL-3.0-or-later
// The leak check of the sanitized suite, tried on a program that is known to leak and that
// stops the world the way the game does at its end: threads alive, each with a block of dynamic
// TLS from a library loaded at run time. GCC 12's sanitizer runtime guesses a TLS block's bounds
// from a header that C libraries since 2.25 no longer write, whenever the block happens to start
// 16 bytes into a page; with enough threads some always do, and the leak check then crashes
// ("Tracer caught signal 11") instead of reporting. Under the suite's options the one leak below
// must be reported, and nothing must crash.
//   leak_canary LIBRARY
#include <dlfcn.h>
#include <pthread.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

enum { kThreads = 300 };

static void* (*touchThreadBlock)(void);
static pthread_barrier_t allTouched;

static void* touchAndWait(void* unused) {
    (void)unused;
    touchThreadBlock();
    pthread_barrier_wait(&allTouched);
    for (;;)
        pause(); // alive while the world is stopped
    return NULL;
}

int main(int argc, char** argv) {
    if (argc != 2)
        return 2;
    void* library = dlopen(argv[1], RTLD_NOW);
    if (library == NULL) {
        fprintf(stderr, "%s\n", dlerror());
        return 2;
    }
    *(void**)&touchThreadBlock = dlsym(library, "touchThreadBlock"); // as POSIX has it
    if (touchThreadBlock == NULL)
        return 2;
    pthread_barrier_init(&allTouched, NULL, kThreads + 1);
    for (int i = 0; i < kThreads; ++i) {
        pthread_t thread;
        if (pthread_create(&thread, NULL, touchAndWait, NULL) != 0)
            return 2;
    }
    pthread_barrier_wait(&allTouched);

    char* lost = malloc(77);
    strcpy(lost, "canary");
    printf("%s allocated\n", lost);
    lost = NULL;
    return 0;
}
