// Writes the national emblem as an enhanced metafile from its vector description.
//
//   telmora_emblem <description> <output.emf>
//
// The description is plain text, one statement per line ("#" starts a comment):
//   canvas W H                       size of the drawing, in its own units
//   style FILL STROKE WIDTH          colours as RRGGBB or "none", outline width
//   mirror on|off                    also draw every following shape mirrored about x = W/2
//   path ... end                     a closed path: lines "M x y", "L x y", "C x1 y1 x2 y2 x y", "Z"
//   feather BX BY TX TY W            a feather from its base to its rounded tip, W wide
//   ellipse CX CY RX RY
// Each shape is filled and outlined with the current style.
#include <libEMF/emf.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Point {
    double x, y;
};

// One path command with its end points and control points in canvas units: one point for M and L,
// three for C, none for Z. Emitter::draw indexes points by these counts without checking, so
// whoever builds a segment must keep to them.
struct Segment {
    char op; // 'M', 'L', 'C', 'Z'
    std::vector<Point> points;
};

struct Style {
    bool fill = true;
    COLORREF fillColour = RGB(255, 255, 255);
    bool stroke = true;
    COLORREF strokeColour = RGB(0, 0, 0);
    // In canvas units, like the coordinates; Emitter scales it to device units.
    int width = 10;
};

// Returns false for a text that is neither "none" nor six characters long. "none" only clears the
// flag and leaves the colour as it was. RGB() is needed because COLORREF keeps red in the lowest
// byte: C82832 becomes RGB(200, 40, 50).
bool parseColour(const std::string& text, bool& on, COLORREF& colour)
{
    if (text == "none") {
        on = false;
        return true;
    }
    if (text.size() != 6)
        return false;
    const unsigned long v = std::stoul(text, nullptr, 16);
    on = true;
    colour = RGB((v >> 16) & 0xff, (v >> 8) & 0xff, v & 0xff);
    return true;
}

// Builds the outline in the feather's own axes: d runs from base to tip, n stands at right angles
// to it. One curve goes up one side to the tip and its mirror image comes back. For base (0,0),
// tip (100,0) and width 20 it starts at (0,7), passes the control points (45,11.5) and (93,10),
// reaches (100,0) and returns to (0,-7). Base and tip must differ, since d is divided by their
// distance.
std::vector<Segment> featherPath(Point base, Point tip, double width)
{
    const double dx = tip.x - base.x, dy = tip.y - base.y;
    const double length = std::hypot(dx, dy);
    const Point d{dx / length, dy / length};
    const Point n{-d.y, d.x};
    auto at = [&](Point from, double along, double across) {
        return Point{from.x + d.x * along + n.x * across, from.y + d.y * along + n.y * across};
    };
    const double h = width / 2;
    return {
        {'M', {at(base, 0, h * 0.7)}},
        {'C', {at(base, length * 0.45, h * 1.15), at(tip, -width * 0.35, h), tip}},
        {'C', {at(tip, -width * 0.35, -h), at(base, length * 0.45, -h * 1.15), at(base, 0, -h * 0.7)}},
        {'Z', {}},
    };
}

// Four cubic curves, one per quarter. Control handles of 0.5523 times the radius make each follow
// the true ellipse closely: around (0,0) with rx 100 and ry 50, the first handle is (100, 27.6).
std::vector<Segment> ellipsePath(Point c, double rx, double ry)
{
    const double k = 0.5523;
    return {
        {'M', {{c.x + rx, c.y}}},
        {'C', {{c.x + rx, c.y + ry * k}, {c.x + rx * k, c.y + ry}, {c.x, c.y + ry}}},
        {'C', {{c.x - rx * k, c.y + ry}, {c.x - rx, c.y + ry * k}, {c.x - rx, c.y}}},
        {'C', {{c.x - rx, c.y - ry * k}, {c.x - rx * k, c.y - ry}, {c.x, c.y - ry}}},
        {'C', {{c.x + rx * k, c.y - ry}, {c.x + rx, c.y - ry * k}, {c.x + rx, c.y}}},
        {'Z', {}},
    };
}

