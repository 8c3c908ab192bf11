// The canvas: the painter it draws with and the state it keeps on its device
// (font cache, pen, brush, clip), its life and its change notifications,
// and the system metrics drawing code sizes things by. Drawing, text, edges
// and clipping have files of their own beside this one.
#include "graphics/canvas.h"

#include "graphics/canvasimpl.h"
#include "graphics/qtplatform.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QHash>
#include <QScreen>
#include <QStaticText>

#include <algorithm>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

// ---------------------------------------------------------------- painter access

namespace {

// One font as a canvas uses it, with the widths of recent strings: controls
// measure and draw the same captions over and over, and shaping dominates the
// cost of text.
struct FontEntry {
    QFont Font;
    std::unique_ptr<QFontMetrics> Metrics;
    QHash<QString, int> Widths;
    // Recent strings shaped once for drawing.
    QHash<QString, QStaticText> Shaped;
};

// A canvas switches between a few fonts while it paints (captions, labels,
// items): each keeps its widths while another is in use.
struct FontCache {
    // Held by pointer so that an entry keeps its address when the list is reordered; Current and
    // the references handed out by CacheOf depend on that.
    std::vector<std::unique_ptr<FontEntry>> Recent;  // most recent first
    // Null after a font change, which makes CacheOf search again; otherwise it points at the front
    // entry of Recent.
    FontEntry* Current = nullptr;
};

constexpr size_t kFontsKept = 4;
constexpr int kWidthsKept = 16384;
// Longer strings are rare and cost more to shape than to look up: not kept.
constexpr qsizetype kLongestKept = 1024;

constexpr int kShapedKept = 4096;

uint64_t ShapedCharacters = 0;

// Canvases live on the user-interface thread (workers draw through
// synchronised calls), so one table serves them all.
std::unordered_map<const TCanvas*, FontCache>& FontCaches() {
    // Map elements stay in place when the table grows, so a reference to one canvas's cache
    // survives the arrival of other canvases.
    static std::unordered_map<const TCanvas*, FontCache> caches;
    return caches;
}

// Finds the entry for the canvas's present font, moving it to the front or building it. The
// returned reference lasts until later font switches push the entry out or Forget erases the
// canvas.
FontEntry& CacheOf(TCanvas* Canvas) {
    FontCache& c = FontCaches()[Canvas];
    // The shortcut skips building and comparing fonts, so it is right only as long as every font
    // change goes through FontChanged.
    if (c.Current) return *c.Current;
    QFont font = ToQFont(*Canvas->GetFont());
    auto it = std::find_if(c.Recent.begin(), c.Recent.end(), [&](const std::unique_ptr<FontEntry>& e) {
        // The pixel size is compared on its own as well: an entry of another size would hand back
        // wrong widths.
        return e->Font == font && e->Font.pixelSize() == font.pixelSize();
    });
    std::unique_ptr<FontEntry> entry;
    if (it != c.Recent.end()) {
        entry = std::move(*it);
        // The slot just moved from holds null and has to go, since the search above dereferences
        // each element.
        c.Recent.erase(it);
    } else {
        entry = std::make_unique<FontEntry>();
        entry->Font = font;
        entry->Metrics = std::make_unique<QFontMetrics>(font);
    }
    c.Recent.insert(c.Recent.begin(), std::move(entry));
    // Cuts from the back, so the entry just put in front is never the one dropped.
    if (c.Recent.size() > kFontsKept) c.Recent.resize(kFontsKept);
    c.Current = c.Recent.front().get();
    return *c.Current;
}

}  // namespace

namespace {

// Qt ignores an empty clip region while clipping is off; an empty rectangle
// always clips everything away.
void SetClip(QPainter* P, const QRegion& R) {
    if (R.isEmpty()) P->setClipRect(QRect());
    else P->setClipRegion(R);
}

}  // namespace

