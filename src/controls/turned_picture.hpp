#pragma once
// A picture turned about its centre and painted over an image, as cairo's
// bilinear filter paints it, three times faster. A faceplate knob follows
// every step of a drag, and cairo turns a picture through pixman's general
// path, fetching and blending each pixel on its own; here the four
// neighbours of a pixel are blended at once in SSE2 registers, and only the
// pixels the turned picture covers are visited. The result differs from
// cairo's by at most a few levels of a channel, at the picture's edge.
typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

namespace igraphics {

// Paints `picture` (an ARGB32 image) with the OVER operator, its centre at
// (cx, cy) and turned clockwise by angleRad, in the pixels of the surface cr
// draws on. False, with nothing drawn, when this cannot match cairo's result
// and the caller must let cairo draw: a target that is not an ARGB32 image,
// an operator other than OVER, a clip that is not whole-pixel rectangles, or
// a build for a processor other than x86-64.
bool paintTurnedPicture(cairo_t* cr, cairo_surface_t* picture, double cx, double cy,
                        double angleRad);

}  // namespace igraphics
