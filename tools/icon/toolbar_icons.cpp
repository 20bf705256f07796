// Draws the program's toolbar pictures and writes them, compressed, as the C++ source that
// the program reads them from (src/ui/ToolbarIconPixels.inc): the program then neither draws
// nor decodes a picture at start-up, and shows the same pixels on every system, whatever
// fonts it has.   telmora_toolbar_icons OUT.inc   (cmake --build build --target toolbar-icons)
#include <QByteArray>
#include <QSaveFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QtEndian>

#include <cstdio>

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

// The names in the order of their pictures in the file; the last is what an unknown name gets.
const char* const kNames[] = {"new",          "open",  "save", "school",  "addStudent", "editStudent", "deleteStudent",
                              "editDocument", "print", "help", "contact", "program"};
} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: telmora_toolbar_icons OUT.inc\n");
        return 2;
    }
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QByteArray pixels; // 32 x 32 premultiplied ARGB a picture, each pixel little-endian
    for (const char* name : kNames) {
        QImage image(32, 32, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        draw(p, QString::fromLatin1(name));
        p.end();
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                char le[4];
                qToLittleEndian<quint32>(reinterpret_cast<const quint32*>(image.constScanLine(y))[x], le);
                pixels.append(le, 4);
            }
    }
    const QByteArray packed = qCompress(pixels, 9);
    QByteArray out = "// Written by telmora_toolbar_icons (tools/icon) from its drawings: do not edit.\n"
                     "// The toolbar's pictures, 32 x 32 premultiplied ARGB, little-endian, in this order:\n"
                     "constexpr const char* kToolbarIconNames[] = {";
    for (const char* name : kNames)
        out += QByteArray("\"") + name + "\", ";
    out.chop(2);
    out += "};\n// ... compressed with qCompress.\nconstexpr unsigned char kToolbarIconPixels[] = {";
    for (int i = 0; i < packed.size(); ++i) {
        out += (i % 16 == 0 ? "\n    " : " ") + QByteArray("0x") + QByteArray::number(uchar(packed[i]), 16).rightJustified(2, '0') + ',';
    }
    out += "\n};\n";
    // Written whole, then put in place: a failed run leaves the committed file as it was.
    QSaveFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::WriteOnly) || file.write(out) != out.size() || !file.commit()) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
