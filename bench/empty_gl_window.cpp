// The start-up benchmark's yardstick: an empty SDL window with an OpenGL 3.3 core
// context, cleared and shown once, timed from process start like the game's own trace.
// What this takes is what any GL program pays on this machine before its first frame.
//
// With --draw it also compiles one small shader and draws one textured, blended
// triangle for half a second: the memory any program that draws at all pays on a
// software rasterizer, whose compiler is resident from the first shader on. Read it
// with `/usr/bin/time -v ./bench_empty_gl_window --draw` ("Maximum resident set size").
#include <SDL.h>
#include <epoxy/gl.h>

#include <cstdio>
#include <cstring>

#include "platform/backends/common/process_clock.h"

namespace {

GLuint Stage(GLenum stage, const char* source) {
  GLuint shader = glCreateShader(stage);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  return shader;
}

void DrawTexturedTriangle(SDL_Window* window) {
  GLuint program = glCreateProgram();
  GLuint vs = Stage(GL_VERTEX_SHADER,
                    "#version 330 core\nlayout(location = 0) in vec2 aPos; out vec2 uv;\n"
                    "void main() { uv = aPos; gl_Position = vec4(aPos, 0.0, 1.0); }\n");
  GLuint fs = Stage(GL_FRAGMENT_SHADER,
                    "#version 330 core\nin vec2 uv; uniform sampler2D tex; out vec4 colour;\n"
                    "void main() { colour = texture(tex, uv) * vec4(uv, 1.0, 0.5); }\n");
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  glDeleteShader(vs);
  glDeleteShader(fs);
  glUseProgram(program);
  const float corners[] = {-1, -1, 1, -1, 0, 1};
  GLuint vao = 0, vbo = 0, texture = 0;
  glGenVertexArrays(1, &vao);
  glBindVertexArray(vao);
  glGenBuffers(1, &vbo);
  glBindBuffer(GL_ARRAY_BUFFER, vbo);
  glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
  const unsigned char texels[16] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glEnable(GL_DEPTH_TEST);
  for (int frame = 0; frame < 30; ++frame) {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    SDL_GL_SwapWindow(window);
    SDL_Delay(16);
  }
  glFinish();
}

}  // namespace

int main(int argc, char** argv) {
  const bool draw = argc > 1 && std::strcmp(argv[1], "--draw") == 0;
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "empty window: %s\n", SDL_GetError());
    return 1;
  }
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_Window* window = SDL_CreateWindow("empty", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 1334, 750,
                                        SDL_WINDOW_OPENGL);
  SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
  if (!context) {
    std::fprintf(stderr, "empty window: %s\n", SDL_GetError());
    SDL_Quit();
    return 1;
  }
  glClearColor(0.2f, 0.3f, 0.4f, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  SDL_GL_SwapWindow(window);
  std::printf("startup: first frame presented %.3f s after process start\n", platform::SecondsSinceProcessStart());
  if (draw) DrawTexturedTriangle(window);
  SDL_GL_DeleteContext(context);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
