#pragma once
// Borderless windows cut to a rounded rectangle (the login windows): the mask follows
// the window's size. GUI thread only.
class QWidget;

// Frameless, and masked to a rectangle with corners of the given radius whenever the
// window is resized.
void makeRoundedBorderless(QWidget* window, int radius);
