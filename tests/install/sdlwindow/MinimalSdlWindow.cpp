// The least an SDL2 program with a window does, for the Wayland session test: a 324 x 200 window
// filled with one colour through its window surface, until SDL_QUIT (SIGTERM) or a close request.
// Exit status 0 after a normal end, 1 when no window or surface could be made.

#include <SDL.h>

#include <cstdio>

namespace
{

// The compositor may hand out a new surface when it configures the window, so it is fetched anew.
bool Paint(SDL_Window* window)
{
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (surface == nullptr)
        return false;
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0x33, 0x66, 0x99));
    return SDL_UpdateWindowSurface(window) == 0;
}

} // namespace

int main()
{
    if (SDL_Init(SDL_INIT_VIDEO) != 0)
    {
        std::fprintf(stderr, "SDL_Init: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window =
        SDL_CreateWindow("MinimalSdlWindow", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 324, 200, 0);
    if (window == nullptr || !Paint(window))
    {
        std::fprintf(stderr, "no window surface: %s\n", SDL_GetError());
        SDL_Quit();
        return 1;
    }
    std::fprintf(stderr, "video driver: %s\n", SDL_GetCurrentVideoDriver());
    for (bool running = true; running;)
    {
        SDL_Event e;
        if (SDL_WaitEventTimeout(&e, 33) == 0)
            continue;
        running =
            !(e.type == SDL_QUIT || (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE));
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_EXPOSED)
            Paint(window);
    }
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
