#pragma once
// The code pages of the program and its libraries in memory.

// Lets the kernel drop the resident pages of the code of the program and of every library it has
// loaded; it maps them back from the page cache wherever code runs again. `play` calls it before
// opening the window, once the GL context is made, and before its first frame: the code only the
// start-up ran (reading the content and the store, making the context, compiling the shaders,
// building the scene) stops counting against the window's memory, and the frames' code, laid out
// together (cmake/ringfall.order), comes back in a few blocks. Nothing where there is no such call, or under
// a debugger (whose breakpoints live in those pages). Main thread.
void ReleaseProgramCode();
