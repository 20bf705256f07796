// The pictures the build makes for the installation data, and the provisioning list that
// must name every shipped file so that a new user's data folder is complete.
#include "TestEnvironment.h"

#include <QDirIterator>
#include <QImage>
#include <QPainter>
#include <QSet>
#include <QSvgRenderer>

#include <emf2svg.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

namespace {

// Builds each path the tests below open, inside a data directory fixed at compile time. One test
// compares the provisioning list with the files on disk in both directions; the others decode the
// pictures and check their size or sample their pixels.
QString shipped(const QString& relative) { return QStringLiteral(TELMORA_SHIPPED_DATA_DIR "/") + relative; }

TEST(ProvisioningList, NamesEveryShippedLayoutAndPictureAfterItsFolder)
{
    const QByteArray bytes = testenv::readFile(shipped("pliki_katalogi.set"));
    QSet<QString> folders, files;
    // The list is read in one pass and the folder set grows along the way, so the order of lines
    // matters: a file line passes only if its folder's line came earlier.
    for (QByteArray line : bytes.split('\n')) {
        line = line.trimmed();
        if (line.startsWith("<FOLDER>")) {
            folders.insert(QString::fromLatin1(line.mid(8)));
        } else if (line.startsWith("<PLIK>")) {
            // The list writes paths with backslashes. Turning them into slashes lets the name open
            // on every platform and match the names built from the directory scan below, as in
            // grafika\orzel.emf becoming grafika/orzel.emf, whose first section is the folder.
            const QString file = QString::fromLatin1(line.mid(6)).replace('\\', '/');
            if (file.contains('/')) {
                EXPECT_TRUE(folders.contains(file.section('/', 0, 0))) << qPrintable(file) << " before its folder";
            }
            EXPECT_TRUE(QFileInfo::exists(shipped(file))) << qPrintable(file) << " is not shipped";
            files.insert(file);
        }
    }
    for (const char* folder : {"kalibracja", "grafika"}) {
        QDirIterator it(shipped(folder), QDir::Files);
        int count = 0;
        while (it.hasNext()) {
            const QString file = QString::fromLatin1(folder) + '/' + QFileInfo(it.next()).fileName();
            EXPECT_TRUE(files.contains(file)) << qPrintable(file) << " is shipped but not provisioned";
            ++count;
        }
        // A missing or empty folder would run the loop zero times and pass unnoticed.
        EXPECT_GT(count, 0) << folder;
    }
}

TEST(ShippedPictures, HaveTheSizesTheirUsersExpect)
{
    struct Case {
        const char* file;
        int width, height;
    };
    const Case cases[] = {
        {"grafika/sw_str1_prw.bmp", 1031, 1462},        {"grafika/sw_str2_prw.bmp", 1031, 1462},
        {"grafika/arkusz_pionowa_prw.bmp", 1031, 1462}, {"grafika/blankiet_koniec_str1.jpg", 717, 1053},
        {"grafika/blankiet_koniec_str2.jpg", 717, 1200}, {"grafika/blankiet_arkusz_str1.jpg", 717, 1200},
        {"grafika/blankiet_arkusz_str1b.jpg", 717, 1200}, {"grafika/blankiet_arkusz_str2.jpg", 717, 1200},
        {"grafika/blankiet_arkusz_str2b.jpg", 717, 1200}, {"grafika/blankiet_arkusz_str3.jpg", 717, 1200},
        {"grafika/blankiet_arkusz_str3b.jpg", 717, 1200}, {"grafika/blankiet_arkusz_str4.jpg", 717, 1200},
        {"grafika/blankiet_arkusz_str5.jpg", 717, 1200},  {"grafika/blankiet_arkusz_str6.jpg", 717, 1200},
        {"grafika/blankiet_arkusz_str6b.jpg", 717, 1200},
    };
    for (const Case& c : cases) {
        const QImage image(shipped(c.file));
        ASSERT_FALSE(image.isNull()) << c.file;
        EXPECT_EQ(image.size(), QSize(c.width, c.height)) << c.file;
    }
}

// The stamp place is a round outline and nothing else: ink on the circle, none inside.
TEST(ShippedPictures, StampPlaceIsARoundOutlineOnly)
{
    // Converting a null image gives a null image, so the check that follows still catches a failed
    // load.
    const QImage stamp = QImage(shipped("grafika/m_p.bmp")).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(stamp.isNull());
    ASSERT_EQ(stamp.width(), stamp.height());
    const int n = stamp.width();
    // Looks for a dark pixel in a 7 by 7 window, which absorbs rounding of the circle's points.
    // Coordinates are clamped, so windows at the border stay inside the picture.
    auto inkNear = [&](int x, int y) {
        for (int dy = -3; dy <= 3; ++dy)
            for (int dx = -3; dx <= 3; ++dx)
                if (qGray(stamp.pixel(qBound(0, x + dx, n - 1), qBound(0, y + dy, n - 1))) < 128)
                    return true;
        return false;
    };
    int onCircle = 0;
    // Steps of 5 degrees give 72 samples on a circle 2 pixels inside the edge. More than half must
    // meet ink, and at least one must fall in a gap.
    for (int a = 0; a < 360; a += 5) {
        const double r = n / 2.0 - 2;
        onCircle += inkNear(int(n / 2.0 + r * std::cos(a * M_PI / 180)), int(n / 2.0 + r * std::sin(a * M_PI / 180)));
    }
    EXPECT_GT(onCircle, 36) << "a dashed circle along the edge";
    EXPECT_LT(onCircle, 72) << "dashed, not solid";
    // Samples every second pixel within 0.42 of the width from the centre. For a width of 100 that
    // is a radius of 42 against 48 for the outline, which leaves room for the line's thickness.
    for (int y = 0; y < n; y += 2)
        for (int x = 0; x < n; x += 2)
            if (std::hypot(x - n / 2.0, y - n / 2.0) < n * 0.42) {
                ASSERT_GT(qGray(stamp.pixel(x, y)), 128) << "ink inside at " << x << "," << y;
            }
}

// The emblem reads back through libemf2svg, as the program reads it, and draws a white
// figure with a dark outline.
TEST(ShippedPictures, EmblemReadsBackAsAWhiteFigureWithADarkOutline)
{
    QByteArray emf = testenv::readFile(shipped("grafika/orzel.emf"));
    ASSERT_FALSE(emf.isEmpty());
    generatorOptions options{};
    // Makes the library emit the enclosing svg element, which the renderer needs to parse the
    // result as a document.
    options.svgDelimiter = true;
    char* out = nullptr;
    size_t length = 0;
    ASSERT_EQ(emf2svg(emf.data(), size_t(emf.size()), &out, &length, &options), 1);
    // The constructor copies the bytes, so the buffer the library allocated can be freed right
    // after.
    const QByteArray svg(out, qsizetype(length));
    std::free(out);
    QSvgRenderer renderer(svg);
    ASSERT_TRUE(renderer.isValid());

    QImage image(200, 224, QImage::Format_RGB32);
    // This red has a lightness of 120, halfway between its largest and smallest component (200 and
    // 40). Background pixels therefore count neither as white (above 230) nor as dark (below 60).
    image.fill(QColor(200, 40, 50));
    QPainter painter(&image);
    renderer.render(&painter, QRectF(0, 0, 200, 224));
    painter.end();
    int white = 0, dark = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            white += c.lightness() > 230;
            dark += c.lightness() < 60;
        }
    // The area is 44800 pixels, so more than 7466 must be white and more than 1493 dark.
    const int area = image.width() * image.height();
    EXPECT_GT(white, area / 6);
    EXPECT_GT(dark, area / 30);
    // The figure fills its picture: ink reaches near every edge.
    auto inkInRow = [&](int y) {
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) != QColor(200, 40, 50))
                return true;
        return false;
    };
    // Rows 24 and 200 of the 224 must each hold a pixel that differs from the background.
    EXPECT_TRUE(inkInRow(24));
    EXPECT_TRUE(inkInRow(image.height() - 24));
}

} // namespace
