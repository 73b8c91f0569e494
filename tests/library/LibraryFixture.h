#pragma once
// A small library made by the test: a few dozen files that show each rule of the scanner,
// with the bad files of every kind, in two roots named by two patterns.

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "library/Library.h"
#include "library/tags/FfmpegTagReader.h"
#include "tests/library/ZipMaker.h"
#include "tests/support/TestFiles.h"

namespace testing_support {

using Bytes = std::vector<std::uint8_t>;

// `packs` packs of graphics that differ with `seed`.
inline Bytes CdgBytes(int packs, int seed) {
    Bytes bytes(static_cast<std::size_t>(packs) * 24, 0);
    for (std::size_t i = 0; i < bytes.size(); i += 24) {
        bytes[i] = 9;
        bytes[i + 1] = 6;
        bytes[i + 4] = static_cast<std::uint8_t>(seed + i / 24);
    }
    return bytes;
}

class LibraryFixture {
public:
    LibraryFixture();

    // The library file, opened with FFmpeg's tags.
    std::unique_ptr<library::Library> Open(library::LibraryOptions options = {});
    std::string Path(const std::string& relative) const { return (dir.Path() / relative).string(); }
    // A path the library gives, from the test's folder (links in it are not followed).
    std::string Relative(const std::string& path) const {
        return std::filesystem::path(path)
            .lexically_relative(std::filesystem::canonical(dir.Path()))
            .string();
    }
    void Write(const std::string& relative, const Bytes& bytes);
    void WriteZip(const std::string& relative, const std::vector<ZipItem>& items);
    // The library with both roots added and scanned.
    std::unique_ptr<library::Library> Scanned(library::LibraryOptions options = {});

    TempDir dir;
    std::string db;
    std::string vendors;  // root of vendor discs, the default pattern
    std::string titles;   // root named "{title} - {artist}"
    Bytes mp3;            // a short sound with no tags
    Bytes taggedMp3;      // one tagged "Tag Artist" / "Tag Title"
    library::FfmpegTagReader tags;
};

inline LibraryFixture::LibraryFixture()
    : db(dir.File("library.db")), vendors(dir.File("vendors")), titles(dir.File("titles")) {
    std::filesystem::create_directories(vendors);
    std::filesystem::create_directories(titles);
    MakeSine(dir.File("plain.mp3"), 440, 0.2);
    Ffmpeg({"-f", "lavfi", "-i", "sine=frequency=440:duration=0.2", "-metadata",
            "artist=Tag Artist", "-metadata", "title=Tag Title", dir.File("tagged.mp3")});
    mp3 = ReadBytes(dir.File("plain.mp3"));
    taggedMp3 = ReadBytes(dir.File("tagged.mp3"));
}

inline void LibraryFixture::Write(const std::string& relative, const Bytes& bytes) {
    std::filesystem::create_directories(std::filesystem::path(Path(relative)).parent_path());
    WriteBytes(Path(relative), bytes);
}

inline void LibraryFixture::WriteZip(const std::string& relative,
                                     const std::vector<ZipItem>& items) {
    Write(relative, MakeZip(items));
}

inline std::unique_ptr<library::Library> LibraryFixture::Open(library::LibraryOptions options) {
    options.path = db;
    options.tags = &tags;
    return std::make_unique<library::Library>(std::move(options));
}

inline std::unique_ptr<library::Library> LibraryFixture::Scanned(library::LibraryOptions options) {
    auto library = Open(std::move(options));
    if (library->Roots().empty()) {
        library->AddRoot(vendors);
        library->AddRoot(titles, "{title} - {artist}");
    }
    library->StartScan();
    library->WaitForScan();
    return library;
}

}  // namespace testing_support
