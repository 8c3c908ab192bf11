// Private to the platform's own sources: the drawing entry points that the
// canvas shares with bitmaps, image lists and the printer.
#pragma once

#include "graphics/qtplatform.h"

#include <QFontMetrics>

namespace CanvasImpl {

// The canvas's painter, ready for one drawing call: the owner has been asked
// to prepare the target, the painter is begun, translated to the origin and
// clipped. None when the canvas has no target.
QPainter* Begin(TCanvas* Canvas);
// Tells the device's owner which rectangle (canvas coordinates) was drawn.
void Touched(TCanvas* Canvas, const QRect& R);
// The canvas font as Qt sees it, cached until the font changes.
const QFont& Font(TCanvas* Canvas);
const QFontMetrics& Metrics(TCanvas* Canvas);
// Width of S in the canvas font (remembered for strings drawn again).
int TextWidth(TCanvas* Canvas, const QString& S);
// Selects the canvas font into the painter when it is not there yet.
void SelectFont(TCanvas* Canvas, QPainter* P);
// Forgets what the canvas had cached (its font changed or it goes away).
void FontChanged(TCanvas* Canvas);
void Forget(TCanvas* Canvas);

}  // namespace CanvasImpl
