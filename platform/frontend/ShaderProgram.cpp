/*
 * Puts the version header for the GL flavour before both bodies, compiles and links them, and
 * looks up the uniform locations in the order their names were given. A failure at any stage
 * leaves program_ at 0 and the GL log in the error text. Create deletes the old program first, so
 * after a lost context Release(false) has to come before it.
 */
#include "platform/frontend/ShaderProgram.h"

namespace platform {

// GLSL wants #version ahead of everything else, so the bodies must not bring their own. ES has no
// default float precision in fragment shaders, hence the extra lines.
const char* ShaderHeader(GlFlavour flavour) {
    return flavour == GlFlavour::Es30 ? "#version 300 es\nprecision highp float;\nprecision highp int;\n"
                                      : "#version 330 core\n";
}

namespace {

GLuint Compile(GLenum kind, const std::string& source, std::string& log) {
    GLuint shader = glCreateShader(kind);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
        // The reported length can be 0 when there is no log; the string keeps at least one byte.
        log.assign(size_t(length > 1 ? length : 1), '\0');
        glGetShaderInfoLog(shader, length, nullptr, log.data());
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

ShaderProgram::ShaderProgram(std::string name, std::string vertexBody, std::string fragmentBody,
                             std::vector<std::string> uniforms)
    : name_(std::move(name)),
      vertexBody_(std::move(vertexBody)),
      fragmentBody_(std::move(fragmentBody)),
      uniformNames_(std::move(uniforms)),
      locations_(uniformNames_.size(), -1) {}

// Deletes through GL if a program is still held, so the context must be current here unless
// Release(false) came earlier.
ShaderProgram::~ShaderProgram() {
    Release(true);
}

bool ShaderProgram::Create(GlFlavour flavour, std::string& error) {
    Release(true);
    std::string header = ShaderHeader(flavour);
    std::string log;
    GLuint vs = Compile(GL_VERTEX_SHADER, header + vertexBody_, log);
    if (!vs) {
        error = name_ + " vertex shader: " + log;
        return false;
    }
    GLuint fs = Compile(GL_FRAGMENT_SHADER, header + fragmentBody_, log);
    if (!fs) {
        glDeleteShader(vs);
        error = name_ + " fragment shader: " + log;
        return false;
    }
    program_ = glCreateProgram();
    glAttachShader(program_, vs);
    glAttachShader(program_, fs);
    glLinkProgram(program_);
    // Attached shaders are only marked for deletion; GL frees them together with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetProgramiv(program_, GL_INFO_LOG_LENGTH, &length);
        log.assign(size_t(length > 1 ? length : 1), '\0');
        glGetProgramInfoLog(program_, length, nullptr, log.data());
        error = name_ + " link: " + log;
        glDeleteProgram(program_);
        program_ = 0;
        return false;
    }
    // Locations belong to one linked program, so they are fetched again after each rebuild.
    for (size_t i = 0; i < uniformNames_.size(); ++i)
        locations_[i] = glGetUniformLocation(program_, uniformNames_[i].c_str());
    return true;
}

void ShaderProgram::Release(bool contextAlive) {
    if (program_ && contextAlive) glDeleteProgram(program_);
    program_ = 0;
}

}  // namespace platform
