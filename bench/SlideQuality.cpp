// gs_slide_quality: the pictures and figures of scripts/bench-slides.sh.
//   compose DIR IMAGE...  writes each image's composed slide picture (the defaults of a
//                         new slide: fit, centred, black background) as DIR/NNN.png
//   psnr DIR              compares, for every DIR/NNN.png, our 16-colour reduction (its
//                         own optimised palette, dithered and not) and ImageMagick's
//                         (DIR/NNN-im.png dithered, DIR/NNN-im-plain.png not) with the
//                         composed picture, as the CD+G screen shows them (4 bits a
//                         component) and at full 8 bits.

#include <QImage>
#include <QString>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "author/slides/ImagePreparation.h"
#include "author/slides/PaletteOptimiser.h"
#include "author/slides/SlideList.h"

namespace {

using Picture = std::vector<std::array<int, 3>>;  // 288 x 192 colours

// Builds DIR/NNN<suffix>.png with the number padded to three digits. For example, n 7 with suffix
// "-im" gives DIR/007-im.png, and n 1000 gives DIR/1000.png.
std::string Numbered(const std::filesystem::path& dir, int n, const char* suffix) {
    char name[32];
    std::snprintf(name, sizeof name, "%03d%s.png", n, suffix);
    return (dir / name).string();
}

// The component as the screen shows it: the high four bits, times 17.
int Shown(int component) {
    // The integer division drops the low four bits, and the times 17 spreads the sixteen levels
    // over 0..255. For example, 200 gives 12 × 17 = 204 and 15 gives 0.
    return component / 16 * 17;
}
// The nearest level the screen can show.
int Nearest(int component) {
    // Rounds to the closest multiple of 17 rather than truncating. For example, 9 gives 17 / 17 ×
    // 17 = 17 where Shown gives 0, and 255 gives 263 / 17 = 15, so 255 again.
    return (component + 8) / 17 * 17;
}

// Reads pixels row by row, top to bottom, which is the order CreatePalPic's index list is compared
// in. A file Qt cannot read gives a null image and so an empty picture.
Picture Read(const std::string& path) {
    const QImage image =
        QImage(QString::fromStdString(path)).convertToFormat(QImage::Format_RGB888);
    Picture picture;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = image.pixel(x, y);
            picture.push_back({qRed(c), qGreen(c), qBlue(c)});
        }
    }
    return picture;
}

// Works on a copy, so the caller's picture keeps its 8-bit values for the full-depth score.
Picture Map(const Picture& picture, int (*level)(int)) {
    Picture mapped = picture;
    for (auto& c : mapped) {
        for (int& v : c) {
            v = level(v);
        }
    }
    return mapped;
}

// Sums squared differences over the pixels both pictures hold and divides by three components per
// reference pixel. Identical pictures give a capped 99 dB instead of infinity. For example, an MSE
// of 1 gives 10·log10(65025) ≈ 48.13 dB.
double Psnr(const Picture& reference, const Picture& picture) {
    double sum = 0;
    for (std::size_t i = 0; i < reference.size() && i < picture.size(); ++i) {
        for (int c = 0; c < 3; ++c) {
            const double d =
                reference[i][static_cast<std::size_t>(c)] - picture[i][static_cast<std::size_t>(c)];
            sum += d * d;
        }
    }
    const double mse = sum / (3.0 * static_cast<double>(reference.size()));
    return mse == 0 ? 99.0 : 10.0 * std::log10(255.0 * 255.0 / mse);
}

// Each image gets a slide of its own in a fresh list. The composed picture that CreateAllPix
// builds with the new slide's settings is saved as NNN.png, numbered from 000 in argument order.
// The first failed save stops the run with 1.
int Compose(const std::filesystem::path& dir, int count, char** images) {
    slides::SlideList list;
    for (int n = 0; n < count; ++n) {
        slides::Slide& slide = list[list.AddSlide(true)];
        slide.SetImagePath(images[n]);
        slides::CreateAllPix(slide);
        const imaging::RgbaImage& composed = slide.pictures.composed;
        QImage out(composed.width, composed.height, QImage::Format_RGB888);
        for (int y = 0; y < composed.height; ++y) {
            for (int x = 0; x < composed.width; ++x) {
                const imaging::Rgb c = composed.At(x, y);
                out.setPixel(x, y, qRgb(c.red, c.green, c.blue));
            }
        }
        if (!out.save(QString::fromStdString(Numbered(dir, n, "")))) {
            std::fprintf(stderr, "cannot write %s\n", Numbered(dir, n, "").c_str());
            return 1;
        }
    }
    return 0;
}

