// The toolkit's build tool: writes a program's icon pictures as a C++ header
// of plain pixels, which a window shows without an image reader looking for
// its plugins at start-up. Each picture's pixels are 0xAARRGGBB numbers, so
// they read the same on every byte order.
//   embed_icon HEADER NAME PICTURE...   any picture Qt reads, e.g. PNG
#include <QFileInfo>
#include <QImage>

#include <cstdio>
#include <fstream>
#include <string>

int main(int argc, char** argv)
{
    if (argc < 4) {
        std::fputs("usage: embed_icon HEADER NAME PICTURE...\n", stderr);
        return 2;
    }
    std::ofstream header(argv[1]);
    const char* const name = argv[2];
    header << "// Made by embed_icon at build time: do not edit.\n#pragma once\n\n"
              "#include \"toolkit/application.h\"\n\n#include <cstdint>\n\n";
    std::string pictures;
    for (int i = 3; i < argc; ++i) {
        const QImage picture = QImage(QString::fromLocal8Bit(argv[i])).convertToFormat(QImage::Format_ARGB32);
        if (picture.isNull()) {
            std::fprintf(stderr, "embed_icon: cannot read %s\n", argv[i]);
            return 1;
        }
        const std::string pixels = std::string(name) + "_" + std::to_string(i - 3);
        header << "// " << QFileInfo(QString::fromLocal8Bit(argv[i])).fileName().toStdString() << "\n"
               << "inline constexpr std::uint32_t " << pixels << "[] = {";
        char number[16];
        for (int y = 0; y < picture.height(); ++y) {
            header << "\n   ";
            for (int x = 0; x < picture.width(); ++x) {
                std::snprintf(number, sizeof number, " 0x%08x,", picture.pixel(x, y));
                header << number;
            }
        }
        header << "\n};\n";
        pictures += "    {" + std::to_string(picture.width()) + ", " + std::to_string(picture.height()) + ", " +
            pixels + "},\n";
    }
    header << "\ninline constexpr toolkit::IconPicture " << name << "[] = {\n" << pictures << "};\n";
    return header ? 0 : 1;
}
