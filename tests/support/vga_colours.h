// The sixteen colours of the VGA palette, for the tests that look at what Qt draws for us.
#pragma once

#include <QtGui/QImage>

#include <set>

// The colours a picture uses that are not among the sixteen of the VGA palette.
inline std::set<QRgb> ColoursBeyondVga(const QImage& image) {
    static const std::set<QRgb> vga = {
        qRgb(0, 0, 0),       qRgb(128, 0, 0),   qRgb(0, 128, 0),   qRgb(128, 128, 0),
        qRgb(0, 0, 128),     qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(192, 192, 192),
        qRgb(128, 128, 128), qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(255, 255, 0),
        qRgb(0, 0, 255),     qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 255)};
    std::set<QRgb> beyond;
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < rgb.height(); ++y)
        for (int x = 0; x < rgb.width(); ++x)
            if (!vga.count(rgb.pixel(x, y) | 0xFF000000u))
                beyond.insert(rgb.pixel(x, y));
    return beyond;
}
