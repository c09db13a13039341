/*
 * Creates one SDL OpenGL context, records whether its framebuffer is double-buffered, and leaves
 * it current nowhere; a renderer makes it current on a window with MakeCurrent while drawing and
 * detaches it with Release.
 */
#include "framework/platform/GLContext.h"

#include "framework/platform/NativeWindow.h"

#include <SDL.h>

namespace Orvo::Platform
{

std::unique_ptr<GLContext> GLContext::Create(NativeWindow& window, std::string* error)
{
    SDL_GLContext context = SDL_GL_CreateContext(window.GetSdlWindow());
    if (context == nullptr)
    {
        if (error != nullptr)
            *error = SDL_GetError();
        return nullptr;
    }
    int doubleBuffered = 0;
    // Creation has just made the new context current, so this query reads the new context's own
    // setting.
    SDL_GL_GetAttribute(SDL_GL_DOUBLEBUFFER, &doubleBuffered);
    // Detaching here keeps the context from staying current between uses.
    SDL_GL_MakeCurrent(window.GetSdlWindow(), nullptr);
    return std::unique_ptr<GLContext>(new GLContext(context, doubleBuffered != 0));
}

GLContext::~GLContext()
{
    SDL_GL_DeleteContext(m_context);
}

bool GLContext::MakeCurrent(NativeWindow& window, std::string* error)
{
    if (SDL_GL_MakeCurrent(window.GetSdlWindow(), m_context) == 0)
        return true;
    if (error != nullptr)
        *error = SDL_GetError();
    return false;
}

void GLContext::Release()
{
    // Detaches from whatever window is current, so no window has to be passed.
    SDL_GL_MakeCurrent(SDL_GL_GetCurrentWindow(), nullptr);
}

void* GLContext::GetProcAddress(const char* name)
{
    return SDL_GL_GetProcAddress(name);
}

} // namespace Orvo::Platform
