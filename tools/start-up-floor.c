/* The floor of the start-up measurements (tools/start-up.sh): the least an SDL2 program
 * does to show a picture. It opens an 800 x 600 window, as the game's window mode does,
 * decodes one full-screen picture with SDL_image, draws its middle 1024 x 768 scaled into
 * the window on SDL's software renderer (the one the game picks without a GPU) and waits
 * for a quit (SIGTERM). With KM_REPORT_FIRST_PRESENT set it prints, at its first present,
 * the same line as the game does: the wall clock and the processor time used so far.
 * Usage: start-up-floor PICTURE
 * Built by tools/start-up.sh: cc -O2 start-up-floor.c $(pkg-config --cflags --libs sdl2 SDL2_image) */
#include <SDL.h>
#include <SDL_image.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <time.h>

static void report_first_present(void) {
    if (!getenv("KM_REPORT_FIRST_PRESENT")) return;
    struct timespec clock;
    struct rusage usage;
    clock_gettime(CLOCK_REALTIME, &clock);
    getrusage(RUSAGE_SELF, &usage);
    long long user = (long long)usage.ru_utime.tv_sec * 1000000 + usage.ru_utime.tv_usec;
    long long system = (long long)usage.ru_stime.tv_sec * 1000000 + usage.ru_stime.tv_usec;
    printf("first present: clock_ns %lld processor_us %lld user_us %lld system_us %lld\n",
           (long long)clock.tv_sec * 1000000000LL + clock.tv_nsec, user + system, user, system);
    fflush(stdout);
}

int main(int argc, char** argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: start-up-floor PICTURE\n");
        return 2;
    }
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        fprintf(stderr, "SDL: %s\n", SDL_GetError());
        return 1;
    }
    /* The window's own surface (X11 shared memory), not an OpenGL texture behind it. */
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_Window* window = SDL_CreateWindow("Start-up floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 800, 600, 0);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE) : NULL;
    /* Decoded, as the game decodes, by the loader of its format alone: PNG or JPEG. */
    SDL_RWops* file = renderer ? SDL_RWFromFile(argv[1], "rb") : NULL;
    SDL_Surface* picture = !file            ? NULL
                           : IMG_isPNG(file) ? IMG_LoadPNG_RW(file)
                           : IMG_isJPG(file) ? IMG_LoadJPG_RW(file)
                                             : NULL;
    if (file) SDL_RWclose(file);
    SDL_Texture* texture = picture ? SDL_CreateTextureFromSurface(renderer, picture) : NULL;
    if (!texture) {
        fprintf(stderr, "no picture: %s\n", SDL_GetError());
        return 1;
    }
    const int middle = picture->w > 1024 ? 1024 : picture->w;
    const SDL_Rect source = {(picture->w - middle) / 2, 0, middle, picture->h};
    SDL_FreeSurface(picture);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    SDL_RenderCopy(renderer, texture, &source, NULL);
    SDL_RenderPresent(renderer);
    report_first_present();
    SDL_Event event;
    while (SDL_WaitEvent(&event)) {
        if (event.type == SDL_QUIT) break;
        if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_EXPOSED) {
            SDL_RenderCopy(renderer, texture, &source, NULL);
            SDL_RenderPresent(renderer);
        }
    }
    SDL_DestroyTexture(texture);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
