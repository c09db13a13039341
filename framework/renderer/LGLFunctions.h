#pragma once

#include <GL/gl.h>
#include <GL/glu.h>

#include <string>

// The GL 1.x and GLU entry points the OpenGL back-end calls.
// clang-format off
#define ORVO_GL_ENTRY_POINTS(X) \
    X(glAlphaFunc) \
    X(glBegin) \
    X(glBindTexture) \
    X(glBlendFunc) \
    X(glCallList) \
    X(glClearColor) \
    X(glColor4f) \
    X(glCopyPixels) \
    X(glDeleteLists) \
    X(glDeleteTextures) \
    X(glDisable) \
    X(glDisableClientState) \
    X(glDrawArrays) \
    X(glDrawBuffer) \
    X(glEnable) \
    X(glEnableClientState) \
    X(glEnd) \
    X(glEndList) \
    X(glFlush) \
    X(glGenLists) \
    X(glGenTextures) \
    X(glGetError) \
    X(glGetTexLevelParameteriv) \
    X(glHint) \
    X(glIsList) \
    X(glIsTexture) \
    X(glLineWidth) \
    X(glLoadIdentity) \
    X(glLogicOp) \
    X(glMatrixMode) \
    X(glNewList) \
    X(glPixelStorei) \
    X(glPopMatrix) \
    X(glPushMatrix) \
    X(glRasterPos2i) \
    X(glReadBuffer) \
    X(glReadPixels) \
    X(glScalef) \
    X(glScissor) \
    X(glShadeModel) \
    X(glTexCoord2f) \
    X(glTexEnvi) \
    X(glTexImage2D) \
    X(glTexParameteri) \
    X(glTexSubImage2D) \
    X(glTranslated) \
    X(glVertex2f) \
    X(glVertex3dv) \
    X(glVertexPointer) \
    X(glViewport)

#define ORVO_GLU_ENTRY_POINTS(X) \
    X(gluBuild2DMipmaps) \
    X(gluNewTess) \
    X(gluOrtho2D) \
    X(gluScaleImage) \
    X(gluTessBeginContour) \
    X(gluTessBeginPolygon) \
    X(gluTessCallback) \
    X(gluTessEndContour) \
    X(gluTessEndPolygon) \
    X(gluTessNormal) \
    X(gluTessProperty) \
    X(gluTessVertex)
// clang-format on

namespace Orvo
{

// The GL and GLU entry points, looked up at run time once a GL window exists, so that nothing links
// the GL libraries into the program: the 2D default never maps them. Process-wide, loaded once.
struct LGLFunctions
{
#define ORVO_GL_DECLARE(name) decltype(&::name) name = nullptr;
    ORVO_GL_ENTRY_POINTS(ORVO_GL_DECLARE)
    ORVO_GLU_ENTRY_POINTS(ORVO_GL_DECLARE)
#undef ORVO_GL_DECLARE

    // The table, loading it on the first call; null, with the missing name in *error, when the GL
    // library (loaded by a GL window) or GLU lacks an entry point.
    static const LGLFunctions* Load(std::string* error);
    // The loaded table; only after a successful Load.
    static const LGLFunctions& Get();
};

} // namespace Orvo
