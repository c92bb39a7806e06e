// A linked GLSL program with its uniform locations looked up once.
#pragma once
#include <epoxy/gl.h>

#include <glm/glm.hpp>
#include <string>

namespace eng {

class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // Compiles and links; false with the compiler's message in `error` (prefixed by `label`).
    bool Build(const std::string& label, const char* vertexSource, const char* fragmentSource,
               std::string& error);
    void Use() const { glUseProgram(program); }
    // Deletes the program (Id() becomes 0); the driver's copy of it goes too.
    void Release();
    GLuint Id() const { return program; }
    // -1 when the program has no such active uniform; look these up at start, not per frame.
    GLint Uniform(const char* name) const { return glGetUniformLocation(program, name); }

private:
    GLuint program = 0;
};

// "GL_INVALID_ENUM, …" for every pending GL error, empty when there is none.
std::string DrainGlErrors();

}  // namespace eng
