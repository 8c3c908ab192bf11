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
// Draws S with its baseline's start at Baseline, in the canvas font (which
// the painter holds).
void DrawString(TCanvas* Canvas, QPainter* P, QPoint Baseline, const QString& S);
// Adds to the count of characters shaped (see TextCharactersShaped).
void CountShaped(qsizetype Characters);
// A start of Text, decoded, that is wider than Span in the canvas font (all
// of it when it fits, or when it holds right-to-left text): what can show of
// a line drawn from its left edge.
QString VisibleStart(TCanvas* Canvas, const std::string& Text, int Span);
// Selects the canvas font into the painter when it is not there yet.
void SelectFont(TCanvas* Canvas, QPainter* P);
// Forgets what the canvas had cached (its font changed or it goes away).
void FontChanged(TCanvas* Canvas);
void Forget(TCanvas* Canvas);

// Shared by the canvas's own files.
// Clips the painter to R within the canvas's own clip until the next call
// re-applies the canvas clip.
void ClipTo(TCanvasDevice& D, QPainter* p, const QRect& R);
// The rectangle between two corners given in any order.
QRect NormRect(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2);
// Draws with a pen of the caller's; the canvas pen is selected again on its next use.
void SetPainterPen(TCanvas* C, QPainter* p, const QPen& Pen);
// A text line's height in a font: its ascent and descent.
int LineHeight(const QFontMetrics& fm);

}  // namespace CanvasImpl