class Emitter {
public:
    Emitter(HDC dc, double scale) : dc_(dc), scale_(scale) {}

    void draw(const std::vector<Segment>& path, const Style& style)
    {
        // The pen width is rounded to whole device units, so 10 at a scale of 0.16 gives 2.
        // Without a stroke or fill the stock null object is selected, so that no leftover pen or
        // brush draws.
        HPEN pen = style.stroke ? CreatePen(PS_SOLID, int(style.width * scale_ + 0.5), style.strokeColour)
                                : static_cast<HPEN>(GetStockObject(NULL_PEN));
        HBRUSH brush = style.fill ? CreateSolidBrush(style.fillColour)
                                  : static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
        HGDIOBJ oldPen = SelectObject(dc_, pen);
        HGDIOBJ oldBrush = SelectObject(dc_, brush);
        BeginPath(dc_);
        for (const Segment& s : path) {
            switch (s.op) {
            case 'M':
                MoveToEx(dc_, x(s.points[0]), y(s.points[0]), nullptr);
                break;
            case 'L':
                LineTo(dc_, x(s.points[0]), y(s.points[0]));
                break;
            case 'C': {
                POINT pts[3];
                for (int i = 0; i < 3; ++i)
                    pts[i] = POINT{x(s.points[i]), y(s.points[i])};
                // The curve begins at the current position, which the previous command left, so
                // only two control points and the end point are passed.
                PolyBezierTo(dc_, pts, 3);
                break;
            }
            case 'Z':
                CloseFigure(dc_);
                break;
            }
        }
        EndPath(dc_);
        // Each of these calls uses up the path, so filling and outlining must happen in one call.
        // A shape with neither reaches StrokePath with the null pen and draws nothing.
        if (style.fill && style.stroke)
            StrokeAndFillPath(dc_);
        else if (style.fill)
            FillPath(dc_);
        else
            StrokePath(dc_);
        // GDI objects must be deselected before they are deleted. Only the pen and brush created
        // above are deleted; stock objects are not ours.
        SelectObject(dc_, oldPen);
        SelectObject(dc_, oldBrush);
        if (style.stroke)
            DeleteObject(pen);
        if (style.fill)
            DeleteObject(brush);
    }

private:
    LONG x(Point p) const { return LONG(std::lround(p.x * scale_)); }
    LONG y(Point p) const { return LONG(std::lround(p.y * scale_)); }
    HDC dc_;
    double scale_;
};

