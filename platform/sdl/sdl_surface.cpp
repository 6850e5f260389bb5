#include "platform/surface.h"

#include <SDL.h>

#include <algorithm>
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
    const Rect from = source != nullptr ? *source : Rect{0, 0, width(), height()};
    // Clip in 64 bits so no position near the 32-bit limits can overflow, then hand SDL rectangles
    // that already fit both surfaces.
    const int64_t skipLeft = std::max<int64_t>(0, -int64_t{x});
    const int64_t skipTop = std::max<int64_t>(0, -int64_t{y});
    const int64_t w = std::min<int64_t>(int64_t{from.right} - from.left, int64_t{target.width()} - x) - skipLeft;
    const int64_t h = std::min<int64_t>(int64_t{from.bottom} - from.top, int64_t{target.height()} - y) - skipTop;
    if (w <= 0 || h <= 0) return;
    SDL_Rect clippedFrom{static_cast<int>(from.left + skipLeft), static_cast<int>(from.top + skipTop),
                         static_cast<int>(w), static_cast<int>(h)};
    SDL_Rect clippedTo{static_cast<int>(x + skipLeft), static_cast<int>(y + skipTop), clippedFrom.w, clippedFrom.h};
    SDL_LowerBlit(sdl(native_), &clippedFrom, sdl(target.native_), &clippedTo);
}

void Surface::clear() {
    SDL_Surface* surface = sdl(native_);
    // A plain zero fill: several times cheaper than SDL_FillRect on this format.
    std::memset(surface->pixels, 0, static_cast<size_t>(surface->pitch) * surface->h);
}

void* Surface::nativeHandle() const { return native_; }

}  // namespace qv
