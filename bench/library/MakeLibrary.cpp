// make_library OUT [--scale F] [--audio FILE] [--seed N]: a synthetic karaoke library for
// scripts/bench-library.sh. At scale 1: 150 000 zips (a .cdg and an audio member each),
// 45 000 loose .cdg + audio pairs and 5 000 .bin images in four roots, one for each common
// naming pattern; names with accents and articles, CP437 member names, about 1 % bad files of
// a dozen kinds, 5 % of songs in several versions, a few exact copies. The graphics are a few
// random packs and then empty ones, 2.5 to 5 minutes long: zip members are deflated, loose
// files sparse, so the library takes little room. Writes OUT/roots.txt (path, tab, pattern)
// and OUT/queries.txt (1000 searches of one to three typed prefixes).

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <string>
#include <vector>

#include "tests/library/ZipMaker.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;
using testing_support::ZipItem;

// Bytes in one CD+G pack.
constexpr int PackBytes = 24;
// Number of distinct zero tails that MakeTails precomputes and GraphicsOf chooses among.
constexpr int Tails = 1000;

struct Song {
    std::string artist;
    std::string title;
};

struct Root {
    std::string name;
    std::string pattern;
};

// Each name also picks the naming form in Stem, and its pattern is written to roots.txt.
const Root Roots[] = {{"discs", "{disc} - {artist} - {title}"},
                      {"tracks", "{disc}-{track} - {artist} - {title}"},
                      {"artists", "{artist} - {title}"},
                      {"titles", "{title} - {artist}"}};

// Word strings together one to three of these.
const char* const Syllables[] = {
    "ka", "ri", "mo", "len", "tar", "shi", "be", "yon", "ce",  "la",  "mi", "do", "ra",  "van",
    "ko", "zu", "pe", "ter", "son", "al",  "ex", "an",  "der", "ma",  "na", "ro", "lin", "ston",
    "ey", "gu", "fe", "wil", "har", "bo",  "ne", "sa",  "ti",  "vel", "qu", "os"};
// Titles draw each word from here half the time and otherwise from Word.
const char* const Common[] = {
    "Love", "You",       "Me",      "My",    "Heart",  "Baby",  "Night", "Time", "Way",  "Don't",
    "Stop", "Dance",     "Girl",    "Boy",   "All",    "One",   "Never", "Your", "Life", "Like",
    "Want", "Come",      "Back",    "Home",  "Little", "Man",   "World", "More", "Know", "Tonight",
    "Rain", "Fire",      "Blue",    "Sweet", "Dream",  "Light", "Down",  "Up",   "Let",  "It",
    "Be",   "Yesterday", "Forever", "Tears", "Kiss",   "Wild"};
// Accented letters CP437 can hold, in UTF-8 and in CP437.
const std::pair<const char*, char> Accents[] = {{"é", '\x82'}, {"ü", '\x81'}, {"ö", '\x94'},
                                                {"ñ", '\xA4'}, {"á", '\xA0'}, {"ó", '\xA2'},
                                                {"è", '\x8A'}, {"ä", '\x84'}, {"ç", '\x87'}};
// Used as the folder under each root and as the letters of the disc id.
const char* const Vendors[] = {"SC", "PHM", "ZOOM", "SF", "CB", "DK", "THM", "MRH"};

// All choices come from random_ in a fixed order, so the same seed and scale give the same names
// and layout. Graphics come from a generator seeded by the track index alone. MakeTails must run
// before any CdgItem, which indexes tailStreams_ and tailCrcs_.
class Maker {
public:
    Maker(fs::path out, double scale, Bytes audio, std::uint64_t seed)
        : out_(std::move(out)), scale_(scale), audio_(std::move(audio)), random_(seed) {}