// Returns a painter set to canvas coordinates and the canvas clip, or null when there is no
// target, the target is empty or Qt cannot paint on it; callers must check. Pen and font are not
// selected here, only flagged when the painter is new, so they still need SelectPen and
// SelectFont.
QPainter* CanvasImpl::Begin(TCanvas* Canvas) {
    TCanvasDevice& D = Canvas->Device();
    // Runs before Target is read, so the hook can still set or replace it.
    if (D.Prepare) D.Prepare(D);
    if (!D.Target) return nullptr;
    if (!D.Painter || !D.Painter->isActive()) {
        // An empty picture has nothing to draw on (and Qt would complain).
        if (D.Target->width() <= 0 || D.Target->height() <= 0) return nullptr;
        D.Painter = std::make_unique<QPainter>();
        if (!D.Painter->begin(D.Target)) {
            D.Painter.reset();
            return nullptr;
        }
        // A new painter starts with Qt's default pen, font and no clip, whatever was selected into
        // the previous one.
        D.ClipDirty = D.PenDirty = D.BrushDirty = D.FontDirty = true;
    }
    QPainter* p = D.Painter.get();
    const QTransform& t = p->worldTransform();
    const QPoint origin = D.Total();
    // Anything beyond a translation, or a translation other than the device's present origin, is
    // replaced.
    if (t.type() > QTransform::TxTranslate || t.dx() != origin.x() || t.dy() != origin.y()) {
        p->setWorldTransform(QTransform::fromTranslate(origin.x(), origin.y()));
        // Qt reads a clip region through the transform in force when it is set, so a moved origin
        // needs the clip set again.
        D.ClipDirty = true;
    }
    if (D.ClipDirty) {
        QRegion r;
        // Clip regions are kept with the viewport offset included, while the painter works in
        // canvas coordinates: with an offset of 4, a clip starting at x = 10 is set as starting at
        // 6.
        if (D.EffectiveClip(r)) SetClip(p, r.translated(-D.Offset));
        else p->setClipping(false);
        D.ClipDirty = false;
    }
    return p;
}

// Tells the device's listener which target pixels may have changed. R is in canvas coordinates; an
// empty box or a device without a listener reports nothing.
void CanvasImpl::Touched(TCanvas* Canvas, const QRect& R) {
    TCanvasDevice& D = Canvas->Device();
    if (!D.Drawn || R.isEmpty()) return;
    // Translated in 64 bits: a shape may lie at the end of the coordinate range.
    const QPoint t = D.Total();
    D.Drawn(QRect(QPoint(ClampCoord(int64_t(R.left()) + t.x()), ClampCoord(int64_t(R.top()) + t.y())),
                  QPoint(ClampCoord(int64_t(R.right()) + t.x()), ClampCoord(int64_t(R.bottom()) + t.y()))));
}

// This reference and the one from Metrics point into the font cache, so they should not be kept
// across font changes.
const QFont& CanvasImpl::Font(TCanvas* Canvas) { return CacheOf(Canvas).Font; }
const QFontMetrics& CanvasImpl::Metrics(TCanvas* Canvas) { return *CacheOf(Canvas).Metrics; }

int CanvasImpl::TextWidth(TCanvas* Canvas, const QString& S) {
    FontEntry& c = CacheOf(Canvas);
    auto it = c.Widths.constFind(S);
    if (it != c.Widths.constEnd()) return it.value();
    if (c.Widths.size() >= kWidthsKept) c.Widths.clear();
    const int w = c.Metrics->horizontalAdvance(S);
    CountShaped(S.size());
    if (S.size() <= kLongestKept) c.Widths.insert(S, w);
    return w;
}

