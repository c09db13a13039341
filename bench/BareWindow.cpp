// The baseline for the start-up benchmark: a bare SDL2 window drawn through the window surface,
// with the same repeating 33 ms timer the program's windows run, and nothing else.
// Usage: BareWindow [title]

#include <SDL.h>

namespace
{

Uint32 PushTick(Uint32 interval, void*)
{
    SDL_Event e{};
    e.type = SDL_USEREVENT;
    SDL_PushEvent(&e);
    return interval;
}

} // namespace

int main(int argc, char** argv)
{
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER) != 0)
        return 1;
    const char* title = argc > 1 ? argv[1] : "BareWindow";
    SDL_Window* window = SDL_CreateWindow(title, 100, 100, 324, 200, 0);
    if (window == nullptr)
        return 1;
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0x33, 0x66, 0x99));
    SDL_UpdateWindowSurface(window);
    const SDL_TimerID timer = SDL_AddTimer(33, &PushTick, nullptr);
    for (SDL_Event e; SDL_WaitEvent(&e);)
    {
        if (e.type == SDL_QUIT || (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE))
            break;
    }
    SDL_RemoveTimer(timer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
