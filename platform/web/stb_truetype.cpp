// The font rasteriser's code: the host links Debian's libstb, the browser build compiles its
// headers' implementations here (the rectangle packer first, which the font packer then uses).
#define STB_RECT_PACK_IMPLEMENTATION
#include <stb_rect_pack.h>
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>
