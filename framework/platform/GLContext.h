#pragma once

#include <memory>
#include <string>

namespace Orvo::Platform
{

class NativeWindow;

// An OpenGL compatibility-profile context made through SDL for windows created with
// WindowDescription::openGl, so that the GL library is loaded only when a GL renderer asks for it.
// One context serves every window made with the same pixel format. Owned by the OpenGL renderer;
// no context stays current between frames.
class GLContext
{
public:
    // Null, with the reason in *error, when the window system cannot give one.
    static std::unique_ptr<GLContext> Create(NativeWindow& window, std::string* error = nullptr);
    ~GLContext();
    GLContext(const GLContext&) = delete;
    GLContext& operator=(const GLContext&) = delete;

    // False, with the reason in *error, when the context cannot be made current on the window.
    bool MakeCurrent(NativeWindow& window, std::string* error = nullptr);
    void Release();

    bool IsDoubleBuffered() const { return m_doubleBuffered; }

    // An entry point of the loaded GL library, or null.
    static void* GetProcAddress(const char* name);

private:
    GLContext(void* context, bool doubleBuffered) : m_context(context), m_doubleBuffered(doubleBuffered) {}

    void* m_context;
    bool m_doubleBuffered;
};

} // namespace Orvo::Platform
