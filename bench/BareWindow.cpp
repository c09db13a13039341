// The baseline for the start-up benchmark: the least an SDL2 program with a window can do. One
// thread, a window drawn once through the window surface, and a loop that waits for events with a
// 33 ms timeout, so it wakes about thirty times a second as a window ticking at that rate must.
// Usage: BareWindow [title]

#include <SDL.h>

int main(int argc, char** argv)
{
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0)
        return 1;
    const char* title = argc > 1 ? argv[1] : "BareWindow";
    SDL_Window* window = SDL_CreateWindow(title, 100, 100, 324, 200, 0);
    if (window == nullptr)
        return 1;
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0x33, 0x66, 0x99));
    SDL_UpdateWindowSurface(window);
    for (bool running = true; running;)
    {
        SDL_Event e;
        if (SDL_WaitEventTimeout(&e, 33) == 0)
            continue;
        running =
            !(e.type == SDL_QUIT || (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE));
    }
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
