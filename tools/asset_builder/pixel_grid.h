#pragma once
#include <string>
#include <vector>

#include "tools/asset_builder/canvas.h"

namespace qv {

// A sprite drawn as text: a palette of one-character colours and one grid of rows per frame.
//
//   # comment
//   scale 2              each grid cell becomes 2 x 2 pixels
//   mirror               rows give the left half up to the centre column, which is not repeated
//   outline #0a0a12      a one-pixel ring around the finished frame (the frame grows by 2)
//   colour g #40c040     '.' is always transparent
//   frame                every following row until the next "frame" is part of this frame
//   ..ggg
//
// All frames come out the same size. Throws AssetError naming the file and line on any fault.
std::vector<Canvas> parsePixelGrid(const std::string& text, const std::string& fileName);

std::vector<Canvas> loadPixelGrid(const std::string& path);

}  // namespace qv
