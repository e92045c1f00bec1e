// Turns the program's icon picture (an XPM file) into PNG files of the desktop's icon-theme sizes.
// Sizes that are whole multiples of the picture keep its pixels sharp (each becomes a square
// block); the others are scaled smoothly. Each file is written to a temporary name and renamed,
// so that a failed run leaves no half-written icon.
//
//   noxtel_make_icons PICTURE.xpm OUTDIR SIZE...
// writes OUTDIR/SIZExSIZE/apps/noxtel.png for each SIZE.
#include <QFile>
#include <QImage>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s PICTURE.xpm OUTDIR SIZE...\n", argv[0]);
        return 2;
    }
    QImage picture;
    if (!picture.load(QString::fromLocal8Bit(argv[1]), "XPM")) {
        std::fprintf(stderr, "%s: cannot read the picture %s\n", argv[0], argv[1]);
        return 1;
    }
    picture = picture.convertToFormat(QImage::Format_ARGB32);
    for (int i = 3; i < argc; ++i) {
        char* end = nullptr;
        const long size = std::strtol(argv[i], &end, 10);
        if (end == argv[i] || *end != '\0' || size < 8 || size > 1024) {
            std::fprintf(stderr, "%s: bad size '%s' (8..1024)\n", argv[0], argv[i]);
            return 2;
        }
        const bool sharp = size % picture.width() == 0 && size % picture.height() == 0;
        const QImage icon =
            picture.scaled(int(size), int(size), Qt::IgnoreAspectRatio,
                           sharp ? Qt::FastTransformation : Qt::SmoothTransformation);
        const std::filesystem::path folder = std::filesystem::path(argv[2]) /
                                             (std::to_string(size) + "x" + std::to_string(size)) /
                                             "apps";
        std::error_code error;
        std::filesystem::create_directories(folder, error);
        const std::filesystem::path file = folder / "noxtel.png";
        const std::filesystem::path temporary = folder / ".noxtel.png.part";
        if (error || !icon.save(QString::fromStdString(temporary.string()), "PNG")) {
            std::fprintf(stderr, "%s: cannot write %s\n", argv[0], file.c_str());
            QFile::remove(QString::fromStdString(temporary.string()));
            return 1;
        }
        std::filesystem::rename(temporary, file, error);
        if (error) {
            std::fprintf(stderr, "%s: cannot write %s: %s\n", argv[0], file.c_str(),
                         error.message().c_str());
            return 1;
        }
    }
    return 0;
}
