// Draws the six palette pictures of the package: 24 x 24, 4 bits a pixel,
// in the sixteen standard colours. Run once; the BMP files it writes are kept
// in ../resources (TQXBAR.bmp ... TQXCTBUTTONSBAR.bmp).
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

// The sixteen standard colours, in the order of the BMP palette.
const QColor kColors[16] = {
    QColor(0, 0, 0),       QColor(128, 0, 0),   QColor(0, 128, 0),   QColor(128, 128, 0),
    QColor(0, 0, 128),     QColor(128, 0, 128), QColor(0, 128, 128), QColor(128, 128, 128),
    QColor(192, 192, 192), QColor(255, 0, 0),   QColor(0, 255, 0),   QColor(255, 255, 0),
    QColor(0, 0, 255),     QColor(255, 0, 255), QColor(0, 255, 255), QColor(255, 255, 255)};
// Must keep the order of kColors, because C uses these names as indexes into it.
enum { Black, Maroon, Green, Olive, Navy, Purple, Teal, Gray, Silver, Red, Lime, Yellow, Blue, Fuchsia, Aqua, White };

// Picks the colour with the smallest squared RGB distance; on a tie the lower index stays. For
// (200, 0, 0) maroon is 72 * 72 = 5184 away and red 55 * 55 = 3025, so the result is 9.
int Nearest(QRgb c) {
    int best = 0, bestD = 1 << 30;
    for (int i = 0; i < 16; ++i) {
        int dr = qRed(c) - kColors[i].red(), dg = qGreen(c) - kColors[i].green(), db = qBlue(c) - kColors[i].blue();
        int d = dr * dr + dg * dg + db * db;
        if (d < bestD) bestD = d, best = i;
    }
    return best;
}

// Both helpers append the low byte first, as BMP fields require.
void Put16(std::vector<uint8_t>& b, uint16_t v) { b.push_back(uint8_t(v)), b.push_back(uint8_t(v >> 8)); }
void Put32(std::vector<uint8_t>& b, uint32_t v) { for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i))); }

// A 4-bit BMP file of the picture, every pixel one of the sixteen colours.
bool WriteBmp4(const QImage& Image, const std::string& File) {
    const int w = Image.width(), h = Image.height();
    // Two pixels share a byte and rows are padded to four bytes: a width of 24 gives 12, a width
    // of 9 needs 5 and gives 8.
    const int rowBytes = ((w + 1) / 2 + 3) / 4 * 4;
    // The two headers and sixteen palette entries of four bytes: the pixels start at byte 118, and
    // a 24 x 24 picture makes a file of 118 + 288 = 406 bytes.
    const uint32_t pixels = 14 + 40 + 64;
    std::vector<uint8_t> b;
    b.push_back('B'), b.push_back('M');
    Put32(b, pixels + uint32_t(rowBytes * h)), Put32(b, 0), Put32(b, pixels);
    Put32(b, 40), Put32(b, uint32_t(w)), Put32(b, uint32_t(h)), Put16(b, 1), Put16(b, 4);
    // No compression, the size of the pixel data, the resolution in pixels per metre, then the
    // colours used and the colours that matter.
    Put32(b, 0), Put32(b, uint32_t(rowBytes * h)), Put32(b, 2835), Put32(b, 2835), Put32(b, 16), Put32(b, 16);
    // BMP palette entries run blue, green, red and a zero byte.
    for (const QColor& c : kColors) b.push_back(uint8_t(c.blue())), b.push_back(uint8_t(c.green())), b.push_back(uint8_t(c.red())), b.push_back(0);
    // A positive height in the header means the bottom row is stored first.
    for (int y = h - 1; y >= 0; --y) {
        std::vector<uint8_t> row(size_t(rowBytes), 0);
        for (int x = 0; x < w; ++x) {
            const int i = Nearest(Image.pixel(x, y));
            // The left pixel of a pair takes the high half of the byte: colours 9 and 15 give 9F.
            // The OR relies on the row starting as zeros.
            row[size_t(x / 2)] |= uint8_t(x % 2 ? i : i << 4);
        }
        b.insert(b.end(), row.begin(), row.end());
    }
    FILE* f = std::fopen(File.c_str(), "wb");
    if (!f) return false;
    const bool ok = std::fwrite(b.data(), 1, b.size(), f) == b.size();
    // fclose stands first so that the file is closed even after a short write, and an error while
    // flushing counts as a failure.
    return std::fclose(f) == 0 && ok;
}

QColor C(int Index) { return kColors[Index]; }

void Bar(QPainter& p) {
    // A group bar: three captions and the open group's items.
    p.fillRect(3, 1, 18, 22, C(Gray));
    // The gap between the captions at 1 and 17 leaves the gray of the open group visible for its
    // two items.
    for (int y : {1, 17, 20}) {
        p.fillRect(3, y, 18, 3, C(Silver));
        p.setPen(C(White));
        p.drawLine(3, y, 20, y);
    }
    p.fillRect(9, 6, 6, 4, C(Yellow));
    p.fillRect(9, 11, 6, 4, C(Aqua));
    p.setPen(C(Black));
    // With a one-pixel pen drawRect covers one pixel more than its width and height, so this frame
    // fills rows 0 to 23.
    p.drawRect(2, 0, 19, 23);
}