// Works on its own copy, so the stored shape stays as read. On a canvas 1000 wide, x = 300 becomes
// 700.
std::vector<Segment> mirrored(std::vector<Segment> path, double width)
{
    for (Segment& s : path)
        for (Point& p : s.points)
            p.x = width - p.x;
    return path;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <description> <output.emf>\n", argv[0]);
        return 2;
    }
    std::ifstream in(argv[1]);
    if (!in) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }

    // Read everything first: the canvas size decides the metafile's frame.
    struct Shape {
        std::vector<Segment> path;
        Style style;
        bool mirror;
    };
    std::vector<Shape> shapes;
    double width = 1000, height = 1000;
    Style style;
    bool mirror = false;
    std::string line;
    int number = 0;
    // Points at the path being read, or is null outside one. It points into shapes, whose growth
    // could move the elements; that cannot happen while it is set, because every line then goes to
    // the path branch, which adds no shape.
    std::vector<Segment>* open = nullptr;
    // Returns 1 so that a caller can report and leave main in one statement. The output file is
    // created only after parsing, so a faulty description leaves it untouched.
    auto fail = [&](const char* what) {
        std::fprintf(stderr, "%s:%d: %s\n", argv[1], number, what);
        return 1;
    };
    while (std::getline(in, line)) {
        ++number;
        // Cuts a comment anywhere in the line, which is why colours are written without a leading
        // "#".
        if (const auto hash = line.find('#'); hash != std::string::npos)
            line.erase(hash);
        std::istringstream words(line);
        std::string op;
        if (!(words >> op))
            continue;
        if (open) {
            if (op == "end") {
                open = nullptr;
                continue;
            }
            Segment s{op[0], {}};
            // C takes three coordinate pairs, Z none, M and L one.
            const int count = op == "C" ? 3 : op == "Z" ? 0 : 1;
            if (op.size() != 1 || std::string("MLCZ").find(op[0]) == std::string::npos)
                return fail("unknown path command");
            for (int i = 0; i < count; ++i) {
                Point p{};
                if (!(words >> p.x >> p.y))
                    return fail("path command needs coordinates");
                s.points.push_back(p);
            }
            open->push_back(s);
            continue;
        }
        if (op == "canvas") {
            if (!(words >> width >> height))
                return fail("canvas needs a width and a height");
        } else if (op == "style") {
            std::string fill, stroke;
            if (!(words >> fill >> stroke >> style.width) || !parseColour(fill, style.fill, style.fillColour)
                || !parseColour(stroke, style.stroke, style.strokeColour))
                return fail("style needs FILL STROKE WIDTH");
        } else if (op == "mirror") {
            std::string v;
            words >> v;
            mirror = v == "on";
        } else if (op == "path") {
            // Style and mirror are copied into the shape, so later statements affect only the
            // shapes after them.
            shapes.push_back({{}, style, mirror});
            open = &shapes.back().path;
        } else if (op == "feather") {
            Point base{}, tip{};
            double w = 0;
            if (!(words >> base.x >> base.y >> tip.x >> tip.y >> w))
                return fail("feather needs BX BY TX TY W");
            shapes.push_back({featherPath(base, tip, w), style, mirror});
        } else if (op == "ellipse") {
            Point c{};
            double rx = 0, ry = 0;
            if (!(words >> c.x >> c.y >> rx >> ry))
                return fail("ellipse needs CX CY RX RY");
            shapes.push_back({ellipsePath(c, rx, ry), style, mirror});
        } else {
            return fail("unknown statement");
        }
    }
    if (open)
        return fail("path without end");

    // The frame is in hundredths of a millimetre; the drawing in device units of the
    // reference device, scaled so that the canvas fills the frame.
    const double mm = 40.0; // nominal width of the picture
    // The height follows the canvas proportions: 1000 by 1200 gives a frame of 4000 by 4800, or 40
    // by 48 mm.
    RECT frame{0, 0, LONG(mm * 100), LONG(mm * 100 * height / width)};
    // The description is two strings ended by a double null; the literal's own terminator supplies
    // the second one.
    HDC dc = CreateEnhMetaFileA(0, argv[2], &frame, "Telmora\0Orzel\0");
    if (!dc) {
        std::fprintf(stderr, "cannot create %s\n", argv[2]);
        return 1;
    }
    const double dotsPerMm = double(GetDeviceCaps(dc, HORZRES)) / GetDeviceCaps(dc, HORZSIZE);
    // Device units per canvas unit: at 4 dots per mm and a canvas 1000 wide, 40 * 4 / 1000 = 0.16.
    const double scale = mm * dotsPerMm / width;
    SetPolyFillMode(dc, WINDING);
    Emitter emitter(dc, scale);
    // Shapes are drawn in file order, so later ones cover earlier ones, and a mirrored copy comes
    // directly after its original.
    for (const Shape& s : shapes) {
        emitter.draw(s.path, s.style);
        if (s.mirror)
            emitter.draw(mirrored(s.path, width), s.style);
    }
    // Closing ends the device context and completes the file; the handle it returns is then
    // released, which leaves the file on disk.
    HENHMETAFILE metafile = CloseEnhMetaFile(dc);
    if (!metafile) {
        std::fprintf(stderr, "cannot write %s\n", argv[2]);
        return 1;
    }
    DeleteEnhMetaFile(metafile);
    return 0;
}