    void Run();

private:
    // Never less than one. For example, scale 0.01 gives 1500 zips and 450 pairs.
    int Count(int full) const { return std::max(1, static_cast<int>(full * scale_)); }
    // Returns 0..n−1; n must be positive.
    int Pick(int n) { return static_cast<int>(random_() % static_cast<std::uint64_t>(n)); }
    bool Chance(double p) { return std::uniform_real_distribution<>(0, 1)(random_) < p; }
    std::string Word();
    std::string Capitalised(std::string word);
    void MakeSongs(int count);
    void MakeTails();
    // The graphics of track `track`: a few packs of its own, then empty ones.
    struct Graphics {
        // The packs written out literally.
        Bytes head;
        // An index into tailStreams_ and tailCrcs_; it sets how many zero packs follow the head.
        int tail = 0;
    };
    Graphics GraphicsOf(std::uint64_t track);
    // For example, a 10-pack head with tail 0 gives 240 + 24 × 45000 = 1 080 240 bytes.
    std::uint64_t Bytes(const Graphics& g) const { return g.head.size() + TailBytes(g.tail); }
    // 45000 packs is 150 s at 300 packs a second. Tail 999 adds 44955 packs, giving 89955 packs,
    // just under 300 s.
    std::uint64_t TailBytes(int tail) const {
        return static_cast<std::uint64_t>(PackBytes) * (45000 + tail * 45);
    }
    ZipItem CdgItem(const std::string& name, const Graphics& g);
    std::string Folder(const Root& root, const std::string& vendor, int index);
    std::string Stem(const Root& root, const Song& song, const std::string& vendor, int disc,
                     int track, bool unparsable);
    std::string Cp437(const std::string& utf8);
    void WriteFile(const fs::path& path, const ::Bytes& bytes);
    void WriteSparse(const fs::path& path, const ::Bytes& head, std::uint64_t size);
    void WriteZip(const fs::path& path, const std::string& stem, const Graphics& g);
    void WriteBad(int index);
    void WriteQueries();

    fs::path out_;
    double scale_;
    ::Bytes audio_;
    std::mt19937_64 random_;
    std::vector<Song> songs_;
    std::vector<::Bytes> tailStreams_;
    // The CRC-32 of each tail's zeros, kept so CdgItem can combine it with a head's CRC without
    // rebuilding the zeros.
    std::vector<std::uint32_t> tailCrcs_;
    std::vector<int> folderFill_ = std::vector<int>(64, 0);
    // Counts WriteFile calls for the closing report.
    int files_ = 0;
};

// One word in twenty has its first vowel replaced by an accented UTF-8 letter taken from Accents.
std::string Maker::Word() {
    std::string word;
    const int syllables = 1 + Pick(3);
    for (int i = 0; i < syllables; ++i) {
        word += Syllables[Pick(std::size(Syllables))];
    }
    if (Chance(0.05)) {
        const auto at = word.find_first_of("aeiou");
        if (at != std::string::npos) {
            word.replace(at, 1, Accents[Pick(std::size(Accents))].first);
        }
    }
    return word;
}

// Expects a non-empty word. An accented first letter starts with a byte above 0x7F, which toupper
// leaves unchanged here.
std::string Maker::Capitalised(std::string word) {
    word[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(word[0])));
    return word;
}

// Makes one artist per twelve songs. Of those, 60 % get a second word and 10 % an article, which
// goes after the name in three cases of ten, as in "Karimo, The".
void Maker::MakeSongs(int count) {
    std::vector<std::string> artists;
    for (int i = 0; i < count / 12; ++i) {
        std::string artist = Capitalised(Word());
        if (Chance(0.6)) {
            artist += " " + Capitalised(Word());
        }
        if (Chance(0.1)) {
            artist = Chance(0.3) ? artist + ", The" : "The " + artist;
        }
        artists.push_back(artist);
    }
    for (int i = 0; i < count; ++i) {
        std::string title;
        const int words = 1 + Pick(4);
        for (int w = 0; w < words; ++w) {
            title +=
                (w > 0 ? " " : "") +
                (Chance(0.5) ? std::string(Common[Pick(std::size(Common))]) : Capitalised(Word()));
        }
        // Songs take artists uniformly, so each artist has about twelve songs.
        songs_.push_back(
            {artists[static_cast<std::size_t>(Pick(static_cast<int>(artists.size())))], title});
    }
}

// Tail t holds 45000 + 45·t zero packs. Deflating zeros at level 9 shrinks a megabyte or two to a
// few kilobytes. Window bits of −15 give raw deflate with no zlib header, as zip members hold.
void Maker::MakeTails() {
    // Each tail is a deflate stream of its own: it follows a head flushed to a byte boundary.
    for (int t = 0; t < Tails; ++t) {
        const ::Bytes zeros(TailBytes(t), 0);
        z_stream stream{};
        deflateInit2(&stream, 9, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY);
        ::Bytes out(deflateBound(&stream, static_cast<uLong>(zeros.size())));
        stream.next_in = const_cast<Bytef*>(zeros.data());
        stream.avail_in = static_cast<uInt>(zeros.size());
        stream.next_out = out.data();
        stream.avail_out = static_cast<uInt>(out.size());
        // The buffer is sized by deflateBound, so one Z_FINISH call completes the stream;
        // total_out then trims the buffer.
        deflate(&stream, Z_FINISH);
        out.resize(stream.total_out);
        out.shrink_to_fit();
        deflateEnd(&stream);
        tailStreams_.push_back(std::move(out));
        tailCrcs_.push_back(
            static_cast<std::uint32_t>(crc32(0, zeros.data(), static_cast<uInt>(zeros.size()))));
    }
}

