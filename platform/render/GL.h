#pragma once
// OpenGL 3.3 core entry points, linked directly (GLVND exports them on Linux). Shaders keep
// to what GLSL ES 3.00 also accepts, so a phone port only swaps the version line.
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/glcorearb.h>
