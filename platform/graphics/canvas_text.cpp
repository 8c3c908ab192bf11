// Text in a rectangle with format flags: measuring, alignment, breaking at
// words or anywhere (edit controls), ellipses, prefixes and right-to-left
// reading.
#include "graphics/canvas.h"

#include "graphics/canvasimpl.h"
#include "graphics/qtplatform.h"

#include <QFontMetrics>

#include <algorithm>
#include <vector>

using namespace CanvasImpl;

namespace {

struct TextLine {
    QString Text;
    int Start = 0;  // index of the line's first character in the display text
    int End = 0;    // index just past its last character
};

bool IsBreakSpace(QChar c) { return c == u' ' || c == u'\t'; }

// Greedy word wrapping of one paragraph; with CharBreak a word longer than a
// line is cut between characters.
void WrapParagraph(const QString& S, int From, int To, int MaxWidth, bool CharBreak, TCanvas* Canvas,
                   std::vector<TextLine>& Out) {
    if (From == To) {
        Out.push_back({QString(), From, To});
        return;
    }
    int pos = From;
    while (pos < To) {
        int lineEnd = pos, next = pos;
        bool any = false;
        int i = pos;
        while (i < To) {
            int j = i;
            while (j < To && !IsBreakSpace(S[j])) ++j;
            int k = j;
            while (k < To && IsBreakSpace(S[k])) ++k;
            int w = CanvasImpl::TextWidth(Canvas, S.mid(pos, j - pos));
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

int DrawText(TCanvas* Canvas, const std::string& Text, TRect& R, uint32_t Format, std::string* Modified) {
    if (!Canvas) return 0;
    const QFontMetrics& fm = Metrics(Canvas);
    int lineH = LineHeight(fm);
    if (Format & DT_EXTERNALLEADING) lineH += std::max(0, fm.leading());

    // Prefix characters: "&x" underlines x, "&&" shows "&".
    QString src = ToQString(Text);
    QString s;
    int underline = -1;
    if (Format & DT_NOPREFIX) {
        s = src;
    } else {
        s.reserve(src.size());
        for (int i = 0; i < src.size(); ++i) {
            if (src[i] == u'&') {
                if (i + 1 < src.size() && src[i + 1] == u'&') {
                    s += u'&';
                    ++i;
                } else if (i + 1 < src.size()) {
                    if (underline < 0 && !(Format & DT_HIDEPREFIX)) underline = int(s.size());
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
        underline = -1;
    }

    const bool single = Format & DT_SINGLELINE;
    const int maxW = R.Right - R.Left;
    std::vector<TextLine> lines;
    if (single) {
        for (auto& c : s)
            if (c == u'\r' || c == u'\n') c = u' ';
        lines.push_back({s, 0, int(s.size())});
    } else {
        int start = 0;
        const int n = int(s.size());
        for (int i = 0; i <= n; ++i) {
            if (i < n && s[i] != u'\r' && s[i] != u'\n') continue;
            if (Format & DT_WORDBREAK) WrapParagraph(s, start, i, maxW, Format & DT_EDITCONTROL, Canvas, lines);
            else lines.push_back({s.mid(start, i - start), start, i});
            if (i < n && s[i] == u'\r' && i + 1 < n && s[i + 1] == u'\n') ++i;
            start = i + 1;
        }
    }
    if (s.isEmpty()) lines.clear();

    const bool calc = Format & DT_CALCRECT;
    const bool ellipsis = Format & (DT_END_ELLIPSIS | DT_WORD_ELLIPSIS | DT_PATH_ELLIPSIS);
    bool shortened = false;
    if (!calc && !single && !lines.empty()) {
        // Lines below the rectangle: an edit control shows no partly visible
        // last line (but always its first one).
        const int h = R.Bottom - R.Top;
        size_t shown = lines.size();
        if (Format & DT_EDITCONTROL) shown = size_t(std::max(1, h / std::max(1, lineH)));
        else if (ellipsis || !(Format & DT_NOCLIP)) shown = size_t(std::max(1, (h + lineH - 1) / std::max(1, lineH)));
        if (shown < lines.size()) {
            TextLine& last = lines[shown - 1];
            const bool remains = lines[shown].Start < int(s.size());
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
        if (single || !(Format & DT_WORDBREAK)) R.Right = R.Left + widest;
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
    // Glyphs may reach past their advance box; clip only when that might
    // cross the rectangle, as clipping costs.
    const int overhang = std::max({2, -fm.minLeftBearing(), -fm.minRightBearing()});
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
        p->drawText(QPoint(o.x(), o.y() + fm.ascent()), lines[i].Text);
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
