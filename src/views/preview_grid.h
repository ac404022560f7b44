// The grid that both file previews draw, silver, from the image's lower left corner.
#pragma once

#include "vcl/graphics.h"

// For i = 0, 10, ..., 490 drawing units: a row line and a column line 500 units long, at the
// preview's `scale` in pixels per unit; `pixel` turns a length of units times the scale into
// pixels (the DXF preview truncates, the Gerber and Excellon preview rounds).
void draw_preview_grid(vcl::TCanvas& canvas, double scale, int height, int (*pixel)(double));
