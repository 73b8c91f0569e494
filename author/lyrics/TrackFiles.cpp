/*
 * BuildLyricsFiles checks the output kind, the song and the sound, measures the sound in packs,
 * builds the lyrics track to that length, and passes the packs to one of three writers chosen by
 * the output's extension. Each writer writes through cdg::ReplacingFile and commits only once the
 * content is complete; WriteCdg commits its track and sound copy together with CommitAll. For
 * .bin, a sound that WavFileCheck refuses is converted into a TemporaryFile, which lasts until
 * BuildLyricsFiles returns and is then removed.
 */
#include "author/lyrics/TrackFiles.h"

#include <stdlib.h>
#include <unistd.h>

#include <optional>

#include "author/lyrics/CdAudio.h"
#include "cdg/BinaryFile.h"
#include "cdg/FileKind.h"
#include "cdg/PackOutput.h"
#include "cdg/Refused.h"
#include "cdg/ReplacingFile.h"
#include "cdg/WavFile.h"
#include "platform/zip/ZipWriter.h"

namespace lyrics {

namespace {

// CopyInto moves the sound in blocks of this many bytes (1 MiB).
constexpr std::size_t CopyBlock = 1 << 20;

// A file of the system's temporary folder, removed with this object.
class TemporaryFile {
public:
    explicit TemporaryFile(const char* suffix) {
        std::string name = (std::filesystem::temp_directory_path() /
                            ("glowsmith-lyrics-XXXXXX" + std::string(suffix)))
                               .string();
        // mkstemps replaces the XXXXXX with unique characters and keeps the suffix; the file is
        // created and closed at once, and only its path is kept for later writers.
        const int fd = ::mkstemps(name.data(), static_cast<int>(std::string(suffix).size()));
        if (fd < 0) {
            throw cdg::FileError("Could not make a temporary file", errno, name);
        }
        ::close(fd);
        path_ = name;
    }
    ~TemporaryFile() {
        std::error_code ignored;
        // The error_code overload keeps the destructor from throwing when removal fails.
        std::filesystem::remove(path_, ignored);
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

std::span<const std::uint8_t> Bytes(const std::vector<cdg::Pack>& packs) {
    // Views all packs as one run of bytes starting at front(), so `packs` must not be empty.
    return {packs.front().data(), packs.size() * cdg::PackBytes};
}

void CopyInto(const std::filesystem::path& source, cdg::BinaryFile& target) {
    const cdg::BinaryFile input = cdg::BinaryFile::OpenRead(source);
    std::vector<std::uint8_t> block(CopyBlock);
    // The copy stops at the input's size, or early if a read returns no bytes.
    for (std::uint64_t at = 0; at < input.Size();) {
        const std::size_t read = input.ReadAt(at, block);
        if (read == 0) {
            break;
        }
        target.Append({block.data(), read});
        at += read;
    }
}

std::vector<std::uint8_t> ReadWhole(const std::filesystem::path& source) {
    const cdg::BinaryFile input = cdg::BinaryFile::OpenRead(source);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(input.Size()));
    // A short read means the file shrank after its size was taken.
    if (input.ReadAt(0, bytes) != bytes.size()) {
        throw cdg::FileError("The sound file changed while it was read", 0, source);
    }
    return bytes;
}

// The sound file's name with its extension, as it is called beside the track.
std::string SoundExtension(const std::filesystem::path& sound) {
    const std::string kind = cdg::GetExtension(sound.string());
    // "song.mp3" gives ".mp3"; a sound with no extension gives "", and its copy then has none.
    return kind.empty() ? "" : "." + kind;
}

void WriteCdg(const std::vector<cdg::Pack>& packs, const std::filesystem::path& sound,
              const std::filesystem::path& output) {
    cdg::ReplacingFile cdgFile(output);
    cdgFile.File().Append(Bytes(packs));
    std::filesystem::path beside = output;
    beside.replace_extension(SoundExtension(sound));
    std::error_code error;
    // When the file beside the output already is the sound, the sound is not copied onto itself.
    // If `beside` does not exist, the error makes equivalent false and the copy goes ahead.
    if (std::filesystem::equivalent(sound, beside, error)) {
        cdgFile.Commit();
        return;
    }
    cdg::ReplacingFile soundFile(beside);
    CopyInto(sound, soundFile.File());
    cdg::ReplacingFile* files[] = {&cdgFile, &soundFile};
    cdg::ReplacingFile::CommitAll(files);
}

void WriteZip(const std::vector<cdg::Pack>& packs, const std::filesystem::path& sound,
              const std::filesystem::path& output) {
    const std::string stem = output.stem().string();
    // The whole sound is read into memory because the archive is built from in-memory members.
    const std::vector<std::uint8_t> soundBytes = ReadWhole(sound);
    const archive::ZipInput members[] = {
        {stem + ".cdg", Bytes(packs), true},
        {stem + SoundExtension(sound), soundBytes, false},
    };
    std::vector<std::uint8_t> bytes;
    try {
        bytes = archive::MakeZipArchive(members);
    } catch (const std::runtime_error& error) {
        throw cdg::FileError(error.what(), 0, output);
    }
    cdg::ReplacingFile file(output);
    file.File().Append(bytes);
    file.Commit();
}

// Returns the packs written: whole sectors, as long as the sound at least.
std::int64_t WriteBin(std::vector<cdg::Pack> packs, cdg::WavSource& audio,
                      const std::filesystem::path& output) {
    // Rounds up, so a last partial pack of audio still counts: PackAudioBytes + 1 bytes give 2
    // packs.
    const auto audioPacks = static_cast<std::size_t>(
        (audio.AudioBytes() + cdg::PackAudioBytes - 1) / cdg::PackAudioBytes);
    // First pads with EmptyPack to the sound's length, then to whole sectors: 2 * PacksPerSector +
    // 1 packs become 3 * PacksPerSector.
    packs.resize(std::max(packs.size(), audioPacks), cdg::EmptyPack);
    packs.resize(
        (packs.size() + cdg::PacksPerSector - 1) / cdg::PacksPerSector * cdg::PacksPerSector,
        cdg::EmptyPack);
    cdg::ReplacingFile file(output);
    // PackOutput in Bin mode is given the audio source, so each pack is written with the sound the
    // header describes.
    cdg::PackOutput out(file.File(), cdg::OutputMode::Bin, &audio);
    for (const cdg::Pack& pack : packs) {
        out.WritePack(pack);
    }
    file.Commit();
    // The padded count replaces the report's pack count for .bin.
    return static_cast<std::int64_t>(packs.size());
}

}  // namespace

BuildReport BuildLyricsFiles(const Song& song, const LyricsStyle& style,
                             const std::filesystem::path& sound,
                             const std::filesystem::path& output, BuildProgress* progress) {
    const std::string kind = cdg::GetExtension(output.string());
    if (kind != "zip" && kind != "cdg" && kind != "bin") {
        throw cdg::Refused("Not a Valid File:\n" + output.string());
    }
    // Every check comes before anything is written, so a Refused leaves no file behind.
    CheckBuildable(song);
    cdg::CheckInputFile(sound);
    if (progress != nullptr) {
        progress->Stage("Measuring the sound");
    }
    // nullopt means the sound could not be measured as a sound the player plays.
    const std::optional<std::int64_t> soundPacks = SoundPacks(sound);
    if (!soundPacks) {
        throw cdg::Refused("Not a sound file the player plays:\n" + sound.string());
    }
    // A .bin carries CD audio: a WAV that is already CD audio as it is, anything else
    // converted first.
    std::optional<TemporaryFile> converted;
    std::optional<cdg::WavSource> audio;
    if (kind == "bin") {
        try {
            // WavFileCheck throws FileError for a WAV that cannot be used as it is, and that error
            // leads to conversion.
            audio.emplace(cdg::WavFileCheck(sound));
        } catch (const cdg::FileError&) {
            converted.emplace(".wav");
            if (!ConvertToCdAudio(sound, converted->Path(), *soundPacks, progress)) {
                throw cdg::Refused("Not a sound file the player plays:\n" + sound.string());
            }
            audio.emplace(cdg::WavFileCheck(converted->Path()));
        }
    }
    // For .bin, the length comes from the audio actually written, which may be the converted file;
    // otherwise it is the measured sound length.
    const std::int64_t length =
        audio ? static_cast<std::int64_t>((audio->AudioBytes() + cdg::PackAudioBytes - 1) /
                                          cdg::PackAudioBytes)
              : *soundPacks;
    LyricsTrack track = BuildLyricsTrack(song, style, length, progress);
    if (progress != nullptr) {
        progress->Stage("Writing " + output.filename().string());
    }
    if (kind == "bin") {
        track.report.packs = WriteBin(std::move(track.packs), *audio, output);
        // The audio is closed only after the .bin has been committed.
        audio->Close();
    } else if (kind == "zip") {
        WriteZip(track.packs, sound, output);
    } else {
        WriteCdg(track.packs, sound, output);
    }
    return track.report;
}

}  // namespace lyrics
