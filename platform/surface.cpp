#include "platform/surface.h"

#include <SDL.h>

#include <cstring>

namespace qv {

namespace {
SDL_Surface* sdl(void* native) { return static_cast<SDL_Surface*>(native); }
}  // namespace

std::unique_ptr<Surface> Surface::create(int width, int height) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 16, SDL_PIXELFORMAT_RGB565);
    if (surface == nullptr) return nullptr;
    // Blits copy pixels as they are; only the colour key, when enabled, makes some transparent.
    SDL_SetSurfaceBlendMode(surface, SDL_BLENDMODE_NONE);
    return std::unique_ptr<Surface>(new Surface(surface));
}

Surface::Surface(void* native) : native_(native) {}

Surface::~Surface() { SDL_FreeSurface(sdl(native_)); }

int Surface::width() const { return sdl(native_)->w; }
int Surface::height() const { return sdl(native_)->h; }
int Surface::pitch() const { return sdl(native_)->pitch; }
uint16_t* Surface::pixels() { return static_cast<uint16_t*>(sdl(native_)->pixels); }
const uint16_t* Surface::pixels() const { return static_cast<const uint16_t*>(sdl(native_)->pixels); }

void Surface::enableColorKey() {
    SDL_SetColorKey(sdl(native_), SDL_TRUE, 0);
    // Run-length encoding skips transparent runs wholesale; it is built on the next blit, from the
    // pixels as they are then, which is why it comes after the pixels are written.
    SDL_SetSurfaceRLE(sdl(native_), 1);
}

void Surface::blitTo(Surface& target, int32_t x, int32_t y, const Rect* source) const {
    SDL_Rect from{0, 0, width(), height()};
    if (source != nullptr) from = {source->left, source->top, source->right - source->left, source->bottom - source->top};
    if (from.w <= 0 || from.h <= 0) return;
    SDL_Rect to{x, y, from.w, from.h};
    SDL_BlitSurface(sdl(native_), &from, sdl(target.native_), &to);
}

void Surface::clear() {
    SDL_Surface* surface = sdl(native_);
    // A plain zero fill: several times cheaper than SDL_FillRect on this format.
    std::memset(surface->pixels, 0, static_cast<size_t>(surface->pitch) * surface->h);
}

void* Surface::nativeHandle() const { return native_; }

}  // namespace qv
