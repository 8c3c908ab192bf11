// Draws the planner demo's pictures: the seven 16 x 16 menu and tool bar
// images (0 reminder, 1 private, 2 delete, 3 about, 4 new item, 5 open,
// 6 save), the 48 x 48 tile of the custom day background and the About
// box's 96 x 96 picture. Run once; the PNGs it writes are kept in
// ../resources.
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <cstdio>
#include <functional>
#include <string>

namespace {

// Shared outline colour, so the pictures look like one set.
const QColor kInk(40, 40, 48);

// Each tool picture draws in a 16 x 16 cell with its origin at the top left; ToolImages moves the
// painter there. Most edges lie on half pixels: a pen 1 wide centred on 3.5 covers exactly 3 to 4
// and stays sharp under antialiasing.
void Reminder(QPainter& p) {
    // A bell.
    p.setPen(QPen(kInk, 1));
    p.setBrush(QColor(245, 200, 60));
    QPainterPath bell;
    bell.moveTo(3.5, 12.5);
    bell.cubicTo(5, 11, 4, 3, 8, 3);
    bell.cubicTo(12, 3, 11, 11, 12.5, 12.5);
    bell.closeSubpath();
    p.drawPath(bell);
    p.drawEllipse(QPointF(8, 13.5), 1.5, 1.5);
    p.drawLine(QPointF(8, 1.5), QPointF(8, 3));
}

void Private(QPainter& p) {
    // A padlock.
    p.setPen(QPen(kInk, 1.5));
    p.setBrush(Qt::NoBrush);
    // Angles are in sixteenths of a degree, anticlockwise from three o'clock, so this is the upper
    // half of the ellipse. It ends at y = 1.5 + 9 / 2 = 6, where the two straight legs begin.
    p.drawArc(QRectF(4.5, 1.5, 7, 9), 0, 180 * 16);
    p.drawLine(QPointF(4.5, 6), QPointF(4.5, 8));
    p.drawLine(QPointF(11.5, 6), QPointF(11.5, 8));
    p.setPen(QPen(kInk, 1));
    p.setBrush(QColor(200, 160, 50));
    // Drawn after the legs, whose ends at y = 8 it covers, since its top edge is at 7.5.
    p.drawRoundedRect(QRectF(2.5, 7.5, 11, 7.5), 1, 1);
    p.setBrush(kInk);
    p.drawEllipse(QPointF(8, 10.7), 1, 1);
}

void Delete(QPainter& p) {
    p.setPen(QPen(QColor(200, 30, 30), 2.6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(3.5, 3.5), QPointF(12.5, 12.5));
    p.drawLine(QPointF(12.5, 3.5), QPointF(3.5, 12.5));
}

void About(QPainter& p) {
    p.setPen(QPen(QColor(20, 60, 140), 1));
    p.setBrush(QColor(60, 110, 210));
    p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(8, 4.8), 1.2, 1.2);
    // With no pen the stem is exactly 2 wide, centred on x = 8 under the dot.
    p.drawRect(QRectF(7, 7, 2, 5.5));
}

void NewItem(QPainter& p) {
    // A page of the planner with a new entry on it.
    p.setPen(QPen(kInk, 1));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(2.5, 1.5, 10, 13));
    p.setPen(QPen(QColor(150, 150, 160), 1));
    // Five ruled lines, at y = 4.5, 6.5, 8.5, 10.5 and 12.5; the entry drawn next hides the middle
    // of those it crosses.
    for (int y = 4; y <= 12; y += 2) p.drawLine(QPointF(4, y + 0.5), QPointF(11, y + 0.5));
    p.setPen(QPen(kInk, 1));
    p.setBrush(QColor(120, 200, 120));
    p.drawRect(QRectF(4.5, 6.5, 6, 3));
    p.setPen(QPen(QColor(30, 140, 40), 2));
    // A plus sign centred on (12.5, 12.25). The default square cap adds half the pen width, so the
    // horizontal bar would reach 15.25 + 1 = 16.25; the clip in ToolImages keeps it out of the
    // next picture.
    p.drawLine(QPointF(12.5, 9.5), QPointF(12.5, 15));
    p.drawLine(QPointF(9.75, 12.25), QPointF(15.25, 12.25));
}

