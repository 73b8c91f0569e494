// gs_make_demo OUTDIR: writes the demo track a new user first plays, as demo.cdg,
// demo.wav and the two combined in demo.bin.

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <optional>

#include "author/tracks/ConversionTools.h"
#include "cdg/BinaryFile.h"
#include "cdg/PackDecoder.h"
#include "cdg/PackOutput.h"
#include "cdg/PackWriters.h"
#include "cdg/TileEncoder.h"
#include "demo/DemoAudio.h"
#include "demo/DemoPictures.h"
#include "demo/DemoSong.h"

namespace {

// The screen is brought up to date as often as the player repaints a busy stream.
constexpr std::int64_t FramePacks = cdg::RepaintInterval;

// Writes packs in time: waits with empty packs, reloads the colour table when it changes,
// and sends only the tiles in which the screen differs from the picture due.
class TrackPainter {
public:
    explicit TrackPainter(cdg::PackOutput& out) : out_(out) {}

    std::int64_t Now() const { return out_.PackCount(); }

    void WaitUntil(std::int64_t pack) {
        while (Now() < pack) {
            cdg::Create_Pack_Empty(out_);
        }
    }

    void LoadPalette(const demo::Palette& colours) {
        if (loaded_ == colours) {
            return;
        }
        sources_.picture = colours;
        cdg::Create_Pack_Colours(out_, cdg::PictureSource, sources_);
        loaded_ = colours;
    }

    // Sends changed tiles, top row first, until `deadline`; the rest goes out on later
    // calls, so a whole new picture unrolls down the screen. The last tile may run up to
    // three packs past the deadline.
    void Paint(const cdg::IndexedPicture& picture, std::int64_t deadline) {
        cdg::TileEncoder encoder(picture, screen_);
        for (int row = 1; row <= cdg::TileRows - 2; ++row) {
            for (int column = 1; column <= cdg::TileColumns - 2; ++column) {
                if (!TileDiffers(picture, column, row)) {
                    continue;
                }
                if (Now() >= deadline) {
                    return;
                }
                encoder.CreateTile(out_, column, row, -1, -1, 0, 0);
                CopyTile(picture, column, row);
            }
        }
    }

private:
    template <typename Visit>
    static void ForEachPixel(int column, int row, Visit visit) {
        const int left = cdg::TileWidth * (column - 1);
        const int top = cdg::TileHeight * (row - 1);
        for (int y = top; y < top + cdg::TileHeight; ++y) {
            for (int x = left; x < left + cdg::TileWidth; ++x) {
                visit(x, y);
            }
        }
    }

    bool TileDiffers(const cdg::IndexedPicture& picture, int column, int row) const {
        bool differs = false;
        ForEachPixel(column, row, [&](int x, int y) {
            differs = differs || picture.At(x, y) != screen_.At(x, y);
        });
        return differs;
    }

    void CopyTile(const cdg::IndexedPicture& picture, int column, int row) {
        ForEachPixel(column, row, [&](int x, int y) { screen_.At(x, y) = picture.At(x, y); });
    }

    cdg::PackOutput& out_;
    cdg::PaletteSources sources_;
    std::optional<demo::Palette> loaded_;
    // What the screen shows: blank after the clear screen of colour 0.
    cdg::IndexedPicture screen_{};
};

void WriteGraphics(const std::filesystem::path& path) {
    cdg::BinaryFile file = cdg::BinaryFile::Create(path);
    cdg::PackOutput out(file, cdg::OutputMode::Cdg);
    TrackPainter painter(out);
    demo::DemoPictures pictures;

    // Lead-in, then a clean screen and colours before anything is drawn.
    constexpr std::int64_t SetupPacks = 20;
    painter.WaitUntil(demo::TitlePack - SetupPacks);
    cdg::Create_Pack_CLS(out, demo::Night);
    painter.LoadPalette(demo::PaletteAt(painter.Now()));
    cdg::Create_Pack_Border(out, demo::Night);
    cdg::Create_Pack_Transparency_Off(out);

    for (std::int64_t frame = demo::TitlePack; frame + FramePacks <= demo::TrackPacks;
         frame += FramePacks) {
        painter.WaitUntil(frame);
        painter.LoadPalette(demo::PaletteAt(painter.Now()));
        // A tile started late in a frame may spill into the next, never past the end.
        const std::int64_t deadline =
            std::min(frame + FramePacks, demo::TrackPacks - cdg::MaxTilePacks + 1);
        painter.Paint(pictures.PictureAt(painter.Now()), deadline);
    }
    painter.WaitUntil(demo::TrackPacks);
    file.Close();
}

void MakeDemo(const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder);
    const auto cdgPath = folder / "demo.cdg";
    const auto wavPath = folder / "demo.wav";
    WriteGraphics(cdgPath);
    demo::WriteWav(wavPath, demo::SynthesiseSong());
    tracks::CreateBin(tracks::CombineMode::CdgAndWav, cdgPath.string(), wavPath.string(),
                      (folder / "demo.bin").string());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: gs_make_demo OUTDIR\n";
        return 2;
    }
    try {
        MakeDemo(argv[1]);
    } catch (const cdg::Refused& refused) {
        for (const std::string& message : refused.Messages()) {
            std::cerr << "gs_make_demo: " << message << "\n";
        }
        return 1;
    } catch (const std::exception& error) {
        std::cerr << "gs_make_demo: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
