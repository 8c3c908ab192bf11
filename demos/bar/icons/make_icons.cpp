// Draws the group bar demo's pictures: the item icons at 32 x 32 and
// 16 x 16 (index 0 today, 1 inbox, 2 contacts, 3 documents, 4 calendar,
// 5 notes, 6 tasks, 7 deleted items) and the three caption pieces (left
// end, middle, right end) at 24 x 31. Run once; the PNG strips it writes are
// kept in ../resources.
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <cstdio>
#include <functional>

namespace {

// The outline colour shared by the icons.
const QColor kInk(40, 40, 48);

// Like the other icon functions, this one draws in a 32 by 32 space with y growing downwards;
// Strip does the scaling.
void Today(QPainter& p) {
    // A sun over a small house: the day's overview.
    p.setPen(QPen(QColor(200, 120, 0), 1.2));
    p.setBrush(QColor(255, 196, 40));
    p.drawEllipse(QPointF(22, 9), 5, 5);
    // Eight rays, 45 degrees apart, run from radius 7 to 9 around the sun's centre, clear of its
    // disc of radius 5. For i = 2 the ray goes from about (22,16) to (22,18), straight down.
    for (int i = 0; i < 8; ++i) {
        double a = i * 3.14159 / 4;
        p.drawLine(QPointF(22 + 7 * std::cos(a), 9 + 7 * std::sin(a)), QPointF(22 + 9 * std::cos(a), 9 + 9 * std::sin(a)));
    }
    QPainterPath roof;
    roof.moveTo(3, 17);
    roof.lineTo(13, 8);
    roof.lineTo(23, 17);
    roof.closeSubpath();
    p.setPen(QPen(kInk, 1.2));
    p.setBrush(QColor(200, 50, 40));
    p.drawPath(roof);
    p.setBrush(QColor(245, 235, 210));
    p.drawRect(QRectF(6, 17, 14, 12));
    p.setBrush(QColor(90, 60, 30));
    p.drawRect(QRectF(11, 21, 5, 8));
}

void Inbox(QPainter& p) {
    QLinearGradient g(0, 14, 0, 29);
    g.setColorAt(0, QColor(120, 160, 220));
    g.setColorAt(1, QColor(40, 80, 160));
    p.setPen(QPen(kInk, 1.2));
    p.setBrush(g);
    QPainterPath tray;
    // The top edge dips from y 17 to 21 between x 10 and 22, which gives the tray its opening.
    tray.moveTo(3, 17);
    tray.lineTo(10, 17);
    tray.lineTo(12, 21);
    tray.lineTo(20, 21);
    tray.lineTo(22, 17);
    tray.lineTo(29, 17);
    tray.lineTo(29, 29);
    tray.lineTo(3, 29);
    tray.closeSubpath();
    p.drawPath(tray);
    p.setBrush(QColor(255, 255, 250));
    p.drawRect(QRectF(8, 4, 16, 11));
    // Two lines from the envelope's upper corners meet at (16,10) and form the flap.
    p.drawLine(QPointF(8, 4), QPointF(16, 10));
    p.drawLine(QPointF(24, 4), QPointF(16, 10));
}

void Contacts(QPainter& p) {
    p.setPen(QPen(kInk, 1.2));
    p.setBrush(QColor(250, 240, 200));
    p.drawRoundedRect(QRectF(3, 6, 26, 20), 2, 2);
    p.setBrush(QColor(90, 130, 200));
    p.drawEllipse(QPointF(11, 13), 3.5, 3.5);
    // Qt counts angles in sixteenths of a degree, so 180 * 16 is half a turn. Only the upper half
    // of the circle appears, y 17 to 23, as shoulders under the head.
    p.drawChord(QRectF(5, 17, 12, 12), 0, 180 * 16);
    p.setPen(QPen(QColor(120, 110, 90), 1.5));
    for (int y : {11, 15, 19}) p.drawLine(QPointF(18, y), QPointF(26, y));
}

// Drawn from back to front: folder back, sheet, folder front. The front starts at y 15 and hides
// the foot of the sheet, which reaches 19, so the sheet seems to stick out.
void Documents(QPainter& p) {
    p.setPen(QPen(kInk, 1.2));
    p.setBrush(QColor(230, 180, 60));
    QPainterPath back;
    back.moveTo(3, 8);
    back.lineTo(12, 8);
    back.lineTo(14, 11);
    back.lineTo(29, 11);
    back.lineTo(29, 28);
    back.lineTo(3, 28);
    back.closeSubpath();
    p.drawPath(back);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(8, 5, 16, 14));
    p.setPen(QPen(QColor(120, 120, 140), 1));
    for (int y : {9, 12, 15}) p.drawLine(QPointF(11, y), QPointF(21, y));
    p.setPen(QPen(kInk, 1.2));
    QLinearGradient g(0, 14, 0, 28);
    g.setColorAt(0, QColor(255, 215, 100));
    g.setColorAt(1, QColor(220, 160, 40));
    p.setBrush(g);
    p.drawRect(QRectF(3, 15, 26, 13));
}

