// gstool show new / build / effects: slide shows from image files to CD+G tracks.

#include <unistd.h>

#include <iostream>

#include "author/slides/BlockOrder.h"
#include "author/slides/EffectNames.h"
#include "author/slides/ImagePreparation.h"
#include "author/slides/PaletteOptimiser.h"
#include "author/slides/ShowCompiler.h"
#include "author/slides/ShowFile.h"
#include "cdg/BinaryFile.h"
#include "cdg/FileKind.h"
#include "cdg/PackTime.h"
#include "cdg/Refused.h"
#include "cdg/TrackGeometry.h"
#include "common/InstallLayout.h"
#include "tools/gstool/Arguments.h"
#include "tools/gstool/Commands.h"
#include "tools/gstool/TerminalProgress.h"
#include "tools/gstool/WrittenFile.h"

namespace gstool {

namespace {

// Reports each slide being drawn on the terminal's progress line.
class ShowTerminalProgress final : public slides::ShowProgress {
public:
    // Adapts the slide builder's progress to the terminal bar. SetValue only keeps the value, and
    // each ShowLabel starts a new line for the slide and draws the bar at the value kept, so the
    // bar moves once per slide label.
    void SetRange(int first, int last) override { bar_.SetRange(first, last); }
    void SetValue(int value) override { value_ = value; }
    void ShowLabel(std::string_view label) override {
        bar_.ShowSource(label);
        bar_.SetValue(value_);
    }

private:
    TerminalProgress bar_;
    int value_ = 0;
};

// The effects folder as the authoring program finds it: FX beside the program, or when
// installed (the program in PREFIX/bin) PREFIX/share/glowsmith/FX.
std::filesystem::path EffectsFolder(const Arguments& parsed) {
    // A given --effects folder wins over the one found beside the program.
    if (const auto folder = parsed.Value("--effects")) {
        return *folder;
    }
    return common::SharedDataFolder(common::ProgramFolder(), "FX");
}

// An absent option gives fallback unchanged; a present one must parse as an integer from 0 to
// cdg::MaxTrackPacks, e.g. --view 600 gives 600 packs.
std::int32_t PacksOption(const Arguments& parsed, const std::string& option,
                         std::int32_t fallback) {
    const auto text = parsed.Value(option);
    if (!text) {
        return fallback;
    }
    const long long packs = Arguments::ParseInteger(option, *text);
    if (packs < 0 || packs > cdg::MaxTrackPacks) {
        throw UsageError(option + " takes 0 to " + std::to_string(cdg::MaxTrackPacks) +
                         " packs (24 hours)");
    }
    return static_cast<std::int32_t>(packs);
}

void CheckKind(const std::string& path, std::initializer_list<std::string_view> kinds) {
    // The path's extension must equal one of kinds, e.g. out.bin passes {"cdg", "bin"}; anything
    // else is refused as not a valid file.
    const std::string kind = cdg::GetExtension(path);
    for (const std::string_view wanted : kinds) {
        if (kind == wanted) {
            return;
        }
    }
    throw cdg::Refused("Not a Valid File:\n" + path);
}

// The chooser's spelling of a known effect name; any other name is an effect file's.
std::string EffectName(const std::string& wanted, const std::filesystem::path& folder) {
    // A listed effect that SameName matches is returned in the list's own spelling, so that
    // spelling is what the show stores. When only an effect file is found, ReadBlockOrder is run
    // for the refusal it raises; if it raises none, the name still ends in the usage error.
    for (const std::string& name : slides::ListEffects(folder)) {
        if (slides::SameName(name, wanted)) {
            return name;
        }
    }
    if (!slides::FindEffectFile(folder, wanted).empty()) {
        slides::ReadBlockOrder(folder, wanted);  // an effect file left out of the list says why
    }
    throw UsageError("unknown effect \"" + wanted + "\" (gstool show effects lists them)");
}

void WarnUnreadable(const slides::Slide& slide) {
    // Only a slide with an image path that could not be read is reported; the slide is kept, not
    // refused.
    if (slide.HasImage() && !slide.pictures.imageRead) {
        std::cerr << "gstool show: cannot read " << slide.ImagePath()
                  << "; it shows as an empty slide\n";
    }
}

// Every option and file is checked before the show is made (palette mode, effect name, viewing
// time, .shw output and each image's existence), so a bad argument writes nothing.
int New(const std::vector<std::string>& args) {
    const Arguments parsed(args, {"-o", "--effect", "--view", "--palette", "--effects"}, {});
    if (parsed.Positional().empty()) {
        throw UsageError("show new needs at least one image");
    }
    const auto output = parsed.Value("-o");
    if (!output) {
        throw UsageError("show new needs -o SHOW.shw");
    }
    const std::string palette = parsed.Value("--palette").value_or("own");
    if (palette != "own" && palette != "shared") {
        throw UsageError("--palette takes own or shared");
    }
    const std::filesystem::path folder = EffectsFolder(parsed);
    std::optional<std::string> effect;
    if (const auto name = parsed.Value("--effect")) {
        effect = EffectName(*name, folder);
        // Every slide made here carries an image, so the Clear Screen effect is refused for them.
        if (slides::SameName(*effect, slides::ClearScreenEffect)) {
            throw UsageError("a Clear Screen slide takes no image");
        }
    }
    const std::int32_t view = PacksOption(parsed, "--view", slides::DefaultViewingTime);
    CheckKind(*output, {"shw"});
    for (const std::string& image : parsed.Positional()) {
        if (!cdg::IsExistingFile(image)) {
            throw cdg::Refused("Not a Valid File:\n" + image);
        }
    }

    // The list starts with the opening screen as slide 0, which the count printed below leaves
    // out; each image becomes a new slide appended after it.
    slides::SlideList list(folder);
    for (const std::string& image : parsed.Positional()) {
        const int n = list.AppendSlide(list.NewSlide(list[list.Current()]));
        slides::Slide& slide = list[n];
        // Stored absolute and normalised, so the saved show does not depend on the directory
        // gstool ran in.
        slide.SetImagePath(std::filesystem::absolute(image).lexically_normal().string());
        if (effect) {
            slide.SetEffect(*effect);
        }
        slide.SetNumber(slides::ViewingTimeField, view);
        slides::CreateAllPix(slide);
        WarnUnreadable(slide);
    }
    // shared optimises one palette over the whole list at once; own makes each slide from 1
    // current in turn and optimises it alone, leaving the opening screen as it is.
    if (palette == "shared") {
        slides::OptimisePalette(list, true);
    } else {
        for (int n = 1; n < list.Count(); ++n) {
            list.SetCurrent(n);
            slides::OptimisePalette(list, false);
        }
    }
    slides::SaveShow(list, *output);
    std::cout << *output << ": " << list.Count() - 1 << " slides after the opening screen\n";
    return ExitOk;
}

int Build(const std::vector<std::string>& args) {
    const Arguments parsed(args, {"-o", "--wav", "--leadin", "--size", "--size-time", "--effects"},
                           {});
    if (parsed.Positional().size() != 1) {
        throw UsageError("show build takes one slide show file");
    }
    const std::string show = parsed.Positional().front();
    const auto output = parsed.Value("-o");
    if (!output) {
        throw UsageError("show build needs -o OUT.cdg or -o OUT.bin");
    }
    const std::string wav = parsed.Value("--wav").value_or("");
    slides::ShowSettings settings;
    // Unlike seq build, the lead-in here defaults to 0 packs; --size-time defaults to
    // slides::DefaultSizeTime.
    settings.leadIn = PacksOption(parsed, "--leadin", 0);
    settings.sizeTime =
        PacksOption(parsed, "--size-time", static_cast<std::int32_t>(slides::DefaultSizeTime));
    const std::string size = parsed.Value("--size").value_or("min");
    if (size == "min") {
        settings.size = slides::SizeOption::Minimum;
    } else if (size == "add") {
        settings.size = slides::SizeOption::AddTime;
    } else if (size == "fixed") {
        settings.size = slides::SizeOption::FixedLength;
    } else {
        throw UsageError("--size takes min, add or fixed");
    }
    CheckKind(show, {"shw"});
    CheckKind(*output, {"cdg", "bin"});
    // Audio needs a .bin output, so --wav together with -o OUT.cdg is a usage error.
    if (!wav.empty() && cdg::GetExtension(*output) != "bin") {
        throw UsageError("a show with audio is a .bin");
    }

    slides::SlideList list(EffectsFolder(parsed));
    slides::LoadShow(list, show);
    // Slide 0 is checked too, so every unreadable image is named before building.
    for (int n = 0; n < list.Count(); ++n) {
        WarnUnreadable(list[n]);
    }
    // What the show file asks for is checked here, so that the refusal names the file.
    try {
        slides::CheckShowLength(list, settings);
        slides::CheckEffectFiles(list);
    } catch (const cdg::Refused& refused) {
        // Only the show path is put in front of the message; the refusal stays a cdg::Refused, so
        // main still exits with ExitRefused.
        throw cdg::Refused(show + ": " + refused.what());
    }
    {
        // Kept in its own block so the bar's line is closed on stderr before ReportWritten prints.
        ShowTerminalProgress progress;
        slides::BuildShow(list, settings, *output, wav, &progress);
    }
    ReportWritten(*output);
    return ExitOk;
}

int Effects(const std::vector<std::string>& args) {
    const Arguments parsed(args, {"--effects"}, {});
    if (!parsed.Positional().empty()) {
        throw UsageError("show effects takes no files");
    }
    std::vector<std::string> leftOut;
    // Names go to stdout one per line and reasons for left-out files go to stderr, so the list can
    // be piped; left-out files do not change the exit code.
    for (const std::string& name : slides::ListEffects(EffectsFolder(parsed), &leftOut)) {
        std::cout << name << "\n";
    }
    for (const std::string& why : leftOut) {
        std::cerr << "gstool show: left out " << why << "\n";
    }
    return ExitOk;
}

}  // namespace

int RunShowCommand(const VerbArguments& args) {
    if (args.empty()) {
        throw UsageError("show needs new, build or effects");
    }
    const std::vector<std::string> rest(args.begin() + 1, args.end());
    if (args.front() == "new") {
        return New(rest);
    }
    if (args.front() == "build") {
        return Build(rest);
    }
    if (args.front() == "effects") {
        return Effects(rest);
    }
    throw UsageError("unknown show command " + args.front());
}

}  // namespace gstool
