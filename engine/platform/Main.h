// The program's entry point. A desktop starts `main`; on Android SDL's Java activity loads the
// native library and calls `SDL_main`, so the client's entry point is written
//   TZ_MAIN(int argc, char** argv) { ... }
// and is the right one for either.
#pragma once

#if defined(__ANDROID__)
#define TZ_MAIN extern "C" __attribute__((visibility("default"))) int SDL_main
#else
#define TZ_MAIN int main
#endif
