/*
 * Turns two shader sources into one linked GL program and owns its name until it is rebuilt or
 * destroyed. Each source is first adapted to the platform's GLSL dialect and compiled, then both
 * are linked; a failing step puts its log in the caller's string. Every GL call, the destructor's
 * included, needs the owning context to be current, and Build must succeed before Use or Uniform
 * has a program to work on.
 */
#include "platform/desktop/gl_program.h"

#include <epoxy/gl.h>

#include <string_view>

namespace desktop {

namespace {

std::string InfoLog(GLuint object, bool program) {
  GLint length = 0;
  if (program)
    glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
  else
    glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
  // GL's length counts the terminating null, so the log keeps it; a length of 0 still gives one
  // '\0' character.
  std::string log(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
  if (program)
    glGetProgramInfoLog(object, length, nullptr, log.data());
  else
    glGetShaderInfoLog(object, length, nullptr, log.data());
  return log;
}

// The shaders are written in GLSL 3.30 core. WebGL 2 takes GLSL ES 3.00, which reads the same
// bodies once the version line names it and the default precisions are declared.
std::string InDialect(const char* source) {
#ifdef __EMSCRIPTEN__
  constexpr std::string_view core = "#version 330 core\n";
  const std::string_view text(source);
  // Only an exact match at the very start is replaced; any other source passes through unchanged.
  if (text.substr(0, core.size()) == core)
    return "#version 300 es\nprecision highp float;\nprecision highp int;\nprecision highp "
           "sampler2DShadow;\n" +
           std::string(text.substr(core.size()));
#endif
  return source;
}

GLuint Compile(GLenum kind, const char* source, std::string& error) {
  const GLuint shader = glCreateShader(kind);
  const std::string text = InDialect(source);
  const char* const dialect = text.c_str();
  glShaderSource(shader, 1, &dialect, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    error = InfoLog(shader, false);
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

GlProgram::~GlProgram() {
  if (id_) glDeleteProgram(id_);
}

bool GlProgram::Build(const char* vertexSource, const char* fragmentSource, std::string& error) {
  const GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, error);
  if (!vs) return false;
  const GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentSource, error);
  if (!fs) {
    glDeleteShader(vs);
    return false;
  }
  const GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  // A shader deleted while attached is only flagged and lives until its program goes, so both can
  // be released before the link result is known.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    error = InfoLog(program, true);
    glDeleteProgram(program);
    return false;
  }
  // The old program is replaced only after the new one has linked, so a failed rebuild leaves the
  // previous one usable.
  if (id_) glDeleteProgram(id_);
  id_ = program;
  return true;
}

void GlProgram::Use() const { glUseProgram(id_); }

int GlProgram::Uniform(const char* name) const { return glGetUniformLocation(id_, name); }

}  // namespace desktop
