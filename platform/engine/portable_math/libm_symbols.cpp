// The C library's single-precision trigonometry, answered by the portable implementation, so
// that code we do not compile ourselves reaches it too: Bullet's btSin/btCos/btAcos/btAtan2 and
// the sincosf the compiler makes of a sine and cosine pair, Detour's crowd steering, and GLM.
//
// This object is linked into every executable (never from an archive, where it could be left
// out). In the browser build Bullet and Detour are static archives: their references resolve to
// these definitions at link time and the C library's members are never pulled in. In the native
// build they are Debian's shared libraries, and the dynamic linker binds their undefined
// references to the first definition in the global scope, which is the executable's: ld exports
// these symbols because the shared libraries on the link line reference them, and an unversioned
// definition satisfies their versioned (GLIBC_2.2.5) references. Building Bullet ourselves
// natively would also work, but would leave Detour and GLM's inline calls (and any other library)
// on glibc, whose results even depend on the CPU (it picks an FMA variant where there is one).
#include "platform/portable_math.h"

extern "C" {

float sinf(float x) { return platform::Sin(x); }
float cosf(float x) { return platform::Cos(x); }
void sincosf(float x, float* sine, float* cosine) { platform::SinCos(x, *sine, *cosine); }
float tanf(float x) { return platform::Tan(x); }
float atanf(float x) { return platform::Atan(x); }
float atan2f(float y, float x) { return platform::Atan2(y, x); }
float asinf(float x) { return platform::Asin(x); }
float acosf(float x) { return platform::Acos(x); }

}  // extern "C"
