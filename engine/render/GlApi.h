// The GL entry points the renderer calls: libepoxy on a desktop (it finds desktop GL or ES at
// run time), the system's OpenGL ES 3.0 library where there is no epoxy (Android links
// GLESv3 directly). The renderer uses only calls and constants of ES 3.0 core.
#pragma once
#if defined(TZ_HAVE_EPOXY)
#include <epoxy/gl.h>
#else
#include <GLES3/gl3.h>
#endif