void Calendar(QPainter& p) {
    p.setPen(QPen(kInk, 1.2));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(4, 6, 24, 22));
    p.setBrush(QColor(200, 50, 40));
    p.drawRect(QRectF(4, 6, 24, 6));
    p.setPen(QPen(QColor(90, 90, 110), 1));
    // Three rows of four day cells. The last one starts at (23.5, 23.1) and ends at (26.5, 25.6),
    // inside the page, which ends at 28 both ways.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c) p.drawRect(QRectF(7 + c * 5.5, 14.5 + r * 4.3, 3, 2.5));
    p.setPen(QPen(kInk, 1.6));
    p.drawLine(QPointF(10, 3), QPointF(10, 8));
    p.drawLine(QPointF(22, 3), QPointF(22, 8));
}

void Notes(QPainter& p) {
    p.setPen(QPen(kInk, 1.2));
    p.setBrush(QColor(255, 245, 140));
    p.drawRect(QRectF(6, 4, 20, 24));
    p.setPen(QPen(QColor(160, 140, 60), 1));
    for (int y : {10, 14, 18, 22}) p.drawLine(QPointF(9, y), QPointF(23, y));
    p.setPen(QPen(QColor(60, 60, 200), 2));
    p.drawLine(QPointF(20, 26), QPointF(29, 15));
}

void Tasks(QPainter& p) {
    p.setPen(QPen(kInk, 1.2));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(5, 4, 22, 25));
    for (int i = 0; i < 3; ++i) {
        // Rows start at y 8, 15 and 22. Pen and brush are set anew in each pass because the text
        // line changes the pen.
        double y = 8 + i * 7;
        p.setPen(QPen(kInk, 1));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(8, y, 4, 4));
        p.setPen(QPen(QColor(120, 120, 140), 1));
        p.drawLine(QPointF(15, y + 2), QPointF(24, y + 2));
    }
    p.setPen(QPen(QColor(20, 150, 40), 2.2));
    // Two ticks, 7 units apart like the rows; the third box stays empty.
    p.drawLine(QPointF(7, 9), QPointF(10, 13));
    p.drawLine(QPointF(10, 13), QPointF(16, 4));
    p.drawLine(QPointF(7, 16), QPointF(10, 20));
    p.drawLine(QPointF(10, 20), QPointF(16, 11));
}

void Deleted(QPainter& p) {
    // The gradient runs across, light in the middle, so the can looks round. Its coordinates
    // belong to the picture, not the shape, so body, lid and handle share the same shading.
    QLinearGradient g(6, 0, 26, 0);
    g.setColorAt(0, QColor(150, 160, 170));
    g.setColorAt(0.5, QColor(230, 235, 240));
    g.setColorAt(1, QColor(140, 150, 160));
    p.setPen(QPen(kInk, 1.2));
    p.setBrush(g);
    QPainterPath can;
    can.moveTo(7, 9);
    can.lineTo(25, 9);
    can.lineTo(23, 29);
    can.lineTo(9, 29);
    can.closeSubpath();
    p.drawPath(can);
    p.drawRect(QRectF(5, 6, 22, 3));
    p.drawRect(QRectF(13, 3, 6, 3));
    p.setPen(QPen(QColor(90, 100, 110), 1));
    for (int x : {12, 16, 20}) p.drawLine(QPointF(x, 12), QPointF(x, 26));
}

