// GLSL compile and link with readable errors.
#include "engine/desktop/render/GlProgram.h"

#include <tuple>
#include <vector>

namespace eng {
namespace {
// Compiles GLSL source into shaders, links them into a program and turns GL failures into readable
// text. Build and Check both go through Compile, which reports failure by returning 0 and filling
// the log; they put the label and stage in front of that log. Build keeps the linked program in
// the object, while Check keeps nothing. All of it talks to the driver, so a GL context must be
// current, also when an object holding a program is destroyed.
GLuint Compile(GLenum type, const char* source, std::string& log) {
    GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
        // The reported length includes the terminating zero. With no log it can be 0, and the one
        // zeroed byte then reads as an empty string.
        std::vector<char> text(static_cast<std::size_t>(length > 1 ? length : 1));
        glGetShaderInfoLog(shader, length, nullptr, text.data());
        log = text.data();
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}
}  // namespace

GlProgram::~GlProgram() {
    if (program != 0) glDeleteProgram(program);
}

// Runs the stages in order and stops at the first that fails, so a fault in the vertex shader
// hides any in the fragment shader. A mismatch between the stages shows only in Build, which
// links.
bool GlProgram::Check(const std::string& label, const char* vertexSource, const char* fragmentSource,
                      std::string& error) {
    std::string log;
    for (const auto& [type, source, stage] :
         {std::tuple{GL_VERTEX_SHADER, vertexSource, " vertex shader: "},
          std::tuple{GL_FRAGMENT_SHADER, fragmentSource, " fragment shader: "}}) {
        const GLuint shader = Compile(type, source, log);
        if (shader == 0) {
            error = label + stage + log;
            return false;
        }
        glDeleteShader(shader);
    }
    return true;
}

bool GlProgram::Build(const std::string& label, const char* vertexSource, const char* fragmentSource,
                      std::string& error) {
    std::string log;
    GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, log);
    if (vs == 0) {
        error = label + " vertex shader: " + log;
        return false;
    }
    GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentSource, log);
    if (fs == 0) {
        // The vertex shader has already compiled here and would leak if not deleted before this
        // early return.
        glDeleteShader(vs);
        error = label + " fragment shader: " + log;
        return false;
    }
    program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // A shader attached to a program is only marked for deletion, so the program keeps working and
    // the shaders go when it is deleted.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
        std::vector<char> text(static_cast<std::size_t>(length > 1 ? length : 1));
        glGetProgramInfoLog(program, length, nullptr, text.data());
        error = label + " link: " + text.data();
        glDeleteProgram(program);
        // Back to 0, so the destructor does not delete the same name again.
        program = 0;
        return false;
    }
    return true;
}

// Each glGetError call returns one recorded error and clears it, hence the loop. The limit of 16
// ends it even if the context keeps reporting errors. Two pending errors give, for example,
// "GL_INVALID_ENUM, GL_INVALID_VALUE".
std::string DrainGlErrors() {
    std::string out;
    for (int guard = 0; guard < 16; ++guard) {
        const GLenum e = glGetError();
        if (e == GL_NO_ERROR) break;
        const char* name = "GL error";
        switch (e) {
            case GL_INVALID_ENUM:
                name = "GL_INVALID_ENUM";
                break;
            case GL_INVALID_VALUE:
                name = "GL_INVALID_VALUE";
                break;
            case GL_INVALID_OPERATION:
                name = "GL_INVALID_OPERATION";
                break;
            case GL_INVALID_FRAMEBUFFER_OPERATION:
                name = "GL_INVALID_FRAMEBUFFER_OPERATION";
                break;
            case GL_OUT_OF_MEMORY:
                name = "GL_OUT_OF_MEMORY";
                break;
            default:
                break;
        }
        if (!out.empty()) out += ", ";
        out += name;
    }
    return out;
}

}  // namespace eng
