/*
 * Fills one process-wide table of GL and GLU function pointers: GL entries come from the context's
 * proc-address lookup, GLU entries from libGLU.so.1, which is opened on demand. Load resolves
 * every entry and marks the table loaded only when all of them were found, so a failed attempt is
 * repeated in full on the next call. Get hands out the table without checking that it was loaded.
 */
#include "framework/renderer/LGLFunctions.h"

#include "framework/platform/DynamicLibrary.h"
#include "framework/platform/GLContext.h"

namespace Orvo
{

namespace
{

struct LoadedTable
{
    LGLFunctions functions;
    Platform::DynamicLibrary glu;
    bool loaded = false;
};

LoadedTable& Table()
{
    static LoadedTable table;
    return table;
}

template <class Function> bool Resolve(Function& slot, void* address, const char* name, std::string* error)
{
    slot = reinterpret_cast<Function>(address);
    // Only the first missing name is kept, so the error message names the earliest absent entry
    // point.
    if (slot == nullptr && error != nullptr && error->empty())
        *error = name;
    return slot != nullptr;
}

} // namespace

const LGLFunctions* LGLFunctions::Load(std::string* error)
{
    LoadedTable& table = Table();
    if (table.loaded)
        return &table.functions;
    std::string missing;
    // A library left open by an earlier, incomplete load is reused rather than opened again.
    if (!table.glu.IsOpen() && !table.glu.Open("libGLU.so.1"))
    {
        if (error != nullptr)
            *error = table.glu.GetError();
        return nullptr;
    }
    bool complete = true;
    LGLFunctions& f = table.functions;
#define ORVO_GL_RESOLVE(name)                                                                                \
    complete = Resolve(f.name, Platform::GLContext::GetProcAddress(#name), #name, &missing) && complete;
    // complete is tested after Resolve, so a failure does not stop the remaining slots from being
    // resolved.
    ORVO_GL_ENTRY_POINTS(ORVO_GL_RESOLVE)
#undef ORVO_GL_RESOLVE
#define ORVO_GLU_RESOLVE(name)                                                                               \
    complete = Resolve(f.name, table.glu.Symbol(#name), #name, &missing) && complete;
    ORVO_GLU_ENTRY_POINTS(ORVO_GLU_RESOLVE)
#undef ORVO_GLU_RESOLVE
    if (!complete)
    {
        if (error != nullptr)
            *error = "missing entry point " + missing;
        return nullptr;
    }
    table.loaded = true;
    return &table.functions;
}

const LGLFunctions& LGLFunctions::Get()
{
    return Table().functions;
}

} // namespace Orvo
