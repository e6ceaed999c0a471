// GlShader: compile, link and report errors with the info log.
// Failures come back as text for the caller to report; nothing is thrown.
#include "engine/render/server/gl/GlShader.h"

#include <string>
#include <vector>

namespace engine {

namespace {

// Shaders and programs keep their logs alike; only the two GL calls differ.
std::string infoLog(GLuint id, decltype(&glGetShaderiv) getParam, decltype(&glGetShaderInfoLog) getLog) {
  GLint len = 0;
  getParam(id, GL_INFO_LOG_LENGTH, &len);
  std::vector<char> log(static_cast<size_t>(len > 1 ? len : 1));
  getLog(id, len, nullptr, log.data());
  return log.data();
}

GLuint compile(GLenum type, const char* source, const char* defines, std::string& error) {
  // Split after the #version line, which must come first.
  std::string src(source);
  const std::size_t eol = src.find('\n');
  src.insert(eol == std::string::npos ? src.size() : eol + 1, defines);
  const char* text = src.c_str();
  GLuint s = glCreateShader(type);
  glShaderSource(s, 1, &text, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    error = std::string(type == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " +
            infoLog(s, glGetShaderiv, glGetShaderInfoLog);
    glDeleteShader(s);
    return 0;
  }
  return s;
}

}  // namespace

GlShader::~GlShader() {
  if (program_) glDeleteProgram(program_);
}

bool GlShader::build(const char* vs, const char* fs, std::string& error, const char* defines) {
  GLuint v = compile(GL_VERTEX_SHADER, vs, defines, error);
  if (!v) return false;
  GLuint f = compile(GL_FRAGMENT_SHADER, fs, defines, error);
  if (!f) {
    glDeleteShader(v);
    return false;
  }
  GLuint p = glCreateProgram();
  glAttachShader(p, v);
  glAttachShader(p, f);
  glLinkProgram(p);
  glDeleteShader(v);
  glDeleteShader(f);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    error = "link: " + infoLog(p, glGetProgramiv, glGetProgramInfoLog);
    glDeleteProgram(p);
    return false;
  }
  if (program_) glDeleteProgram(program_);
  program_ = p;
  return true;
}

}  // namespace engine
