#pragma once
// The schematic of the roll gap that explains the input symbols.
#include <QImage>
#include <QRgb>

namespace rollcoater {

inline constexpr int GapPictureWidth = 285;
inline constexpr int GapPictureHeight = 325;
// The part the window shows; the columns right of it and the rows below it
// hold only background.
inline constexpr int GapPictureShownWidth = 269;
inline constexpr int GapPictureShownHeight = 324;

// The picture's four colours.
inline constexpr QRgb PictureBackground = qRgb(243, 244, 176);
inline constexpr QRgb PictureInk = qRgb(0, 0, 0);
inline constexpr QRgb PictureLiquid = qRgb(66, 184, 252);
inline constexpr QRgb PictureWhite = qRgb(255, 255, 255);

// Where the schematic puts the gap, in picture pixels.
struct TGapPictureLayout {
  int CentreX;   // the line of centres
  int MiddleY;   // the middle of the gap
  int X2;        // upstream end of the liquid in the gap (the stagnation point)
  int X1;        // downstream end (the film split)
};
TGapPictureLayout GapPictureLayout();

// Draws the 285 x 325 picture, 24 bits per pixel, without antialiasing, in
// the four colours above only. At a device pixel ratio other than 1 the
// drawing is made anew with that many device pixels per picture pixel (its
// lines and lettering as fine as the screen shows them) and carries the ratio.
QImage DrawGapPicture(qreal ratio = 1);

}  // namespace rollcoater
