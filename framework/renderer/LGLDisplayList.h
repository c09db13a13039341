#pragma once

#include "framework/objectbase/LRefCountedObject.h"

#include <cstdint>

namespace Orvo
{

// A run of GL display-list names holding compiled geometry of the OpenGL back-end. Names are
// allocated on the first compile, so making one costs nothing; releasing it deletes them. Used
// while the renderer's context is current; owned by the renderer's display-list caches.
class LGLDisplayList : public virtual LRefCountedObject
{
public:
    explicit LGLDisplayList(std::int32_t count = 1) : m_count(count) {}
    ~LGLDisplayList() override;
    LGLDisplayList(const LGLDisplayList&) = delete;
    LGLDisplayList& operator=(const LGLDisplayList&) = delete;

    // Starts compiling list i; false when no names could be allocated (nothing is compiled then).
    bool BeginCompile(std::int32_t index = 0);
    void EndCompile();
    // Replays list i; a list that could not be allocated is not called.
    void Call(std::int32_t index = 0) const;

private:
    static constexpr std::uint32_t NoName = 0xFFFFFFFFu;

    std::uint32_t m_first = NoName;
    std::int32_t m_count;
};

} // namespace Orvo