// Totals of per-picture PSNR; they are divided by the picture count only when printed.
struct Scores {
    double shown = 0;  // as the screen shows it
    double full = 0;   // at 8 bits
};

// Reads DIR/000.png, 001.png and so on, stopping at the first missing number. Each composed
// picture is loaded back as a one-slide list, so OptimisePalette chooses a palette for that
// picture alone. Index 0 of each score array is undithered and index 1 is dithered.
int Compare(const std::filesystem::path& dir) {
    Scores ours[2];
    Scores theirs[2];
    Scores theirsNearest[2];
    int count = 0;
    for (int n = 0; std::filesystem::exists(Numbered(dir, n, "")); ++n, ++count) {
        const Picture composed = Read(Numbered(dir, n, ""));
        slides::SlideList list;
        slides::Slide& slide = list[list.AddSlide(true)];
        slide.SetImagePath(Numbered(dir, n, ""));
        slides::CreateAllPix(slide);
        slides::OptimisePalette(list, false);
        for (int dither = 0; dither < 2; ++dither) {
            slide.SetFlag(slides::DitherField, dither == 1);
            slides::CreatePalPic(slide);
            Picture reduced;
            // The reduced picture is one palette index per pixel, turned back into colours through
            // the slide's own table.
            for (const std::uint8_t index : slide.pictures.reduced.pixels) {
                const cdg::ColourValue c = slide.pictures.table[index];
                reduced.push_back({cdg::RedOf(c), cdg::GreenOf(c), cdg::BlueOf(c)});
            }
            ours[dither].shown += Psnr(composed, Map(reduced, Shown));
            ours[dither].full += Psnr(composed, reduced);

            // The dithered pass compares with NNN-im.png and the undithered pass with
            // NNN-im-plain.png.
            const Picture im = Read(Numbered(dir, n, dither == 1 ? "-im" : "-im-plain"));
            theirs[dither].shown += Psnr(composed, Map(im, Shown));
            theirs[dither].full += Psnr(composed, im);
            // The nearest-level mapping is scored only as the screen shows it, because at 8 bits
            // it would equal the plain convert row.
            theirsNearest[dither].shown += Psnr(composed, Map(im, Nearest));
        }
    }
    // Zero means DIR/000.png itself was missing.
    if (count == 0) {
        std::fprintf(stderr, "no pictures in %s\n", dir.c_str());
        return 1;
    }
    std::printf("Mean PSNR over %d composed pictures, 16 colours each (dB):\n", count);
    std::printf("                                  dithered   undithered\n");
    // Prints the dithered total then the undithered total, each divided by the picture count to
    // give means.
    const auto row = [count](const char* what, double a, double b) {
        std::printf("  %-30s %8.2f   %8.2f\n", what, a / count, b / count);
    };
    row("ours, as the screen shows it", ours[1].shown, ours[0].shown);
    row("convert, high four bits", theirs[1].shown, theirs[0].shown);
    row("convert, nearest level", theirsNearest[1].shown, theirsNearest[0].shown);
    // Subtracts whichever convert mapping scored the higher total, so after division it is the
    // mean margin over the better one.
    row("ours minus best convert",
        ours[1].shown - std::max(theirs[1].shown, theirsNearest[1].shown),
        ours[0].shown - std::max(theirs[0].shown, theirsNearest[0].shown));
    row("ours, stored 8-bit colours", ours[1].full, ours[0].full);
    row("convert, 8-bit colours", theirs[1].full, theirs[0].full);
    return 0;
}

}  // namespace

// "compose DIR" with no images writes nothing and succeeds. "psnr" takes exactly one directory.
// Anything else prints usage and exits with 2.
int main(int argc, char** argv) {
    if (argc >= 3 && std::string(argv[1]) == "compose") {
        return Compose(argv[2], argc - 3, argv + 3);
    }
    if (argc == 3 && std::string(argv[1]) == "psnr") {
        return Compare(argv[2]);
    }
    std::fprintf(stderr, "usage: gs_slide_quality compose DIR IMAGE... | psnr DIR\n");
    return 2;
}
