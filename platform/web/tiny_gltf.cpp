// The glTF reader's code: the host links Debian's libtinygltf, the browser build compiles the
// header's implementation here, with the image codecs its loader refers to.
#define TINYGLTF_IMPLEMENTATION
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <tiny_gltf.h>