void CanvasImpl::DrawString(TCanvas* Canvas, QPainter* P, QPoint Baseline, const QString& S) {
    FontEntry& c = CacheOf(Canvas);
    // Controls draw the same captions over and over: shaping each once pays.
    // Right-to-left text, line or tab characters and underlined or struck
    // fonts (whose lines Qt draws to other lengths then) take the full path.
    const bool plain = S.size() <= kLongestKept && P->layoutDirection() == Qt::LeftToRight &&
                       !c.Font.underline() && !c.Font.strikeOut() &&
                       P->worldTransform().type() <= QTransform::TxTranslate &&
                       std::none_of(S.begin(), S.end(), [](QChar ch) { return ch.unicode() < 32 || ch.isHighSurrogate(); }) &&
                       !S.isRightToLeft();
    if (!plain) {
        CountShaped(S.size());
        P->drawText(Baseline, S);
        return;
    }
    auto it = c.Shaped.find(S);
    if (it == c.Shaped.end()) {
        if (c.Shaped.size() >= kShapedKept) c.Shaped.clear();
        QStaticText t(S);
        t.setTextFormat(Qt::PlainText);
        t.setPerformanceHint(QStaticText::AggressiveCaching);
        t.prepare(QTransform(), c.Font);
        CountShaped(S.size());
        it = c.Shaped.insert(S, t);
    }
    P->drawStaticText(QPointF(Baseline.x(), Baseline.y() - c.Metrics->ascent()), *it);
}

void CanvasImpl::CountShaped(qsizetype Characters) { ShapedCharacters += uint64_t(Characters); }

uint64_t TextCharactersShaped() { return ShapedCharacters; }

// The painter keeps its font between calls, so it is set only when flagged. Text code has to call
// this after Begin, which may have raised the flag by opening a new painter.
void CanvasImpl::SelectFont(TCanvas* Canvas, QPainter* P) {
    TCanvasDevice& D = Canvas->Device();
    if (D.FontDirty) {
        P->setFont(Font(Canvas));
        D.FontDirty = false;
    }
}

// Drops only the shortcut to the current entry. The entries stay, so a canvas that switches back
// to an earlier font finds its widths again.
void CanvasImpl::FontChanged(TCanvas* Canvas) {
    auto it = FontCaches().find(Canvas);
    // Looked up with find, so a canvas that has never measured text does not gain a cache here.
    if (it != FontCaches().end()) it->second.Current = nullptr;
    Canvas->Device().FontDirty = true;
}

// The table is keyed by address: without this, a new canvas at the same address would start with
// the old one's Current font.
void CanvasImpl::Forget(TCanvas* Canvas) { FontCaches().erase(Canvas); }

void CanvasImpl::ClipTo(TCanvasDevice& D, QPainter* p, const QRect& R) {
    QRegion eff;
    if (D.EffectiveClip(eff)) SetClip(p, eff.translated(-D.Offset).intersected(R));
    else p->setClipRect(R);
    D.ClipDirty = true;
}

QRect CanvasImpl::NormRect(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2) {
    if (X2 < X1) std::swap(X1, X2);
    if (Y2 < Y1) std::swap(Y1, Y2);
    return QRect(X1, Y1, X2 - X1, Y2 - Y1);
}

void CanvasImpl::SetPainterPen(TCanvas* C, QPainter* p, const QPen& Pen) {
    p->setPen(Pen);
    C->Device().PenDirty = true;
}

int CanvasImpl::LineHeight(const QFontMetrics& fm) { return fm.ascent() + fm.descent(); }

using namespace CanvasImpl;

// ---------------------------------------------------------------- TCanvas

TCanvas::TCanvas()
    : FFont(std::make_unique<TFont>()),
      FPen(std::make_unique<TPen>()),
      FBrush(std::make_unique<TBrush>()),
      FDevice(std::make_unique<TCanvasDevice>()) {
    // Edits made directly on the font, pen or brush reach the canvas through these hooks; without
    // them the painter would go on using the old settings.
    FFont->OnChange = [this](TObject*) { FontChanged(this); };
    FPen->OnChange = [this](TObject*) { Device().PenDirty = true; };
    FBrush->OnChange = [this](TObject*) { BrushChanged(); };
    // Set by hand because BrushChanged has not run for the initial brush.
    FBkColor = FBrush->GetColor();
}

