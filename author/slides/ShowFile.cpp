#include "author/slides/ShowFile.h"

#include <array>
#include <optional>
#include <string>

#include "author/slides/EffectNames.h"
#include "author/slides/ImagePreparation.h"
#include "author/slides/ShowPaths.h"
#include "cdg/BinaryFile.h"
#include "cdg/Refused.h"
#include "cdg/ReplacingFile.h"

namespace slides {
namespace {

constexpr std::string_view Header = "[Slideshow]";
// No line of a slide show file comes near this; a longer one is not a slide show file.
constexpr std::size_t MaxLineBytes = 65536;

}  // namespace

// Lines ended by CR LF, CR or LF, read a block at a time.
class ShowReader::Lines {
public:
    explicit Lines(const std::filesystem::path& path)
        : file_(cdg::BinaryFile::OpenRead(path)), path_(path) {}

    // The next line, or nothing at the end of the file.
    std::optional<std::string> Next() {
        int c = Get();
        if (c < 0) {
            return std::nullopt;
        }
        std::string line;
        while (c >= 0 && c != '\r' && c != '\n') {
            if (line.size() >= MaxLineBytes) {
                throw cdg::Refused(NotValidShowFile(path_));
            }
            line.push_back(static_cast<char>(c));
            c = Get();
        }
        if (c == '\r' && Peek() == '\n') {
            Get();
        }
        return line;
    }

    std::string Required() {
        std::optional<std::string> line = Next();
        if (!line) {
            throw cdg::Refused(NotValidShowFile(path_));
        }
        return std::move(*line);
    }

private:
    int Peek() {
        if (next_ == end_) {
            end_ = file_.ReadAt(offset_, buffer_);
            offset_ += end_;
            next_ = 0;
        }
        return next_ < end_ ? buffer_[next_] : -1;
    }
    int Get() {
        const int c = Peek();
        if (c >= 0) {
            ++next_;
        }
        return c;
    }

    cdg::BinaryFile file_;
    std::filesystem::path path_;
    std::array<std::uint8_t, 16384> buffer_{};
    std::size_t next_ = 0;
    std::size_t end_ = 0;
    std::uint64_t offset_ = 0;
};

namespace {

// A whole number alone on its line, blanks allowed around it.
std::optional<std::int64_t> WholeNumber(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    const auto last = text.find_last_not_of(" \t");
    if (first == std::string_view::npos) {
        return std::nullopt;
    }
    text = text.substr(first, last - first + 1);
    std::size_t i = text.front() == '-' || text.front() == '+' ? 1 : 0;
    if (i == text.size() || text.size() - i > 9) {
        return std::nullopt;
    }
    std::int64_t value = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') {
            return std::nullopt;
        }
        value = value * 10 + (text[i] - '0');
    }
    return text.front() == '-' ? -value : value;
}

void ReadFields(ShowReader::Lines& reader, Slide& slide, int fields,
                const std::filesystem::path& showFile) {
    for (int field = 0; field < fields; ++field) {
        const std::string line = reader.Required();
        if (field == ImagePathField) {
            slide.SetImagePath(MakeAbsolutePath(line, showFile));
        } else if (field == EffectField) {
            slide.SetEffect(EffectFromFileText(line));
        } else {
            slide.SetText(field, line);
        }
    }
}

}  // namespace

std::string NotValidShowFile(const std::filesystem::path& path) {
    return std::string(NotValidFileMessage) + ":\n" + path.string();
}

void SaveShow(const SlideList& list, const std::filesystem::path& path) {
    std::string text;
    const auto line = [&text](std::string_view value) {
        text.append(value);
        text.append("\r\n");
    };
    line(Header);
    line(std::to_string(list.Count()));
    line(std::to_string(FieldCount));
    for (int n = 0; n < list.Count(); ++n) {
        for (int field = 0; field < FieldCount; ++field) {
            line(field == ImagePathField ? MakeRelativePath(list[n].ImagePath(), path)
                                         : list[n].Text(field));
        }
    }
    cdg::ReplacingFile file(path);
    file.File().Append(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
    file.Commit();
}

ShowReader::ShowReader(const std::filesystem::path& path)
    : lines_(std::make_unique<Lines>(path)), path_(path) {
    const std::optional<std::string> header = lines_->Next();
    if (!header || !SameName(*header, Header)) {
        throw cdg::Refused(NotValidShowFile(path_));
    }
}

ShowReader::~ShowReader() = default;

void ShowReader::ReadCounts() {
    const std::optional<std::int64_t> slides = WholeNumber(lines_->Required());
    const std::optional<std::int64_t> fields = WholeNumber(lines_->Required());
    if (!slides || !fields || *slides < 0 || *fields < 0 || *fields > FieldCount) {
        throw cdg::Refused(NotValidShowFile(path_));
    }
    if (*slides > MaxSlides) {
        throw cdg::Refused(std::vector<std::string>{
            NotValidShowFile(path_),
            "A slide show holds at most " + std::to_string(MaxSlides) + " slides."});
    }
    // Slides without fields would be thousands of empty slides from a few bytes. A count
    // larger than the file holds is found when the file ends: the slides before stay.
    if (*slides > 1 && *fields == 0) {
        throw cdg::Refused(NotValidShowFile(path_));
    }
    slides_ = static_cast<int>(*slides);
    fields_ = static_cast<int>(*fields);
}

void ShowReader::ReadSlide(Slide& slide) {
    ReadFields(*lines_, slide, fields_, path_);
}

void LoadShow(SlideList& list, const std::filesystem::path& path) {
    ShowReader reader(path);
    list.SelectAll();
    list.RemoveSelected();
    // Slide 0 starts afresh, so nothing of the previous show stays in it, also when the
    // file ends before slide 0 is whole.
    list[0] = list.OpeningSlide();
    CreateAllPix(list[0]);
    reader.ReadCounts();
    // Each slide is read into a record of its own and joins the list only when whole: a
    // slide the file ends inside is not kept. The count sizes nothing.
    for (int i = 0; i < reader.SlideCount(); ++i) {
        Slide slide = i == 0 ? list.OpeningSlide() : list.NewSlide(list[list.Last()]);
        reader.ReadSlide(slide);
        CreateAllPix(slide);
        if (i == 0) {
            list[0] = std::move(slide);
        } else {
            list.AppendSlide(std::move(slide));
        }
    }
    list.SetCurrent(list.Last());
}

}  // namespace slides
