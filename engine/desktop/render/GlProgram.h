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
    // Compiles both stages without linking: a fault in the source shows, and the driver keeps nothing (on
    // the software rasteriser each linked program is machine code and memory that stay for the run).
    static bool Check(const std::string& label, const char* vertexSource, const char* fragmentSource,
                      std::string& error);
    void Use() const { glUseProgram(program); }
    GLuint Id() const { return program; }
    // -1 when the program has no such active uniform; look these up at start, not per frame.
    GLint Uniform(const char* name) const { return glGetUniformLocation(program, name); }

private:
    GLuint program = 0;
};

// "GL_INVALID_ENUM, …" for every pending GL error, empty when there is none.
std::string DrainGlErrors();

}  // namespace eng
