/*
 * Reserves a block of m_count consecutive display-list names on the first BeginCompile, then
 * compiles and replays list index at an offset from the first name; the destructor deletes the
 * whole block.
 */
#include "framework/renderer/LGLDisplayList.h"

#include "framework/renderer/LGLFunctions.h"

namespace Orvo
{

LGLDisplayList::~LGLDisplayList()
{
    const LGLFunctions& gl = LGLFunctions::Get();
    if (m_first != NoName && gl.glIsList(m_first) == GL_TRUE)
        gl.glDeleteLists(m_first, m_count);
}

bool LGLDisplayList::BeginCompile(std::int32_t index)
{
    const LGLFunctions& gl = LGLFunctions::Get();
    if (m_first == NoName)
    {
        const GLuint first = gl.glGenLists(m_count);
        // glGenLists returns 0 when it cannot reserve the block; m_first then stays NoName, so a
        // later BeginCompile tries again and Call does nothing.
        if (first == 0)
            return false;
        m_first = first;
    }
    gl.glNewList(m_first + static_cast<GLuint>(index), GL_COMPILE);
    return true;
}

void LGLDisplayList::EndCompile()
{
    LGLFunctions::Get().glEndList();
}

void LGLDisplayList::Call(std::int32_t index) const
{
    if (m_first != NoName)
        LGLFunctions::Get().glCallList(m_first + static_cast<GLuint>(index));
}

} // namespace Orvo
