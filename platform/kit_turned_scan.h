// The turned image's scan: where a turned part lands on the target, and
// its box scanned back into the part as SDL's software renderer scans it.
// kit_blit_turned.cpp decides whether a draw is scanned or drawn from a
// kept box.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/kit_blend.h"

namespace kitblend {

// Where the turned image lands and which of its box's pixels the clip keeps.
struct Placement {
  const uint32_t* src;
  int pitch, w, h;     // the image
  // A nearest stretch's lookups, the image being the part stretched to
  // w x h; null: the part as it is.
  const int* columns = nullptr;
  const ptrdiff_t* rowStarts = nullptr;
  SDL_Rect box;        // the turned image's box, relative to the placed part
  int left, top;       // the box's top-left on the target
  int firstX, endX, firstY, endY;  // box pixels inside the clip
  uint32_t* dst;
  int dstPitch;
  SDL_Rect content;  // the image's pixels that are not clear, or more
  bool clearOrOpaque = false;  // every pixel of the image is clear or opaque
};

// The bounding box of the rotated image about its centre, in whole pixels,
// and the turn's sine and cosine in the sense the scan uses.
void RotatedBox(int width, int height, double degrees, float centerX, float centerY, SDL_Rect& box,
                double& cosine, double& sine);

// Draws the turned image at the placement in the mode's blend: a quarter
// turn moves its pixels, any other angle is scanned. cosine and sine are
// RotatedBox's.
void DrawTurned(const Placement& p, double degrees, double cosine, double sine, float centerX, float centerY,
                bool smooth, const KitBlitMode& mode);

// The same samples stored as they are, for a box to be kept: spans[y]
// gets the columns stored in each row y of the clip, the samples that may
// fall inside the image; the rest of the row is clear and left alone.
void SampleTurned(const Placement& p, double degrees, double cosine, double sine, float centerX, float centerY,
                  bool smooth, KitSpan* spans);

}  // namespace kitblend