void Open(QPainter& p) {
    p.setPen(QPen(kInk, 1));
    p.setBrush(QColor(230, 190, 90));
    p.drawRect(QRectF(1.5, 3.5, 11, 10));
    p.setBrush(QColor(250, 215, 120));
    QPainterPath lid;
    lid.moveTo(1.5, 13.5);
    lid.lineTo(4.5, 7.5);
    lid.lineTo(15, 7.5);
    lid.lineTo(12.5, 13.5);
    lid.closeSubpath();
    p.drawPath(lid);
}

void Save(QPainter& p) {
    p.setPen(QPen(kInk, 1));
    p.setBrush(QColor(60, 90, 170));
    p.drawRect(QRectF(1.5, 1.5, 13, 13));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(3.5, 1.5, 9, 6));
    p.setBrush(QColor(190, 190, 200));
    p.drawRect(QRectF(4.5, 10.5, 7, 4));
}

QImage ToolImages() {
    // The position in this array is the image's index in the strip. A further picture also needs
    // the strip width and the loop's limit raised.
    const std::function<void(QPainter&)> pictures[] = {Reminder, Private, Delete, About, NewItem, Open, Save};
    QImage strip(16 * 7, 16, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels, so it has to be filled before anything is drawn.
    strip.fill(Qt::transparent);
    QPainter p(&strip);
    p.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < 7; ++i) {
        // The save and restore pair undoes the shift, the clip and the pens of one picture.
        // Without it the shifts would add up: the third picture would start at 0 + 16 + 32 = 48
        // instead of 32.
        p.save();
        p.translate(16 * i, 0);
        p.setClipRect(0, 0, 16, 16);
        pictures[i](p);
        p.restore();
    }
    return strip;
}

// Squared paper in pale blue: quiet behind the items, and seamless when tiled.
QImage DayTile() {
    QImage tile(48, 48, QImage::Format_RGB32);
    tile.fill(QColor(250, 252, 255));
    QPainter p(&tile);
    p.setPen(QColor(222, 232, 246));
    // Lines at 0, 12, 24 and 36. The next tile's line at 0 falls where 48 would be, so the spacing
    // carries on across the seam.
    for (int i = 0; i < 48; i += 12) {
        p.drawLine(i, 0, i, 47);
        p.drawLine(0, i, 47, i);
    }
    // The stronger lines go on the top and left edges only; on all four sides, neighbouring tiles
    // would show them doubled.
    p.setPen(QColor(200, 216, 240));
    p.drawLine(0, 0, 47, 0);
    p.drawLine(0, 0, 0, 47);
    return tile;
}

// A calendar page with a clock in front of it.
QImage AboutPicture() {
    QImage img(96, 96, QImage::Format_ARGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(kInk, 2));
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(8, 12, 64, 62), 4, 4);
    p.setBrush(QColor(200, 40, 40));
    p.drawRoundedRect(QRectF(8, 12, 64, 16), 4, 4);
    p.setPen(QPen(QColor(170, 170, 180), 1));
    // The last column spans x 60 to 67 and the last row y 61 to 66, inside the page's edges at 72
    // and 74. The clock comes later and covers the lower right cells.
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 5; ++c) p.drawRect(QRectF(14 + c * 11.5, 34 + r * 9, 7, 5));
    p.setPen(QPen(kInk, 2));
    p.setBrush(QColor(250, 235, 160));
    p.drawEllipse(QPointF(66, 66), 22, 22);
    p.drawLine(QPointF(66, 66), QPointF(66, 51));
    // The hour hand, about 12.5 long against the minute hand's 15; together they show about four
    // o'clock.
    p.drawLine(QPointF(66, 66), QPointF(77, 72));
    for (int h = 0; h < 12; ++h) {
        p.save();
        p.translate(66, 66);
        // Turns about the clock's centre, which the translation made the origin. For h = 3 the
        // mark at (0, -19) lands at (19, 0), three o'clock.
        p.rotate(h * 30);
        p.drawLine(QPointF(0, -19), QPointF(0, -16));
        p.restore();
    }
    return img;
}

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    const std::string dir = argc > 1 ? argv[1] : ".";
    bool ok = ToolImages().save(QString::fromStdString(dir + "/ManiImages.png"));
    // The save stands before "&& ok", so this picture is still written when an earlier one failed,
    // while the failure is kept for the message and the exit code.
    ok = DayTile().save(QString::fromStdString(dir + "/DayTile.png")) && ok;
    ok = AboutPicture().save(QString::fromStdString(dir + "/AboutPicture.png")) && ok;
    std::printf(ok ? "written to %s\n" : "could not write to %s\n", dir.c_str());
    return ok ? 0 : 1;
}
