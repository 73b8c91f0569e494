#pragma once
// The slide show file (.shw): "[Slideshow]", the number of slides, the number of fields
// per slide (40), then every field of every slide on a line of its own, CR LF at the
// end of each line. Pictures are not stored; loading rebuilds them from the images.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "author/slides/SlideList.h"

namespace slides {

inline constexpr std::string_view NotValidFileMessage = "Not a Valid File";
// How a file that is not a slide show file is refused: "Not a Valid File:", a line break
// and the path.
std::string NotValidShowFile(const std::filesystem::path& path);

// Reads a slide show file's lines into slides, without building their pictures: the
// parser behind LoadShow.
class ShowReader {
public:
    // Opens the file and reads its header: cdg::Refused(NotValidShowFile) when it is
    // not one, cdg::FileError when it cannot be opened.
    explicit ShowReader(const std::filesystem::path& path);
    ~ShowReader();
    ShowReader(const ShowReader&) = delete;
    ShowReader& operator=(const ShowReader&) = delete;

    // Reads the slide and field counts; refuses counts that are not whole numbers, more
    // fields than a slide has, more slides than MaxSlides, or several slides without
    // fields (cdg::Refused). A file shorter than its counts is found by ReadSlide.
    void ReadCounts();
    int SlideCount() const { return slides_; }
    // Reads the next slide's fields over `slide`; fields the file does not carry keep
    // their values. cdg::Refused when the file ends early.
    void ReadSlide(Slide& slide);

    class Lines;  // the file's lines, read a block at a time

private:
    std::unique_ptr<Lines> lines_;
    std::filesystem::path path_;
    int slides_ = 0;
    int fields_ = 0;
};

// Writes every slide of the list. File errors throw cdg::FileError.
void SaveShow(const SlideList& list, const std::filesystem::path& path);

// Replaces the list's slides with those of the file and makes the last one current.
// Slide 0 is read over a fresh opening slide and every later slide over a new empty slide
// made from the one before it, so nothing of the previous show stays. A file that does
// not start with the header throws cdg::Refused(NotValidShowFile) and leaves the list
// as it was; a file that ends before its slide count or holds impossible counts throws
// the same, leaving the slides read whole (the one it ends inside is not kept) and the
// last of them current. A file that cannot be opened throws cdg::FileError.
void LoadShow(SlideList& list, const std::filesystem::path& path);

}  // namespace slides
