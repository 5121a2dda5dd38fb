// A GL shader program built from one vertex body and one fragment body. The sources stay on the CPU so
// the program can be rebuilt after the context is lost.
#pragma once

#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "platform/frontend/Gl.h"

namespace platform {

class ShaderProgram {
  public:
    ShaderProgram(std::string name, std::string vertexBody, std::string fragmentBody,
                  std::vector<std::string> uniforms);
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    // Compiles and links; false with `error` holding the compiler's log.
    bool Create(GlFlavour flavour, std::string& error);
    // Deletes the GL object, or just forgets it when the context is already gone.
    void Release(bool contextAlive);

    void Use() const { glUseProgram(program_); }
    // Location of the n-th uniform named at construction (-1 when the compiler dropped it).
    GLint Uniform(size_t index) const { return locations_[index]; }
    GLuint Id() const { return program_; }

  private:
    std::string name_, vertexBody_, fragmentBody_;
    std::vector<std::string> uniformNames_;
    std::vector<GLint> locations_;
    GLuint program_ = 0;
};

}  // namespace platform
