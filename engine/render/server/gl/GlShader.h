// GlShader: one linked GLES 3.0 program (renderer-internal; includes GL).
// Owns the GL program name; uniform values belong to the passes that use it.
#pragma once

#include <GLES3/gl3.h>

#include <string>

namespace engine {

class GlShader {
 public:
  GlShader() = default;
  ~GlShader();
  GlShader(const GlShader&) = delete;
  GlShader& operator=(const GlShader&) = delete;

  // Compiles and links; false with `error` (the info log) on failure.
  // `defines` (lines like "#define X 1\n") go right after each #version line.
  bool build(const char* vertexSource, const char* fragmentSource, std::string& error,
             const char* defines = "");
  void use() const { glUseProgram(program_); }
  GLint uniform(const char* name) const { return glGetUniformLocation(program_, name); }
  GLuint id() const { return program_; }

 private:
  GLuint program_ = 0;
};

}  // namespace engine
