#pragma once
// BuildShow: a slide list to one CD+G track, a .cdg pack stream or a .bin file whose
// sectors carry the packs beside silence or the audio of a WAV file.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "author/slides/ShowProgress.h"
#include "author/slides/SlideList.h"
#include "cdg/PackSink.h"

namespace slides {

enum class SizeOption {
    Minimum = 0,      // "Minimum Size"
    AddTime = 1,      // "Add Time to End": sizeTime more packs after the show
    FixedLength = 2,  // "Fixed Length": empty packs up to sizeTime packs in all
};

inline constexpr std::int64_t DefaultSizeTime = 3000;

struct ShowSettings {
    std::int64_t leadIn = 0;  // empty packs before the opening screen
    SizeOption size = SizeOption::Minimum;
    std::int64_t sizeTime = DefaultSizeTime;
};

// The progress label of slide i of a show of `count` slides after slide 0, such as
// "3/12 : /pics/beach.jpg" or "4/12 : Empty Screen".
std::string ProgressLabel(int i, int count, const Slide& slide);

// Writes the lead-in, the opening clear screen and every slide with its palette,
// border, effect and viewing time to `out`. Returns, for slide 0 and for each slide
// after it, the number of packs written once it is fully on screen and its viewing
// time has passed.
std::vector<std::int64_t> WriteSlides(const SlideList& list, std::int64_t leadIn,
                                      cdg::PackSink& out, ShowProgress* progress = nullptr);

// Throws cdg::Refused when the lead-in, the size time, a slide's viewing time or fade
// duration, or all of them together, come to more than cdg::MaxTrackPacks, or when a
// slide's viewing time is negative.
void CheckShowLength(const SlideList& list, const ShowSettings& settings);

// Reads the effect file of every slide's block effect: cdg::FileError, naming the file, for
// one that cannot be read or is not an effect file.
void CheckEffectFiles(const SlideList& list);

// Writes the whole track to `output`: the slides, then with a WAV file (empty path:
// none) as many empty packs as its audio needs, then the size option's packs and, for a
// .bin, up to a whole sector. The output is a .bin when its extension is "bin" or a WAV
// is given, a .cdg otherwise. Refusals (CheckShowLength, CheckEffectFiles, a WAV the reader
// refuses, as its cdg::FileError) come before the output is touched; the output replaces an
// existing file only once it is complete, so a file error on the way (cdg::FileError) leaves that
// file as it was. Returns the number of packs written.
std::uint32_t BuildShow(const SlideList& list, const ShowSettings& settings,
                        const std::filesystem::path& output, const std::filesystem::path& wav,
                        ShowProgress* progress = nullptr);

// "Length : 00:15 : 000 (4500 packs)", an empty line, "Do you wish to play this Slide
// Show?".
std::string BuildSummary(std::uint32_t packs);

}  // namespace slides
