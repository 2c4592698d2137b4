#pragma once

// Shared by the image generators of the toolkit and the application: the
// writer of the PNGs and their resource collection file, the blank canvas
// and the drawings both sets contain.

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPolygonF>
#include <QSaveFile>
#include <QStringList>
#include <QTextStream>

#include <cstdio>

class image_writer {
public:
    // prefix: the resource prefix of the collection, e.g. "/" or "/images".
    image_writer(const QString& root, const QString& prefix) : root_(root), prefix_(prefix) {}

    bool write(const QString& path, const QImage& image)
    {
        const QString file = root_.filePath(path);
        if (!QDir().mkpath(QFileInfo(file).absolutePath())
            || !image.convertToFormat(QImage::Format_ARGB32).save(file, "PNG")) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
            ok_ = false;
            return false;
        }
        paths_ << path;
        return true;
    }

    // The collection lists exactly what was drawn, so the two cannot drift.
    bool write_collection(const QString& name)
    {
        paths_.sort();
        QSaveFile file(root_.filePath(name));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
            return false;
        QTextStream out(&file);
        out << "<!DOCTYPE RCC>\n<RCC version=\"1.0\">\n<qresource prefix=\"" << prefix_ << "\">\n";
        for (const QString& path : paths_)
            out << "    <file>" << path << "</file>\n";
        out << "</qresource>\n</RCC>\n";
        out.flush();
        return file.commit();
    }

    bool ok() const { return ok_; }

private:
    QDir root_;
    QString prefix_;
    QStringList paths_;
    bool ok_ = true;
};

// A transparent image to draw on.
inline QImage blank(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// A folder with its lid lifted, on a 16-pixel grid, in the painter's pen.
inline void draw_open_folder(QPainter& p)
{
    p.drawPolyline(QPolygonF({QPointF(2.0, 13.0), QPointF(2.0, 3.5), QPointF(6.0, 3.5), QPointF(7.5, 5.0),
                              QPointF(12.5, 5.0), QPointF(12.5, 7.0)}));
    p.drawPolygon(QPolygonF({QPointF(2.0, 13.0), QPointF(4.5, 7.5), QPointF(14.5, 7.5), QPointF(12.0, 13.0)}));
}
