// The arrow pictures of the jog buttons, drawn by the program: black arrows on a grey ground
// that the buttons show as transparent.
#pragma once

#include "vcl/graphics.h"

enum class ArrowDirection { Up, Down, Left, Right };

// The ground colour of the pictures; the buttons leave its pixels undrawn.
inline constexpr vcl::TColor kArrowGround = vcl::clSilver;

// Draws an arrow into `picture`, resized to 23 x 25 pixels for up and down and to 25 x 23 for
// left and right: a triangular head at the pointed end and a shaft behind it.
void draw_arrow(vcl::TBitmap& picture, ArrowDirection direction);