Maker::Graphics Maker::GraphicsOf(std::uint64_t track) {
    // Seeded from the track alone, so a copy that passes its source's index gets byte-identical
    // graphics.
    std::mt19937_64 own(track * 7919 + 17);
    Graphics g;
    // Writes 1 to 32 packs of command 9 with instruction 6 or 38. Data bytes 4..19 are masked to
    // six bits. Bytes 2, 3 and 20..23 stay zero.
    const int packs = 1 + static_cast<int>(own() % 32);
    g.head.resize(static_cast<std::size_t>(packs * PackBytes));
    for (int p = 0; p < packs; ++p) {
        std::uint8_t* pack = g.head.data() + p * PackBytes;
        pack[0] = 9;
        pack[1] = static_cast<std::uint8_t>(own() % 2 == 0 ? 6 : 38);  // tile, normal or XOR
        for (int i = 4; i < 20; ++i) {
            pack[i] = static_cast<std::uint8_t>(own() & 0x3F);
        }
    }
    g.tail = static_cast<int>(own() % Tails);
    return g;
}

// The member is declared as method 8 (deflate) with the full uncompressed size. Its stored data is
// the deflated head followed by a shared tail stream.
ZipItem Maker::CdgItem(const std::string& name, const Graphics& g) {
    ZipItem item;
    item.name = name;
    item.method = 8;
    item.size = Bytes(g);
    z_stream stream{};
    deflateInit2(&stream, 6, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
    ::Bytes head(deflateBound(&stream, static_cast<uLong>(g.head.size())) + 16);
    stream.next_in = const_cast<Bytef*>(g.head.data());
    stream.avail_in = static_cast<uInt>(g.head.size());
    stream.next_out = head.data();
    stream.avail_out = static_cast<uInt>(head.size());
    // A full flush ends the head on a byte boundary without a final block and resets the
    // dictionary. The separately made tail stream can then follow it directly and decode as the
    // zero packs.
    deflate(&stream, Z_FULL_FLUSH);
    head.resize(stream.total_out);
    deflateEnd(&stream);
    item.stored = head;
    item.stored.insert(item.stored.end(), tailStreams_[g.tail].begin(), tailStreams_[g.tail].end());
    const auto headCrc = crc32(0, g.head.data(), static_cast<uInt>(g.head.size()));
    // crc32_combine joins the head's CRC with the tail's, given the tail's length, so the zeros
    // never need to be summed again.
    item.crc = static_cast<std::uint32_t>(
        crc32_combine(headCrc, tailCrcs_[g.tail], static_cast<z_off_t>(TailBytes(g.tail))));
    return item;
}

// The index goes a thousand to a folder; for example, index 2500 lands in .../2. The folders are
// created as needed.
std::string Maker::Folder(const Root& root, const std::string& vendor, int index) {
    // A thousand files to a folder, in folders by vendor.
    const fs::path folder = out_ / root.name / vendor / std::to_string(index / 1000);
    fs::create_directories(folder);
    return folder.string();
}

// Unparsable stems fit no pattern: half are "Track N" and half join artist and title with an
// underscore. The tracks root zero-pads the track, as in "SC1234-07 - Artist - Title". Any root
// not named earlier gets the title-first form.
std::string Maker::Stem(const Root& root, const Song& song, const std::string& vendor, int disc,
                        int track, bool unparsable) {
    if (unparsable) {
        return Chance(0.5) ? "Track " + std::to_string(track) : song.artist + "_" + song.title;
    }
    const std::string discId = vendor + std::to_string(disc);
    char number[8];
    std::snprintf(number, sizeof number, "%02d", track);
    if (root.name == "discs") {
        return discId + " - " + song.artist + " - " + song.title;
    }
    if (root.name == "tracks") {
        return discId + "-" + number + " - " + song.artist + " - " + song.title;
    }
    if (root.name == "artists") {
        return song.artist + " - " + song.title;
    }
    return song.title + " - " + song.artist;
}

// Word only inserts letters from Accents, so this turns every non-ASCII letter in a generated stem
// into one CP437 byte and copies the rest unchanged.
std::string Maker::Cp437(const std::string& utf8) {
    std::string out;
    for (std::size_t at = 0; at < utf8.size();) {
        bool replaced = false;
        for (const auto& [text, code] : Accents) {
            if (utf8.compare(at, std::strlen(text), text) == 0) {
                out += code;
                at += std::strlen(text);
                replaced = true;
                break;
            }
        }
        if (!replaced) {
            out += utf8[at++];
        }
    }
    return out;
}

// Truncates any existing file and counts it in files_.
void Maker::WriteFile(const fs::path& path, const ::Bytes& bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    ++files_;
}

// The head is written, then the file is extended to size. The extension reads as zeros and takes
// no blocks where the filesystem keeps sparse files. The size must be at least the head's length.
void Maker::WriteSparse(const fs::path& path, const ::Bytes& head, std::uint64_t size) {
    WriteFile(path, head);
    fs::resize_file(path, size);
}

// Any byte above 0x7F marks the stem as accented. Half of those get CP437 member names with madeBy
// 0 and no UTF-8 flag. The rest keep UTF-8 names with madeBy 3 and flag 0x800. Unaccented members
// get madeBy 3 and flags 0. The zip's own file name always stays UTF-8.
void Maker::WriteZip(const fs::path& path, const std::string& stem, const Graphics& g) {
    const bool accented =
        std::any_of(stem.begin(), stem.end(), [](char c) { return (c & 0x80) != 0; });
    const bool dos = accented && Chance(0.5);
    const std::string memberStem = dos ? Cp437(stem) : stem;
    ZipItem cdg = CdgItem(memberStem + ".cdg", g);
    ZipItem audio = testing_support::StoredItem(memberStem + ".mp3", audio_);
    for (ZipItem* item : {&cdg, &audio}) {
        item->madeBy = dos ? 0 : 3;
        item->flags = accented && !dos ? 0x800 : 0;
    }
    WriteFile(path, testing_support::MakeZip({cdg, audio}));
}

// Index % 12 cycles through the twelve kinds and index % 4 through the roots. The graphics seed
// starts at 900 000 000 to stay apart from track indices, which reach 800 000 at scale 4.
void Maker::WriteBad(int index) {
    const Root& root = Roots[index % std::size(Roots)];
    const fs::path folder = out_ / root.name / "misc" / std::to_string(index / 1000);
    fs::create_directories(folder);
    const std::string stem = "Bad " + std::to_string(index);
    const Graphics g = GraphicsOf(900000000ULL + static_cast<std::uint64_t>(index));
    const auto zip = [&](std::vector<ZipItem> items) { return testing_support::MakeZip(items); };
    ZipItem cdg = CdgItem(stem + ".cdg", g);
    const ZipItem audio = testing_support::StoredItem(stem + ".mp3", audio_);
    switch (index % 12) {
        case 0: {  // truncated zip
            ::Bytes bytes = zip({cdg, audio});
            // Halving drops the end of the archive, including its central directory.
            bytes.resize(bytes.size() / 2);
            WriteFile(folder / (stem + ".zip"), bytes);
            break;
        }
        case 1:  // zip without a .cdg
            WriteFile(folder / (stem + ".zip"), zip({audio}));
            break;
        case 2:  // zip without audio
            WriteFile(folder / (stem + ".zip"), zip({cdg}));
            break;
        case 3:  // a member in Deflate64
            // The declared method changes while the data stays plain deflate.
            cdg.method = 9;
            WriteFile(folder / (stem + ".zip"), zip({cdg, audio}));
            break;
        case 4:  // an encrypted member
            // Bit 0 of the general-purpose flags marks a member as encrypted.
            cdg.flags |= 1;
            WriteFile(folder / (stem + ".zip"), zip({cdg, audio}));
            break;
        case 5: {  // not a zip at all
            ::Bytes noise(3000);
            for (std::uint8_t& b : noise) {
                // This draws from the main generator, so it shifts every later choice.
                b = static_cast<std::uint8_t>(random_());
            }
            WriteFile(folder / (stem + ".zip"), noise);
            break;
        }
        case 6:  // an empty file
            WriteFile(folder / (stem + ".zip"), {});
            break;
        case 7: {  // a central directory that points past the file
            ::Bytes bytes = zip({cdg, audio});
            // If the archive has no comment, its last six bytes are the central directory's offset
            // and the comment length. These two are then the offset's low bytes.
            bytes[bytes.size() - 6] = 0xFF;
            bytes[bytes.size() - 5] = 0xFF;
            WriteFile(folder / (stem + ".zip"), bytes);
            break;
        }
        case 8:  // a .cdg without audio
            WriteSparse(folder / (stem + ".cdg"), g.head, Bytes(g));
            break;
        case 9:  // audio without a .cdg
            WriteFile(folder / (stem + ".mp3"), audio_);
            break;
        case 10:  // an empty .cdg with its audio
            WriteFile(folder / (stem + ".cdg"), {});
            WriteFile(folder / (stem + ".mp3"), audio_);
            break;
        // Case 11 is 1000 bytes, under one 2448-byte sector.
        default:  // a .bin shorter than one sector
            WriteFile(folder / (stem + ".bin"), ::Bytes(1000, 0));
            break;
    }
}

// Each query comes from a random song. Its artist and title are split into lower-case runs of
// letters and digits, and the trailing space flushes the last word. Bytes above 0x7F are not
// alphanumeric in the default locale, so an accented letter splits a word. For example, "Karimo"
// and "Love Me" give karimo, love and me, from which a line might be "kar lo".
void Maker::WriteQueries() {
    std::ofstream queries(out_ / "queries.txt");
    for (int q = 0; q < 1000; ++q) {
        const Song& song = songs_[static_cast<std::size_t>(Pick(static_cast<int>(songs_.size())))];
        std::vector<std::string> words;
        std::string word;
        for (const char c : song.artist + " " + song.title + " ") {
            if (std::isalnum(static_cast<unsigned char>(c)) != 0) {
                word += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            } else if (!word.empty()) {
                words.push_back(word);
                word.clear();
            }
        }
        // One to three words are drawn, with repeats allowed. Each is cut to a prefix of 1 to its
        // full length.
        const int typed = 1 + Pick(3);
        std::string line;
        for (int w = 0; w < typed && !words.empty(); ++w) {
            const std::string& whole =
                words[static_cast<std::size_t>(Pick(static_cast<int>(words.size())))];
            const int length = 1 + Pick(static_cast<int>(whole.size()));
            line += (line.empty() ? "" : " ") + whole.substr(0, static_cast<std::size_t>(length));
        }
        queries << line << "\n";
    }
}

// At scale 1 there are 200 000 tracks and 177 777 songs. The 22 223 tracks past songCount reuse
// the first 8888 songs as extra versions.
void Maker::Run() {
    MakeTails();
    const int zips = Count(150000);
    const int pairs = Count(45000);
    const int bins = Count(5000);
    const int tracks = zips + pairs + bins;
    // One song in twenty has two to five versions: 1.125 tracks a song.
    const int songCount = static_cast<int>(tracks / 1.125);
    MakeSongs(songCount);
    std::vector<int> filled(std::size(Roots) * std::size(Vendors), 0);
    for (int i = 0; i < tracks; ++i) {
        const bool version = i >= songCount;
        // Half a percent of the first-version tracks past index 100 copy track i−7's song and
        // graphics. They go in the next root with " (copy)" added.
        const bool copy = !version && i > 100 && Chance(0.005);
        const int source = copy ? i - 7 : i;
        const Song& song = songs_[static_cast<std::size_t>(
            version ? Pick(std::max(1, songCount / 20)) : source % songCount)];
        std::size_t rootIndex = 0;
        if (i < zips) {
            // share counts in fifteenths: 0–5 go to discs, 6–10 to tracks, 11–12 to artists and
            // 13–14 to titles. For example, i = 90 000 of 150 000 zips gives 9, so tracks.
            const int share = i * 15 / zips;  // 6 : 5 : 2 : 2
            rootIndex = share < 6 ? 0 : share < 11 ? 1 : share < 13 ? 2 : 3;
        } else if (i < zips + pairs) {
            // Seven ninths of the loose pairs go to artists and the rest to titles. Every .bin
            // goes to tracks.
            rootIndex = (i - zips) * 9 / pairs < 7 ? 2 : 3;
        } else {
            rootIndex = 1;
        }
        if (copy) {
            rootIndex = (rootIndex + 1) % std::size(Roots);
        }
        const Root& root = Roots[rootIndex];
        const std::size_t vendorIndex = static_cast<std::size_t>(Pick(std::size(Vendors)));
        const std::string vendor = Vendors[vendorIndex];
        // A running count for each root and vendor pair, so Folder fills each numbered folder with
        // a thousand files.
        int& count = filled[rootIndex * std::size(Vendors) + vendorIndex];
        const fs::path folder = Folder(root, vendor, count++);
        // Disc numbers run 1000–9999 and tracks 1–20; 1.5 % of stems are unparsable.
        std::string stem =
            Stem(root, song, vendor, 1000 + Pick(9000), 1 + Pick(20), Chance(0.015)) +
            (copy ? " (copy)" : "");
        // Two versions of a song from one vendor in one folder: the second is numbered.
        const std::string kind = i < zips ? ".zip" : i < zips + pairs ? ".cdg" : ".bin";
        // Only the track's own extension is checked. Suffixes are appended, not replaced, so a
        // second clash gives "X (2) (3)".
        for (int n = 2; fs::exists(folder / (stem + kind)); ++n) {
            stem += " (" + std::to_string(n) + ")";
        }
        const Graphics g = GraphicsOf(static_cast<std::uint64_t>(source));
        if (i < zips) {
            WriteZip(folder / (stem + ".zip"), stem, g);
        } else if (i < zips + pairs) {
            WriteSparse(folder / (stem + ".cdg"), g.head, Bytes(g));
            WriteFile(folder / (stem + ".mp3"), audio_);
        } else {
            // A .bin of the same length: four packs to each 2448-byte sector.
            const std::uint64_t sectors = Bytes(g) / PackBytes / 4;
            ::Bytes first(2448, 0);
            // The first sector is 2352 zero bytes of audio followed by 96 bytes of subcode, which
            // hold up to four head packs. For example, 1 080 240 bytes is 45 010 packs, which
            // gives 11 252 sectors.
            std::copy_n(g.head.begin(), std::min<std::size_t>(g.head.size(), 96),
                        first.begin() + 2352);
            WriteSparse(folder / (stem + ".bin"), first, sectors * 2448);
        }
    }
    // One bad file per hundred tracks: 2000 at scale 1, about 167 of each kind.
    for (int b = 0; b < tracks / 100; ++b) {
        WriteBad(b);
    }
    // Each misc folder gets a FIFO named like a zip, whose opening blocks without a writer, and a
    // link to itself. create_directory_symlink throws if Loop already exists, so OUT must be new.
    for (const Root& root : Roots) {
        const fs::path misc = out_ / root.name / "misc";
        fs::create_directories(misc);
        ::mkfifo((misc / "Waiting.zip").c_str(), 0644);
        fs::create_directory_symlink(".", misc / "Loop");
    }
    std::ofstream list(out_ / "roots.txt");
    for (const Root& root : Roots) {
        list << (out_ / root.name).string() << "\t" << root.pattern << "\n";
    }
    WriteQueries();
    // files_ counts the WriteFile calls, including those inside WriteSparse; FIFOs and links are
    // not counted.
    std::cout << out_.string() << ": " << files_ << " files, " << tracks << " tracks, " << songCount
              << " songs, " << tracks / 100 << " bad files\n";
}

}  // namespace

// Options come in pairs after OUT, and an option missing its value at the end is ignored. The
// default audio is 417 bytes of 0xFF, and an unreadable --audio file gives empty audio.
int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: make_library OUT [--scale F] [--audio FILE] [--seed N]\n";
        return 2;
    }
    double scale = 1.0;
    std::uint64_t seed = 1;
    ::Bytes audio(417, 0xFF);
    for (int i = 2; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        if (option == "--scale") {
            scale = std::atof(argv[i + 1]);
        } else if (option == "--seed") {
            seed = std::strtoull(argv[i + 1], nullptr, 10);
        } else if (option == "--audio") {
            std::ifstream file(argv[i + 1], std::ios::binary);
            audio.assign(std::istreambuf_iterator<char>(file), {});
        } else {
            std::cerr << "make_library: unknown option " << option << "\n";
            return 2;
        }
    }
    // A scale atof cannot read comes back 0, and NaN fails both comparisons, so both are refused
    // here.
    if (!(scale > 0 && scale <= 4)) {
        std::cerr << "make_library: --scale takes a number above 0, at most 4\n";
        return 2;
    }
    Maker(argv[1], scale, std::move(audio), seed).Run();
    return 0;
}
