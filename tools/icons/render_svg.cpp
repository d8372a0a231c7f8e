// Draws an SVG file into a square PNG of the given size with the rasteriser the game itself uses
// for its sprites, so the icons look like the game.
//
//     oreworks_render_svg IN.svg OUT.png SIZE
#include <SDL.h>
#include <SDL_image.h>

#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s IN.svg OUT.png SIZE\n", argv[0]);
    return 2;
  }
  int size = 0;
  const char* end = argv[3] + std::strlen(argv[3]);
  if (std::from_chars(argv[3], end, size).ptr != end || size < 1 || size > 4096) {
    std::fprintf(stderr, "render_svg: SIZE must be a whole number from 1 to 4096, got \"%s\"\n", argv[3]);
    return 2;
  }
  SDL_RWops* in = SDL_RWFromFile(argv[1], "rb");
  SDL_Surface* image = in ? IMG_LoadSizedSVG_RW(in, size, size) : nullptr;
  if (in) SDL_RWclose(in);
  if (!image) {
    std::fprintf(stderr, "render_svg: %s: %s\n", argv[1], SDL_GetError());
    return 1;
  }
  // Written beside the target and renamed, so a failed run leaves no half a picture.
  const std::string scratch = std::string(argv[2]) + ".part";
  const bool saved = IMG_SavePNG(image, scratch.c_str()) == 0;
  SDL_FreeSurface(image);
  if (!saved || std::rename(scratch.c_str(), argv[2]) != 0) {
    std::fprintf(stderr, "render_svg: %s: %s\n", argv[2], saved ? std::strerror(errno) : SDL_GetError());
    std::remove(scratch.c_str());
    return 1;
  }
  return 0;
}