// The position here is the image index in both strips. Reordering changes the pictures of code
// that uses fixed indexes, such as the 3 in the demo form's drag handler.
const std::function<void(QPainter&)> kIcons[] = {Today, Inbox, Contacts, Documents, Calendar, Notes, Tasks, Deleted};

// Lays the icons side by side in square cells: size 32 gives a 256 by 32 picture, size 16 one of
// 128 by 16.
QImage Strip(int size) {
    int n = int(std::size(kIcons));
    QImage img(size * n, size, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < n; ++i) {
        // Saving and restoring undoes the shift, the scale and the icon's pens and brushes;
        // otherwise the shifts and scales would pile up from icon to icon.
        p.save();
        // The shift must precede the scale to count in real pixels. At size 16, icon 3 starts at
        // 48; the other way round it would start at 24.
        p.translate(i * size, 0);
        p.scale(size / 32.0, size / 32.0);
        kIcons[i](p);
        p.restore();
    }
    return img;
}

// Left end, middle and right end of a rounded caption bar; the left end has
// a small sunken well for the group's colour marker at (11..19, 13..20).
QImage CaptionPieces() {
    const int w = 24, h = 31;
    QImage img(w * 3, h, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 4, 0, h - 3);
    g.setColorAt(0, QColor(250, 250, 252));
    g.setColorAt(0.45, QColor(214, 220, 232));
    g.setColorAt(1, QColor(150, 162, 186));
    QPainterPath bar;
    // One bar spans all three cells, so the ends match the middle. The half-pixel offsets centre
    // the thin outline on whole pixels, and the radius of 9 keeps the corners inside the end
    // cells.
    bar.addRoundedRect(QRectF(1.5, 4.5, w * 3 - 3, h - 8), 9, 9);
    p.setPen(QPen(QColor(90, 100, 125), 1));
    p.setBrush(g);
    p.drawPath(bar);
    p.end();
    // The middle piece is repeated: make it uniform across its width.
    QImage middle = img.copy(w + w / 2, 0, 1, h);
    // Beginning again resets the painter, so antialiasing is off and the lines of the well come
    // out sharp.
    p.begin(&img);
    // Source mode replaces pixels, transparency included. Blending would lay the half-transparent
    // edge of the column over the edge already there and darken it.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    for (int x = w; x < 2 * w; ++x) p.drawImage(x, 0, middle);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    p.setPen(QColor(110, 118, 140));
    p.setBrush(Qt::NoBrush);
    // The outline runs from 10 to 19 across and 12 to 20 down, leaving 8 by 7 pixels inside for
    // the marker that BarDrawGroupCaption fills.
    p.drawRect(10, 12, 9, 8);
    // White lines just outside the lower and right edges make the well look sunken.
    p.setPen(QColor(255, 255, 255));
    p.drawLine(11, 21, 20, 21);
    p.drawLine(20, 13, 20, 21);
    return img;
}

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    std::string dir = argc > 1 ? argv[1] : ".";
    // The chain stops at the first failed save, so later pictures are not written, though earlier
    // ones stay on disk.
    bool ok = Strip(32).save(QString::fromStdString(dir + "/LargeBarImages.png")) &&
              Strip(16).save(QString::fromStdString(dir + "/SmallBarImages.png")) &&
              CaptionPieces().save(QString::fromStdString(dir + "/CaptionImages.png"));
    std::printf(ok ? "written to %s\n" : "could not write to %s\n", dir.c_str());
    return ok ? 0 : 1;
}
