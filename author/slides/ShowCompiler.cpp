/*
 * Turns a slide list into a pack file. BuildShow first runs the length and effect-file checks, so
 * a refusal or a bad effect file throws before the output file is opened. WriteSlides then writes
 * the lead-in, a clear screen in slide 0's colour, and each later slide's palette, effect and
 * viewing time. The screen picture it carries from slide to slide is what the next effect is
 * encoded against. After the slides come audio padding, the size option's packs and, for bin
 * output, padding to a whole sector.
 */
#include "author/slides/ShowCompiler.h"

#include <algorithm>
#include <optional>

#include "author/slides/BlockOrder.h"
#include "author/slides/EffectNames.h"
#include "author/slides/Effects.h"
#include "cdg/FileKind.h"
#include "cdg/PackOutput.h"
#include "cdg/PackTime.h"
#include "cdg/PackWriters.h"
#include "cdg/Refused.h"
#include "cdg/ReplacingFile.h"
#include "cdg/TrackGeometry.h"
#include "cdg/WavFile.h"

namespace slides {
namespace {

// Forwards every pack to the wrapped sink and counts it, so slide ends can be recorded as pack
// counts; the wrapped sink must outlive it.
class CountingSink final : public cdg::PackSink {
public:
    explicit CountingSink(cdg::PackSink& out) : out_(out) {}
    void WritePack(const cdg::Pack& pack) override {
        out_.WritePack(pack);
        ++count_;
    }
    std::int64_t Count() const { return count_; }

private:
    cdg::PackSink& out_;
    std::int64_t count_ = 0;
};

void WriteEmpty(cdg::PackSink& out, std::int64_t packs) {
    for (std::int64_t n = 0; n < packs; ++n) {
        cdg::Create_Pack_Empty(out);
    }
}

// One colour index everywhere: what the screen holds after a clear screen in that colour.
cdg::IndexedPicture Uniform(int index) {
    cdg::IndexedPicture picture;
    picture.pixels.fill(static_cast<std::uint8_t>(index));
    return picture;
}

void WritePaletteAndBorder(cdg::PackSink& out, const Slide& slide) {
    cdg::PaletteSources sources;
    sources.picture = slide.pictures.table;
    cdg::Create_Pack_Colours(out, cdg::PictureSource, sources);
    cdg::Create_Pack_Border(out, static_cast<std::uint8_t>(slide.BorderIndex() & 0xFF));
}

}  // namespace

// For slide 2 of 5 the label reads "2/5 : " followed by the image path, or "Empty Screen" when the
// slide has no image.
std::string ProgressLabel(int i, int count, const Slide& slide) {
    return std::to_string(i) + "/" + std::to_string(count) + " : " +
           (slide.HasImage() ? slide.ImagePath() : std::string("Empty Screen"));
}

// list[0] is read unconditionally, so the list needs at least one slide; slide 0 only supplies the
// opening clear-screen colour. The result holds the pack count after slide 0 and after each later
// slide, counted from the first lead-in pack.
std::vector<std::int64_t> WriteSlides(const SlideList& list, std::int64_t leadIn,
                                      cdg::PackSink& sink, ShowProgress* progress) {
    CountingSink out(sink);
    std::vector<std::int64_t> ends;
    WriteEmpty(out, leadIn);

    // What the screen shows, which every tile is encoded against: a clear screen leaves
    // one colour, whatever the slide's picture holds.
    cdg::IndexedPicture screen = Uniform(BottomLeftIndex(list[0].pictures.reduced));
    cdg::Create_Pack_CLS(out, BottomLeftIndex(list[0].pictures.reduced));
    ends.push_back(out.Count());

    // With only slide 0 the count is 0, so the loop does not run and no progress range is set.
    const int count = list.Count() - 1;
    if (progress != nullptr && count >= 1) {
        progress->SetRange(1, count);
    }
    static const cdg::IndexedPicture blank{};
    for (int i = 1; i <= count; ++i) {
        const Slide& slide = list[i];
        if (progress != nullptr) {
            progress->SetValue(i);
            progress->ShowLabel(ProgressLabel(i, count, slide));
        }
        const std::string effect = UpperCase(slide.Effect());
        const bool fade = effect == UpperCase(FadeEffect);
        // The coarse scrolls bring every tile in over rows or columns they cleared.
        const cdg::IndexedPicture& reference = effect.starts_with("SCROLL") ? blank : screen;
        // Fade sets the colours itself, step by step, so every other effect alone gets the palette
        // and border packs both before and after it.
        if (!fade) {
            WritePaletteAndBorder(out, slide);
        }
        cdg::Create_Pack_Transparency_Off(out);
        if (progress != nullptr) {
            progress->Refresh();
        }
        ApplyEffect(out, slide, reference, list.EffectsFolder());
        if (!fade) {
            WritePaletteAndBorder(out, slide);
        }
        WriteEmpty(out, slide.ViewingTime());
        // After Clear Screen, or Fade without an image, the next effect is encoded against one
        // colour; otherwise it is encoded against this slide's reduced picture.
        screen = EndsCleared(slide) ? Uniform(BottomLeftIndex(slide.pictures.reduced))
                                    : slide.pictures.reduced;
        ends.push_back(out.Count());
    }
    return ends;
}

// Each item is checked alone before the sum, so the message names the first item that is too long.
// The total counts the lead-in, any AddTime packs, the viewing times and, for Fade slides, the
// fade duration, with a negative one counting as 0. It leaves out effect and palette packs.
void CheckShowLength(const SlideList& list, const ShowSettings& settings) {
    const auto refuse = [](const std::string& what) {
        throw cdg::Refused(what + " is longer than " + cdg::MaxTrackText + ".");
    };
    if (settings.leadIn > cdg::MaxTrackPacks) {
        refuse("The lead-in");
    }
    // sizeTime is checked for every option but Minimum, yet only AddTime adds it to the total.
    if (settings.size != SizeOption::Minimum && settings.sizeTime > cdg::MaxTrackPacks) {
        refuse("The time added to the show");
    }
    std::int64_t total = settings.leadIn;
    if (settings.size == SizeOption::AddTime) {
        total += settings.sizeTime;
    }
    for (int n = 1; n < list.Count(); ++n) {
        const std::string slide = "Slide " + std::to_string(n);
        if (list[n].ViewingTime() > cdg::MaxTrackPacks) {
            refuse(slide + "'s viewing time");
        }
        // No window hands over a negative time: a file that holds one is damaged.
        if (list[n].ViewingTime() < 0) {
            throw cdg::Refused(slide + "'s viewing time is negative (" +
                               std::to_string(list[n].ViewingTime()) + " packs).");
        }
        if (list[n].FadeDuration() > cdg::MaxTrackPacks) {
            refuse(slide + "'s fade duration");
        }
        total += list[n].ViewingTime();
        if (SameName(list[n].Effect(), FadeEffect)) {
            total += std::max(list[n].FadeDuration(), 0);
        }
    }
    if (total > cdg::MaxTrackPacks) {
        refuse("The show");
    }
}

// The block order read here is thrown away. The read only lets a bad effect file throw before any
// output is written.
void CheckEffectFiles(const SlideList& list) {
    for (int n = 1; n < list.Count(); ++n) {
        if (IsBlockEffect(list[n].Effect())) {
            ReadBlockOrder(list.EffectsFolder(), list[n].Effect());
        }
    }
}

std::uint32_t BuildShow(const SlideList& list, const ShowSettings& settings,
                        const std::filesystem::path& output, const std::filesystem::path& wav,
                        ShowProgress* progress) {
    CheckShowLength(list, settings);
    CheckEffectFiles(list);
    std::optional<cdg::WavSource> audio;
    if (!wav.empty()) {
        audio.emplace(cdg::WavFileCheck(wav));
    }
    // A wave file forces bin output whatever the extension.
    const bool bin = audio.has_value() || cdg::GetExtension(output.string()) == "bin";
    cdg::ReplacingFile file(output);
    cdg::PackOutput out(file.File(), bin ? cdg::OutputMode::Bin : cdg::OutputMode::Cdg,
                        audio ? &*audio : nullptr);

    WriteSlides(list, settings.leadIn, out, progress);
    if (audio) {
        while (!audio->Exhausted()) {
            cdg::Create_Pack_Empty(out);
        }
    }
    if (settings.size == SizeOption::AddTime) {
        WriteEmpty(out, settings.sizeTime);
    } else if (settings.size == SizeOption::FixedLength) {
        // FixedLength pads to sizeTime packs in all; a show that is already longer gives a count
        // of zero or less, and WriteEmpty then writes nothing.
        WriteEmpty(out, settings.sizeTime - static_cast<std::int64_t>(out.PackCount()));
    }
    if (bin) {
        // The outer modulo turns a count already on a sector boundary into zero instead of a whole
        // extra sector.
        WriteEmpty(out, (cdg::PacksPerSector - out.PackCount() % cdg::PacksPerSector) %
                            cdg::PacksPerSector);
    }
    file.Commit();
    if (audio) {
        audio->Close();
    }
    return out.PackCount();
}

std::string BuildSummary(std::uint32_t packs) {
    return "Length : " + cdg::PackTimeText(packs, "xyz") + " (" + std::to_string(packs) +
           " packs)\n\nDo you wish to play this Slide Show?";
}

}  // namespace slides
