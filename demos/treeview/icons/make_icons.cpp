// Draws the tree chart demo's node pictures at 16 x 16: index 0 a person,
// 1 a team of two, 2 an office building. Run once; the PNG strip it writes
// is kept in ../resources.
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <cstdio>
#include <functional>
#include <string>

namespace {

const QColor kInk(40, 40, 48);

// Head and shoulders centred on X, in the given shirt colour.
void Figure(QPainter& p, double X, double Scale, const QColor& Shirt) {
    p.setPen(QPen(kInk, 1));
    p.setBrush(Shirt);
    QPainterPath body;
    body.moveTo(X - 5.5 * Scale, 15.5);
    body.cubicTo(X - 5.5 * Scale, 10 * Scale + 1, X + 5.5 * Scale, 10 * Scale + 1, X + 5.5 * Scale, 15.5);
    body.closeSubpath();
    p.drawPath(body);
    p.setBrush(QColor(250, 210, 170));
    p.drawEllipse(QPointF(X, 5.5 * Scale + 0.5), 3.2 * Scale, 3.2 * Scale);
}

void Person(QPainter& p) {
    Figure(p, 8, 1.0, QColor(60, 100, 190));
    // A tie: the one at the top of the chart.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(200, 40, 40));
    QPainterPath tie;
    tie.moveTo(7.2, 10.8);
    tie.lineTo(8.8, 10.8);
    tie.lineTo(9.2, 14.5);
    tie.lineTo(8, 15.5);
    tie.lineTo(6.8, 14.5);
    tie.closeSubpath();
    p.drawPath(tie);
}

void Team(QPainter& p) {
    p.save();
    p.translate(0, 1);
    Figure(p, 11, 0.85, QColor(60, 150, 80));
    p.restore();
    Figure(p, 5.5, 0.9, QColor(230, 150, 40));
}

void Office(QPainter& p) {
    p.setPen(QPen(kInk, 1));
    p.setBrush(QColor(170, 180, 195));
    p.drawRect(QRectF(2.5, 3.5, 8, 12));
    p.setBrush(QColor(130, 145, 165));
    p.drawRect(QRectF(10.5, 7.5, 4, 8));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 230, 120));
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 2; ++col) p.drawRect(QRectF(4 + col * 3.5, 5 + row * 2.5, 2, 1.5));
    p.setBrush(QColor(90, 60, 30));
    p.drawRect(QRectF(5.5, 13, 2, 2.5));
}

QImage Strip() {
    const std::function<void(QPainter&)> pictures[] = {Person, Team, Office};
    QImage strip(16 * 3, 16, QImage::Format_ARGB32);
    strip.fill(Qt::transparent);
    QPainter p(&strip);
    p.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < 3; ++i) {
        p.save();
        p.translate(16 * i, 0);
        p.setClipRect(0, 0, 16, 16);
        pictures[i](p);
        p.restore();
    }
    return strip;
}

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    std::string dir = argc > 1 ? argv[1] : ".";
    bool ok = Strip().save(QString::fromStdString(dir + "/TreeImages.png"));
    std::printf(ok ? "written to %s\n" : "could not write to %s\n", dir.c_str());
    return ok ? 0 : 1;
}
