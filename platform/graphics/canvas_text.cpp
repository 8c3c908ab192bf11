// Text in a rectangle with format flags: measuring, alignment, breaking at
// words or anywhere (edit controls), ellipses, prefixes and right-to-left
// reading.
#include "graphics/canvas.h"

#include "graphics/canvasimpl.h"
#include "graphics/qtplatform.h"

#include <QFontMetrics>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string_view>
#include <vector>

using namespace CanvasImpl;

namespace {

struct TextLine {
    QString Text;
    int Start = 0;  // index of the line's first character in the display text
    int End = 0;    // index just past its last character
};

bool IsBreakSpace(QChar c) { return c == u' ' || c == u'\t'; }

// The end of the shortest start of S[From, To) that is wider than Span (To
// when all of it fits): starts of doubling length are measured, so a long
// line costs what can show of it rather than all of it.
int FitEnd(TCanvas* Canvas, const QString& S, int From, int To, int Span) {
    for (int n = 64; From + n < To; n *= 2) {
        int e = From + n;
        if (S[e - 1].isHighSurrogate()) ++e;
        if (e < To && CanvasImpl::TextWidth(Canvas, S.mid(From, e - From)) > Span) return e;
    }
    return To;
}

// Right-to-left runs show their logical end first: what of them fits a
// clipped rectangle is not their start.
bool HasRightToLeft(const QString& S) {
    return std::any_of(S.begin(), S.end(), [](QChar c) {
        const QChar::Direction d = c.direction();
        return d == QChar::DirR || d == QChar::DirAL || d == QChar::DirRLE || d == QChar::DirRLO ||
               d == QChar::DirRLI;
    });
}

// Width of S[From, To), or of a start of it already wider than Span.
int CappedWidth(TCanvas* Canvas, const QString& S, int From, int To, int Span) {
    return CanvasImpl::TextWidth(Canvas, S.mid(From, FitEnd(Canvas, S, From, To, Span) - From));
}

// Greedy word wrapping of one paragraph; with CharBreak a word longer than a
// line is cut between characters.
// Stops once Out holds Lines lines.
void WrapParagraph(const QString& S, int From, int To, int MaxWidth, bool CharBreak, TCanvas* Canvas,
                   std::vector<TextLine>& Out, size_t Lines) {
    if (From == To) {
        Out.push_back({QString(), From, To});
        return;
    }
    int pos = From;
    while (pos < To && Out.size() < Lines) {
        int lineEnd = pos, next = pos;
        bool any = false;
        int i = pos;
        while (i < To) {
            int j = i;
            while (j < To && !IsBreakSpace(S[j])) ++j;
            int k = j;
            while (k < To && IsBreakSpace(S[k])) ++k;
            int w = CappedWidth(Canvas, S, pos, j, MaxWidth);
            if (w <= MaxWidth) {
                lineEnd = j;
                next = k;
                any = true;
                i = k;
                continue;
            }
            if (!any) {
                if (CharBreak) {
                    // The longest start of the word that fits, one character at least.
                    int m = pos + 1;
                    while (m < j && CanvasImpl::TextWidth(Canvas, S.mid(pos, m + 1 - pos)) <= MaxWidth) ++m;
                    if (m < j && S[m - 1].isHighSurrogate()) ++m;
                    lineEnd = m;
                    next = m;
                } else {
                    lineEnd = j;
                    next = k;
                }
                any = true;
            }
            break;
        }
        Out.push_back({S.mid(pos, lineEnd - pos), pos, lineEnd});
        if (next <= pos) next = pos + 1;  // never stall
        pos = next;
        // Spaces that ended a line do not start the next one.
        while (pos < To && IsBreakSpace(S[pos]) && pos != From) ++pos;
    }
}

// The longest start of S that fits MaxWidth with an ellipsis after it.
QString ForceEllipsis(const QString& S, int MaxWidth, TCanvas* Canvas) {
    const QString dots(QChar(0x2026));
    // Widths grow with the length: halve the search instead of trying every length.
    int lo = 0, hi = int(S.size());
    while (lo < hi) {
        int mid = (lo + hi + 1) / 2;
        if (CanvasImpl::TextWidth(Canvas, S.left(mid) + dots) <= MaxWidth) lo = mid;
        else hi = mid - 1;
    }
    int n = lo;
    if (n > 0 && S[n - 1].isHighSurrogate()) --n;
    return S.left(n) + dots;
}

}  // namespace

