// SPDX-License-Identifier: GPL-3.0-or-later
// A library with a thread-local block, loaded at run time: each thread that touches it gets a
// block of dynamic TLS, which the C library allocates with malloc.
__thread char threadBlock[40];

void* touchThreadBlock(void) {
    threadBlock[0] = 1;
    return threadBlock;
}
