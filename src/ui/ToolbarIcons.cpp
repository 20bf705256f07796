#include "ui/ToolbarIcons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {
const QColor kInk(40, 52, 72);
const QColor kPaper(250, 250, 245);
const QColor kBlue(52, 101, 164);
const QColor kGreen(78, 154, 6);
const QColor kRed(204, 0, 0);
const QColor kGold(237, 212, 0);

void page(QPainter& p, QRectF r)
{
    QPainterPath path;
    path.moveTo(r.left(), r.top());
    path.lineTo(r.right() - 7, r.top());
    path.lineTo(r.right(), r.top() + 7);
    path.lineTo(r.right(), r.bottom());
    path.lineTo(r.left(), r.bottom());
    path.closeSubpath();
    p.setBrush(kPaper);
    p.setPen(QPen(kInk, 1.5));
    p.drawPath(path);
    p.drawLine(QPointF(r.right() - 7, r.top()), QPointF(r.right() - 7, r.top() + 7));
    p.drawLine(QPointF(r.right() - 7, r.top() + 7), QPointF(r.right(), r.top() + 7));
}

void textLines(QPainter& p, QRectF r, int count)
{
    p.setPen(QPen(QColor(120, 130, 150), 1.5));
    for (int i = 0; i < count; ++i) {
        double y = r.top() + 11 + i * 4.5;
        p.drawLine(QPointF(r.left() + 4, y), QPointF(r.right() - 4, y));
    }
}

void person(QPainter& p, QPointF at)
{
    p.setPen(QPen(kInk, 1.5));
    p.setBrush(kBlue);
    p.drawEllipse(QRectF(at.x() - 5, at.y(), 10, 10));
    QPainterPath body;
    body.moveTo(at.x() - 10, at.y() + 24);
    body.cubicTo(at.x() - 10, at.y() + 12, at.x() + 10, at.y() + 12, at.x() + 10, at.y() + 24);
    body.closeSubpath();
    p.drawPath(body);
}

void badge(QPainter& p, QPointF c, const QColor& color, const QString& sign)
{
    p.setPen(QPen(Qt::white, 1));
    p.setBrush(color);
    p.drawEllipse(c, 7, 7);
    QPen pen(Qt::white, 2.5);
    pen.setCapStyle(Qt::RoundCap);
    p.setPen(pen);
    if (sign == "+") {
        p.drawLine(c + QPointF(-4, 0), c + QPointF(4, 0));
        p.drawLine(c + QPointF(0, -4), c + QPointF(0, 4));
    } else if (sign == "x") {
        p.drawLine(c + QPointF(-3, -3), c + QPointF(3, 3));
        p.drawLine(c + QPointF(-3, 3), c + QPointF(3, -3));
    }
}

void pencil(QPainter& p, QPointF tip)
{
    p.save();
    p.translate(tip);
    p.rotate(-45);
    p.setPen(QPen(kInk, 1));
    p.setBrush(kGold);
    p.drawRect(QRectF(4, -3, 16, 6));
    p.setBrush(QColor(230, 190, 150));
    QPolygonF cone{QPointF(0, 0), QPointF(4, -3), QPointF(4, 3)};
    p.drawPolygon(cone);
    p.restore();
}

void draw(QPainter& p, const QString& name)
{
    const QRectF doc(6, 2, 20, 28);
    if (name == "new") {
        page(p, doc);
        badge(p, QPointF(24, 24), kGreen, "+");
    } else if (name == "open") {
        p.setPen(QPen(kInk, 1.5));
        p.setBrush(QColor(233, 185, 110));
        p.drawRect(QRectF(2, 8, 26, 20));
        p.setBrush(QColor(252, 233, 79));
        QPolygonF flap{QPointF(6, 14), QPointF(30, 14), QPointF(26, 28), QPointF(2, 28)};
        p.drawPolygon(flap);
    } else if (name == "save") {
        p.setPen(QPen(kInk, 1.5));
        p.setBrush(kBlue);
        p.drawRoundedRect(QRectF(3, 3, 26, 26), 2, 2);
        p.setBrush(kPaper);
        p.drawRect(QRectF(8, 3, 16, 10));
        p.setBrush(QColor(200, 200, 200));
        p.drawRect(QRectF(9, 18, 14, 11));
    } else if (name == "school") {
        p.setPen(QPen(kInk, 1.5));
        p.setBrush(QColor(193, 125, 17));
        p.drawRect(QRectF(5, 13, 22, 16));
        p.setBrush(kRed);
        QPolygonF roof{QPointF(2, 14), QPointF(16, 4), QPointF(30, 14)};
        p.drawPolygon(roof);
        p.setBrush(kPaper);
        for (double x : {8.0, 20.0})
            p.drawRect(QRectF(x, 17, 4, 4));
        p.drawRect(QRectF(14, 21, 4, 8));
    } else if (name == "addStudent" || name == "editStudent" || name == "deleteStudent") {
        person(p, QPointF(13, 4));
        if (name == "addStudent")
            badge(p, QPointF(24, 24), kGreen, "+");
        else if (name == "deleteStudent")
            badge(p, QPointF(24, 24), kRed, "x");
        else
            pencil(p, QPointF(19, 29));
    } else if (name == "editDocument") {
        page(p, doc);
        textLines(p, doc, 4);
        pencil(p, QPointF(17, 29));
    } else if (name == "print") {
        p.setPen(QPen(kInk, 1.5));
        p.setBrush(kPaper);
        p.drawRect(QRectF(9, 3, 14, 10));
        p.setBrush(QColor(186, 189, 182));
        p.drawRoundedRect(QRectF(2, 12, 28, 12), 2, 2);
        p.setBrush(kPaper);
        p.drawRect(QRectF(9, 20, 14, 10));
        p.setBrush(kGreen);
        p.drawEllipse(QPointF(26, 16), 1.5, 1.5);
    } else if (name == "help") {
        p.setPen(QPen(kInk, 1.5));
        p.setBrush(kBlue);
        p.drawEllipse(QRectF(3, 3, 26, 26));
        QFont f("Liberation Sans");
        f.setPixelSize(20);
        f.setBold(true);
        p.setFont(f);
        p.setPen(Qt::white);
        p.drawText(QRectF(3, 3, 26, 26), Qt::AlignCenter, "?");
    } else if (name == "contact") {
        p.setPen(QPen(kInk, 1.5));
        p.setBrush(kPaper);
        p.drawRect(QRectF(2, 7, 28, 19));
        p.drawLine(QPointF(2, 7), QPointF(16, 18));
        p.drawLine(QPointF(30, 7), QPointF(16, 18));
    } else { // "program": a certificate with a seal
        page(p, doc);
        textLines(p, doc, 3);
        p.setPen(QPen(kInk, 1));
        p.setBrush(kRed);
        p.drawEllipse(QPointF(21, 24), 5, 5);
    }
}
} // namespace

QIcon toolbarIcon(const QString& name)
{
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    draw(p, name);
    p.end();
    return QIcon(pixmap);
}
