#pragma once
// A linked GLSL program from a vertex and a fragment shader's source.
#include <string>

namespace desktop {

class GlProgram {
 public:
  GlProgram() = default;
  ~GlProgram();  ///< deletes the program
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  /// Compiles and links; on failure returns false with the driver's log in `error`.
  bool Build(const char* vertexSource, const char* fragmentSource, std::string& error);
  void Use() const;                     ///< makes this the current program
  int Uniform(const char* name) const;  ///< a uniform's location (-1 when unused)
  unsigned id() const { return id_; }   ///< the GL name

 private:
  unsigned id_ = 0;
};

}  // namespace desktop