TCanvas::~TCanvas() {
    // Done first, while both canvases are intact, so that the borrowed device has its objects
    // flagged for fresh selection.
    DrawOn(nullptr);
    // A QPainter has to end before its paint device goes away.
    FDevice->End();
    Forget(this);
}

// Acts on the canvas's own device, not on one borrowed through DrawOn.
void TCanvas::ReleaseDevice() { FDevice->End(); }

// Makes this canvas paint on Other's device; null returns it to its own.
void TCanvas::DrawOn(TCanvas* Other) {
    // A canvas pointing at itself would send HandleAllocated into endless recursion.
    if (Other == this) Other = nullptr;
    if (Other == FDrawOn) return;
    // The painter holds whichever canvas's objects were selected last: both
    // sides select theirs afresh.
    auto dirty = [](TCanvasDevice& D) { D.PenDirty = D.BrushDirty = D.FontDirty = true; };
    // Device() follows FDrawOn, so the same call flags the old device here and the new one after
    // the assignment.
    dirty(Device());
    FDrawOn = Other;
    dirty(Device());
}

// The methods that raise events call this before Begin, and Changed once drawing is over, even
// when there was no painter. DrawFocusRect and the free functions such as DrawText and BitBlt
// raise neither.
void TCanvas::Changing() {
    if (OnChanging) OnChanging(this);
}

void TCanvas::Changed() {
    if (OnChange) OnChange(this);
}

// Selecting a brush sets the background the way the original platform does:
// a clear brush draws text and pen gaps transparently, any other opaquely on
// the brush colour.
void TCanvas::BrushChanged() {
    Device().BrushDirty = true;
    const bool clear = FBrush->GetStyle() == bsClear && !FBrush->GetBitmap();
    FBkMode = clear ? TRANSPARENT : OPAQUE;
    // Clear and hatched brushes keep the earlier background colour. For a hatch the brush colour
    // is that of its lines, and the gaps would otherwise vanish.
    if (FBrush->GetBitmap() || FBrush->GetStyle() == bsSolid) FBkColor = FBrush->GetColor();
}

// Returns the previous mode, so a caller can put it back. Unknown values change nothing, and the
// next brush change overrides the setting.
int TCanvas::SetBkMode(int Mode) {
    int old = FBkMode;
    if (Mode == TRANSPARENT || Mode == OPAQUE) FBkMode = Mode;
    return old;
}

// Follows the chain of DrawOn. It looks at Target without running Prepare, so asking does not
// change the device.
bool TCanvas::HandleAllocated() const {
    return FDrawOn ? FDrawOn->HandleAllocated() : FDevice->Target != nullptr;
}

// ---------------------------------------------------------------- metrics

int GetSystemMetrics(int Index) {
    switch (Index) {
        case SM_CXSCREEN:
        case SM_CYSCREEN: {
            // Screens exist only with a QGuiApplication. Without one, as in a console program,
            // fixed sizes are returned.
            QScreen* s = qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::primaryScreen()
                                                                                    : nullptr;
            if (!s) return Index == SM_CXSCREEN ? 1024 : 768;
            return Index == SM_CXSCREEN ? s->geometry().width() : s->geometry().height();
        }
        case SM_CXVSCROLL:
        case SM_CYHSCROLL:
        case SM_CYVSCROLL:
        case SM_CXHSCROLL:
        case SM_CYVTHUMB:
        case SM_CXHTHUMB: return 16;
        case SM_CYCAPTION: return 19;
        case SM_CXBORDER:
        case SM_CYBORDER: return 1;
        case SM_CXEDGE:
        case SM_CYEDGE: return 2;
        case SM_CXICON:
        case SM_CYICON:
        case SM_CXCURSOR:
        case SM_CYCURSOR: return 32;
        case SM_CXDRAG:
        case SM_CYDRAG: return 4;
        case SM_CXDOUBLECLK:
        case SM_CYDOUBLECLK: return 4;
        // An index that is not listed gives 0.
        default: return 0;
    }
}