namespace {

// Text as laid out in a rectangle.
struct TextLayout {
    QString S;  // the display text: prefixes taken out, tabs expanded
    int Underline = -1;
    std::vector<TextLine> Lines;
};

// Lays Src out in lines, at most Lines of them.
void LayOut(TCanvas* Canvas, const QString& src, uint32_t Format, int MaxWidth, size_t Lines, TextLayout& L) {
    // Prefix characters: "&x" underlines x, "&&" shows "&".
    QString& s = L.S;
    L.Underline = -1;
    L.Lines.clear();
    if (Format & DT_NOPREFIX) {
        s = src;
    } else {
        s.clear();
        s.reserve(src.size());
        for (int i = 0; i < src.size(); ++i) {
            if (src[i] == u'&') {
                if (i + 1 < src.size() && src[i + 1] == u'&') {
                    s += u'&';
                    ++i;
                } else if (i + 1 < src.size()) {
                    if (L.Underline < 0 && !(Format & DT_HIDEPREFIX)) L.Underline = int(s.size());
                }
                continue;
            }
            s += src[i];
        }
    }
    if (Format & DT_EXPANDTABS) {
        QString t;
        for (QChar c : s) {
            if (c == u'\t') {
                int col = 0;
                for (int k = int(t.size()) - 1; k >= 0 && t[k] != u'\n' && t[k] != u'\r'; --k) ++col;
                t += QString(8 - col % 8, u' ');
            } else {
                t += c;
            }
        }
        s = t;
        L.Underline = -1;
    }

    std::vector<TextLine>& lines = L.Lines;
    if (Format & DT_SINGLELINE) {
        for (auto& c : s)
            if (c == u'\r' || c == u'\n') c = u' ';
        lines.push_back({s, 0, int(s.size())});
    } else {
        int start = 0;
        const int n = int(s.size());
        for (int i = 0; i <= n && lines.size() < Lines; ++i) {
            if (i < n && s[i] != u'\r' && s[i] != u'\n') continue;
            if (Format & DT_WORDBREAK)
                WrapParagraph(s, start, i, MaxWidth, Format & DT_EDITCONTROL, Canvas, lines, Lines);
            else lines.push_back({s.mid(start, i - start), start, i});
            if (i < n && s[i] == u'\r' && i + 1 < n && s[i + 1] == u'\n') ++i;
            start = i + 1;
        }
    }
    if (s.isEmpty()) lines.clear();
}

// Text is laid out from a start of its bytes that grows until what shows no
// longer depends on the rest, so a huge text costs what its rectangle can
// show. Centred or right-aligned lines that overflow without an ellipsis
// depend on their full width: they are laid out from this many bytes at most.
constexpr size_t kFirstBytes = 4096;
constexpr size_t kMostBytes = size_t(1) << 18;

}  // namespace

QString CanvasImpl::VisibleStart(TCanvas* Canvas, const std::string& Text, int Span) {
    for (size_t budget = kFirstBytes;; budget *= 4) {
        if (budget >= Text.size()) return ToQString(Text);
        size_t n = budget;
        while (n > 0 && (uint8_t(Text[n]) & 0xC0) == 0x80) --n;
        QString s = ToQString(std::string_view(Text).substr(0, n));
        if (HasRightToLeft(s)) return ToQString(Text);
        const int e = FitEnd(Canvas, s, 0, int(s.size()), Span);
        if (e < s.size()) return s.left(e);
    }
}

