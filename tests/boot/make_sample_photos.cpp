// Writes small JPEG photos for the screenshot script: make_sample_photos DIR N
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>

#include <cstdio>

int main(int argc, char* argv[])
{
    // Exactly two arguments are required; any other count prints the usage and exits with 2, which
    // keeps it apart from 1 for a failed write.
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <folder> <count>\n", argv[0]);
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    // A count that is not a number reads as 0, so no photo is written and the program still exits
    // with 0.
    const int count = QString::fromLocal8Bit(argv[2]).toInt();
    QDir().mkpath(folder);
    for (int i = 0; i < count; ++i) {
        QImage image(320, 240, QImage::Format_RGB32);
        QPainter painter(&image);
        QLinearGradient sky(0, 0, 0, 240);
        // The hue moves 37 degrees per photo, so neighbours differ: i = 10 gives 370 % 360 = 10 at
        // the top and 50 at the bottom.
        sky.setColorAt(0, QColor::fromHsv((i * 37) % 360, 90, 230));
        sky.setColorAt(1, QColor::fromHsv((i * 37 + 40) % 360, 140, 90));
        painter.fillRect(image.rect(), sky);
        painter.end();
        // Numbers start at 4711 and step by 3, padded to four digits: i = 2 gives IMG_4717.JPG.
        const QString name = QStringLiteral("%1/IMG_%2.JPG").arg(folder).arg(4711 + i * 3, 4, 10, QLatin1Char('0'));
        if (!image.save(name, "JPG", 80)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(name));
            return 1;
        }
    }
    return 0;
}
