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
#include "library/Sqlite.h"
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
    // Opens what the tests closed, so that the folder can go.
    ~LibraryFixture() {
        std::error_code error;
        std::filesystem::permissions(Path("titles/closed"), std::filesystem::perms::owner_all,
                                     error);
    }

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
    // The tracks of both roots: every kind of track, and every kind of bad file.
    void MakeTracks();
    // The library with both roots added and scanned.
    std::unique_ptr<library::Library> Scanned(library::LibraryOptions options = {});

    TempDir dir;
    std::string db;
    std::string vendors;               // root of vendor discs, the default pattern
    std::string titles;                // root named "{title} - {artist}"
    Bytes mp3;                         // a short sound with no tags
    Bytes taggedMp3;                   // one tagged "Tag Artist" / "Tag Title"
    Bytes letItBe = CdgBytes(300, 1);  // in a zip and, copied, beside it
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

inline void LibraryFixture::MakeTracks() {
    namespace fs = std::filesystem;
    const auto zip = [this](const std::string& path, const std::string& stem, const Bytes& cdg,
                            const Bytes& audio) {
        WriteZip(path, {DeflatedItem(stem + ".cdg", cdg), StoredItem(stem + ".mp3", audio)});
    };
    zip("vendors/SC/SC1001-01 - The Beatles - Let It Be.zip", "a", letItBe, mp3);
    zip("vendors/PHM/PHM0501 - Beatles, The - Let It Be.zip", "b", CdgBytes(320, 2), mp3);
    Write("vendors/SC/SC1002 - Beyoncé - Halo.cdg", CdgBytes(200, 3));
    Write("vendors/SC/sc1002 - beyoncé - halo.MP3", mp3);
    Bytes bin(75 * 2448, 0);  // one second
    Write("vendors/SC/SC1003-02 - Queen - Bohemian Rhapsody.bin", bin);
    // With the shadow copies macOS puts in the zips it makes.
    WriteZip("vendors/SC/SC1004 - Someone - Halo Of Stars.zip",
             {DeflatedItem("c.cdg", CdgBytes(210, 4)), StoredItem("c.mp3", mp3),
              StoredItem("__MACOSX/._c.cdg", Bytes(120, 0)), StoredItem("._c.mp3", Bytes(120, 0))});
    // Member names in CP437 from DOS; the zip's own name gives no artist.
    ZipItem dosCdg = DeflatedItem(
        "SC1005 - M\x94tley Cr\x81"
        "e - Home Sweet Home.cdg",
        CdgBytes(220, 5));
    ZipItem dosMp3 = StoredItem(
        "SC1005 - M\x94tley Cr\x81"
        "e - Home Sweet Home.mp3",
        mp3);
    dosCdg.madeBy = dosMp3.madeBy = 0;
    WriteZip("vendors/DOS/SC1005.zip", {dosCdg, dosMp3});
    WriteZip("vendors/multi/Party Pack.zip",
             {DeflatedItem("disc/01 - Abba - Waterloo.cdg", CdgBytes(230, 6)),
              StoredItem("disc/01 - Abba - Waterloo.mp3", mp3),
              DeflatedItem("disc/02 - Abba - SOS.CDG", CdgBytes(240, 7)),
              StoredItem("disc/02 - Abba - SOS.ogg", mp3)});
    zip("vendors/untagged/track07.zip", "track07", CdgBytes(250, 8), taggedMp3);
    Write("vendors/untagged/Some Song.cdg", CdgBytes(260, 9));
    Write("vendors/untagged/Some Song.mp3", mp3);
    Write("vendors/zip64/SC1006 - Zip Sixty - Four.zip",
          MakeZip({StoredItem("x.cdg", CdgBytes(270, 10)), StoredItem("x.mp3", mp3)}, {true, ""}));
    Write("vendors/copies/Let It Be.cdg", letItBe);
    Write("vendors/copies/Let It Be.mp3", mp3);

    zip("titles/Waterloo - Abba.zip", "Waterloo - Abba", CdgBytes(280, 11), mp3);
    Bytes cut = MakeZip({DeflatedItem("t.cdg", CdgBytes(100, 12)), StoredItem("t.mp3", mp3)});
    cut.resize(cut.size() / 2);
    Write("titles/bad/truncated.zip", cut);
    WriteZip("titles/bad/no cdg.zip", {StoredItem("song.mp3", mp3)});
    WriteZip("titles/bad/no audio.zip", {StoredItem("song.cdg", CdgBytes(10, 13))});
    ZipItem deflate64 = StoredItem("song.cdg", CdgBytes(10, 14));
    deflate64.method = 9;  // what Windows writes for large files, and libzip cannot read
    WriteZip("titles/bad/deflate64.zip", {deflate64, StoredItem("song.mp3", mp3)});
    Write("titles/bad/song.cdg", CdgBytes(10, 15));
    Write("titles/bad/song.mp3", mp3);
    testing_support::Run("zip", {"-q", "-j", "-P", "secret", Path("titles/bad/encrypted.zip"),
                                 Path("titles/bad/song.cdg"), Path("titles/bad/song.mp3")});
    fs::remove(Path("titles/bad/song.cdg"));
    fs::remove(Path("titles/bad/song.mp3"));
    Write("titles/bad/not a zip.zip", Bytes(100, 'x'));
    Write("titles/bad/empty.zip", {});
    Write("titles/bad/alone.cdg", CdgBytes(10, 16));
    Write("titles/bad/lonely.ogg", mp3);
    Write("titles/bad/blank.cdg", {});
    Write("titles/bad/blank.mp3", mp3);
    Write("titles/bad/short.bin", Bytes(100, 0));
    Write("titles/bad/notes.txt", Bytes(10, 'n'));
    ::mkfifo(Path("titles/bad/waiting.zip").c_str(), 0644);
    fs::create_directory_symlink(".", Path("titles/bad/loop"));
    WriteZip("titles/bad/locked.zip", {StoredItem("s.cdg", CdgBytes(10, 17))});
    fs::permissions(Path("titles/bad/locked.zip"), fs::perms::none);
    Write("titles/closed/inside.zip", letItBe);
    fs::permissions(Path("titles/closed"), fs::perms::none);
}

}  // namespace testing_support
