#pragma once
#include <cstdint>

#include "platform/surface.h"

namespace qv {

// The tick count images are drawn at: each shows frame (ticks / 1000) % its frame count. The play
// loop sets it to every frame's time, so images animate in play and stand still on other screens.
void setAnimationTime(uint32_t ticks);
// Draws the current animation frame of image id so that its hot spot lands on (x, y); pixel value
// 0 is transparent and the blit is clipped to target.
void drawImage(uint32_t id, Surface* target, int32_t x, int32_t y);
// Draws the part (left, top)-(right, bottom) of the current frame where it lies when the whole
// image is drawn at (x, y); right and bottom are first cut to the image's width and height.
// effects is the blit's effect flags of the original call; the game always passes 0 and no effect
// is drawn, so it is not used.
void drawImagePart(uint32_t id, Surface* target, int32_t x, int32_t y, uint32_t left, uint32_t top, uint32_t right,
                   uint32_t bottom, uint32_t effects);
// Draws value in decimal with the digit images 1000-1009, each the previous digit's width + 1 further.
void drawNumber(uint32_t value, Surface* target, int32_t x, int32_t y);
// Fills the back buffer with 0.
void clearFrame();
// Shows the back buffer.
void presentFrame();
// Reads image id's frames from the archive file onto surfaces, once.
void uploadImage(uint32_t id);

}  // namespace qv