int DrawText(TCanvas* Canvas, const std::string& Text, TRect& R, uint32_t Format, std::string* Modified) {
    if (!Canvas) return 0;
    const QFontMetrics& fm = Metrics(Canvas);
    int lineH = LineHeight(fm);
    if (Format & DT_EXTERNALLEADING) lineH += std::max(0, fm.leading());
    // Glyphs may reach past their advance box.
    const int overhang = std::max({2, -fm.minLeftBearing(), -fm.minRightBearing()});

    const bool single = Format & DT_SINGLELINE;
    const bool calc = Format & DT_CALCRECT;
    const bool ellipsis = Format & (DT_END_ELLIPSIS | DT_WORD_ELLIPSIS | DT_PATH_ELLIPSIS);
    const int maxW = R.Right - R.Left;
    // Lines that can show; lines below the rectangle: an edit control shows
    // no partly visible last line (but always its first one).
    const int h = R.Bottom - R.Top;
    size_t shown = SIZE_MAX;
    if (single) shown = 1;
    else if (calc) shown = SIZE_MAX;
    else if (Format & DT_EDITCONTROL) shown = size_t(std::max(1, h / std::max(1, lineH)));
    else if (ellipsis || !(Format & DT_NOCLIP)) shown = size_t(std::max(1, (h + lineH - 1) / std::max(1, lineH)));
    // How much of a line can show: an ellipsis cuts it to the width, a clip
    // to the rectangle; otherwise all of it may.
    int span = INT_MAX;
    if (ellipsis) span = maxW;
    else if (!(Format & DT_NOCLIP) && !(Format & (DT_CENTER | DT_RIGHT))) span = maxW + overhang;
    span = std::max(0, span);

    TextLayout L;
    bool cut = false;
    for (size_t budget = calc ? Text.size() : kFirstBytes;; budget *= 4) {
        cut = budget < Text.size();
        std::string_view piece(Text);
        if (cut) {
            size_t n = budget;
            while (n > 0 && (uint8_t(Text[n]) & 0xC0) == 0x80) --n;  // whole characters
            // Neither a prefix pair nor a CR LF pair is split.
            while (n > 0 && (Text[n - 1] == '&' || Text[n - 1] == '\r')) --n;
            piece = piece.substr(0, n);
        }
        LayOut(Canvas, ToQString(piece), Format, maxW, shown == SIZE_MAX ? SIZE_MAX : shown + 1, L);
        if (!cut || budget >= kMostBytes) break;
        // Enough when a line follows the last one shown, or when the last one
        // runs on past the cut already wider than can show (for a broken
        // line: one word alone, which no more text can make break sooner).
        if (L.Lines.size() > shown) break;
        if (L.Lines.size() == shown && span != INT_MAX) {
            const TextLine& last = L.Lines.back();
            const bool oneWord =
                !(Format & DT_WORDBREAK) || std::none_of(last.Text.begin(), last.Text.end(), IsBreakSpace);
            if (oneWord && (ellipsis || !HasRightToLeft(last.Text)) &&
                CappedWidth(Canvas, last.Text, 0, int(last.Text.size()), span) > span)
                break;
        }
    }
    const QString& s = L.S;
    const int underline = L.Underline;
    std::vector<TextLine>& lines = L.Lines;
    // What a line shows beyond its span is not laid out.
    if (span != INT_MAX && !calc)
        for (TextLine& l : lines)
            if (ellipsis || !HasRightToLeft(l.Text)) l.Text.truncate(FitEnd(Canvas, l.Text, 0, int(l.Text.size()), span));

    bool shortened = false;
    if (!calc && !single && !lines.empty()) {
        if (shown < lines.size()) {
            TextLine& last = lines[shown - 1];
            const bool remains = cut || lines[shown].Start < int(s.size());
            lines.resize(shown);
            if (ellipsis && remains) {
                last.Text = ForceEllipsis(last.Text, maxW, Canvas);
                shortened = true;
            }
        }
    }
    if (ellipsis) {
        for (TextLine& l : lines) {
            if (CanvasImpl::TextWidth(Canvas, l.Text) <= maxW) continue;
            if (!l.Text.endsWith(QChar(0x2026))) {
                CountShaped(l.Text.size());
                l.Text = fm.elidedText(l.Text, Qt::ElideRight, std::max(0, maxW));
                shortened = true;
            } else {
                l.Text = ForceEllipsis(l.Text.chopped(1), maxW, Canvas);
            }
        }
    }
    if (Modified && (Format & DT_MODIFYSTRING)) {
        if (shortened && !lines.empty()) {
            const TextLine& last = lines.back();
            *Modified = (s.left(last.Start) + last.Text).toStdString();
        } else {
            *Modified = Text;
        }
    }

    const int total = int(lines.size()) * lineH;
    std::vector<int> widths;
    widths.reserve(lines.size());
    int widest = 0;
    for (const TextLine& l : lines) {
        widths.push_back(CanvasImpl::TextWidth(Canvas, l.Text));
        widest = std::max(widest, widths.back());
    }
    if (calc) {
        // A word-broken text gives back the width of its widest line, as it
        // does unbroken: a hint measured against a maximum width is no wider
        // than its text (and wider only by a word that cannot break).
        R.Right = R.Left + widest;
        R.Bottom = R.Top + total;
        return total;
    }
    if (lines.empty()) return 0;

    QPainter* p = Begin(Canvas);
    if (!p) return total;
    int y = R.Top;
    if (single) {
        if (Format & DT_VCENTER) y = R.Top + (R.Bottom - R.Top - lineH) / 2;
        else if (Format & DT_BOTTOM) y = R.Bottom - lineH;
    }
    const QRect rect = ToQRect(R);
    QRect box;
    std::vector<QPoint> origins;
    for (size_t i = 0; i < lines.size(); ++i) {
        int x = R.Left;
        if (Format & DT_CENTER) x = R.Left + (maxW - widths[i]) / 2;
        else if (Format & DT_RIGHT) x = R.Right - widths[i];
        origins.emplace_back(x, y + int(i) * lineH);
        box |= QRect(origins.back(), QSize(std::max(1, widths[i]), lineH));
    }
    TCanvasDevice& D = Canvas->Device();
    // Clip only when glyphs might cross the rectangle, as clipping costs.
    const QRect inkBox = box.adjusted(-overhang, 0, overhang, 0);
    if (!(Format & DT_NOCLIP) && !rect.contains(inkBox)) {
        ClipTo(D, p, rect);
        box &= rect;
    }
    SelectFont(Canvas, p);
    const QColor fore = ToQColor(Canvas->GetFont()->GetColor());
    SetPainterPen(Canvas, p, QPen(fore));
    // Right-to-left reading orders right-to-left scripts; a line of
    // left-to-right text keeps its own order (and a trailing ellipsis).
    const bool rtl = Format & DT_RTLREADING;
    const bool opaque = Canvas->GetBkMode() == OPAQUE && Canvas->GetBrush()->GetStyle() != bsClear;
    const QColor back = ToQColor(Canvas->GetBkColor());
    for (size_t i = 0; i < lines.size(); ++i) {
        p->setLayoutDirection(rtl && lines[i].Text.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
        const QPoint o = origins[i];
        if (opaque) p->fillRect(QRect(o, QSize(widths[i], lineH)), back);
        DrawString(Canvas, p, QPoint(o.x(), o.y() + fm.ascent()), lines[i].Text);
        const TextLine& l = lines[i];
        if (underline >= l.Start && underline < l.End && underline - l.Start < l.Text.size()) {
            const int off = underline - l.Start;
            const int ux = o.x() + fm.horizontalAdvance(l.Text.left(off));
            const int uw = fm.horizontalAdvance(l.Text.mid(off, 1));
            p->fillRect(QRect(ux, o.y() + fm.ascent() + std::max(1, fm.underlinePos()), uw,
                              std::max(1, fm.lineWidth())),
                        fore);
        }
    }
    p->setLayoutDirection(Qt::LeftToRight);
    Touched(Canvas, box);
    return total;
}