void Calendar(QPainter& p) {
    p.fillRect(2, 3, 20, 19, C(White));
    p.fillRect(2, 3, 20, 5, C(Red));
    p.setPen(C(Gray));
    for (int x = 7; x < 22; x += 5) p.drawLine(x, 8, x, 21);
    for (int y = 12; y < 22; y += 4) p.drawLine(2, y, 21, y);
    // Fills exactly one day cell, between the lines at x 12 and 17 and y 12 and 16.
    p.fillRect(13, 13, 4, 3, C(Navy));
    p.setPen(C(Black));
    p.drawRect(2, 3, 19, 18);
    p.fillRect(6, 1, 2, 4, C(Black));
    p.fillRect(16, 1, 2, 4, C(Black));
}

void TimeView(QPainter& p) {
    p.fillRect(1, 2, 22, 20, C(White));
    p.fillRect(1, 2, 6, 20, C(Silver));
    p.setPen(C(Gray));
    for (int y = 6; y < 22; y += 4) p.drawLine(1, y, 22, y);
    // Drawn after the hour lines so that the appointment covers them.
    p.fillRect(10, 7, 9, 8, C(Blue));
    p.fillRect(10, 7, 2, 8, C(Navy));
    p.fillRect(13, 17, 8, 4, C(Yellow));
    p.setPen(C(Black));
    p.drawRect(1, 2, 21, 19);
}

void TreeView(QPainter& p) {
    // The shadow is one pixel right and down, so a box takes 8 x 6 pixels; the one at x 16 ends in
    // the last column, 23.
    auto box = [&](int x, int y, int color) {
        p.fillRect(x + 1, y + 1, 7, 5, C(Gray));
        p.fillRect(x, y, 7, 5, C(color));
        p.setPen(C(Black));
        p.drawRect(x, y, 6, 4);
    };
    p.setPen(C(Black));
    p.drawLine(11, 7, 11, 10);
    p.drawLine(4, 10, 19, 10);
    p.drawLine(4, 10, 4, 14);
    p.drawLine(19, 10, 19, 14);
    // The boxes come after the connecting lines and cover their ends.
    box(8, 2, Yellow);
    box(1, 14, Aqua);
    box(16, 14, Lime);
}

void ContactsTable(QPainter& p) {
    for (int x : {1, 13}) {
        p.fillRect(x, 2, 10, 20, C(White));
        p.fillRect(x, 2, 10, 4, C(Navy));
        p.setPen(C(Gray));
        for (int y = 9; y < 21; y += 3) p.drawLine(x + 1, y, x + 8, y);
        p.setPen(C(Black));
        p.drawRect(x, 2, 9, 19);
    }
}

void ButtonsBar(QPainter& p) {
    const char* letters[] = {"a", "b", "c"};
    QFont f("DejaVu Sans");
    f.setPixelSize(7);
    // Smoothed edges would be mixed colours, which Nearest would turn into stray pixels.
    f.setStyleStrategy(QFont::NoAntialias);
    p.setFont(f);
    for (int i = 0; i < 3; ++i) {
        // Buttons of seven rows with a gap of one start at 1, 9 and 17.
        const int y = 1 + i * 8;
        p.fillRect(4, y, 16, 7, C(Silver));
        p.setPen(C(White));
        p.drawLine(4, y, 19, y);
        p.drawLine(4, y, 4, y + 6);
        p.setPen(C(Gray));
        p.drawLine(4, y + 6, 19, y + 6);
        p.drawLine(19, y, 19, y + 6);
        p.setPen(C(Black));
        p.drawText(QRect(4, y, 16, 7), Qt::AlignCenter, letters[i]);
    }
}

}  // namespace

int main(int argc, char** argv) {
    // Qt needs the application object before the button letters can be drawn with a font.
    QGuiApplication app(argc, argv);
    const std::string dir = argc > 1 ? argv[1] : ".";
    const std::vector<std::pair<std::string, std::function<void(QPainter&)>>> pictures = {
        {"TQXBAR", Bar},           {"TQXCALENDAR", Calendar},           {"TQXTIMEVIEW", TimeView},
        {"TQXTREEVIEW", TreeView}, {"TQXCONTACTSTABLE", ContactsTable}, {"TQXCTBUTTONSBAR", ButtonsBar}};
    for (const auto& [name, draw] : pictures) {
        QImage image(24, 24, QImage::Format_RGB32);
        image.fill(C(Silver));  // the palette's own background
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing, false);
        draw(p);
        // Painting must be finished before WriteBmp4 reads the pixels.
        p.end();
        const std::string file = dir + "/" + name + ".bmp";
        if (!WriteBmp4(image, file)) {
            std::fprintf(stderr, "Could not write %s\n", file.c_str());
            return 1;
        }
    }
    return 0;
}
