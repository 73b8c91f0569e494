/*
 * Checks the WAV reader and writer. LocateWavAudio walks the chunks of a file held in memory to
 * find where the audio starts and how much of it the file really holds, and throws FileError for
 * mono, 48000 Hz, 8-bit and broken files. WavFileCheck opens a file on disk as a WavSource that
 * hands out fixed blocks, padding the end with zeros, and MakeWavHeader builds the 44-byte header.
 * Test files are a real header cut down or patched, followed by chunks joined by hand.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "cdg/WavFile.h"
#include "tests/support/TestFiles.h"

namespace {

using testing_support::Bytes;

// Writes v little-endian over four bytes that must already exist.
void Put32(Bytes& bytes, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        bytes[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
    }
}

// An odd body gets no pad byte here; a case that needs one appends it itself.
Bytes Chunk(const char* id, const Bytes& body) {
    Bytes bytes(id, id + 4);
    bytes.resize(8);
    Put32(bytes, 4, static_cast<std::uint32_t>(body.size()));
    bytes.insert(bytes.end(), body.begin(), body.end());
    return bytes;
}

// The 36 bytes up to the end of a 16-byte format block.
Bytes Front(int channels = 2, int rate = 44100, int bits = 16) {
    Bytes bytes = testing_support::WavFileBytes({});
    bytes.resize(36);
    // Offsets 22, 24 and 34 are the channel count, sample rate and bits per sample of the standard
    // format block; only the low byte of each 16-bit field is set.
    bytes[22] = static_cast<std::uint8_t>(channels);
    Put32(bytes, 24, static_cast<std::uint32_t>(rate));
    bytes[34] = static_cast<std::uint8_t>(bits);
    return bytes;
}

Bytes Join(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& part : parts) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

cdg::WavAudioSpan Locate(const Bytes& bytes) {
    return cdg::LocateWavAudio(cdg::MemoryBytes(bytes));
}

TEST(WavReader, FindsTheAudio) {
    const Bytes audio(1000, 0x55);
    struct Case {
        std::string name;
        Bytes file;
        std::uint64_t offset;
    };
    Bytes eighteen = Front();
    // Offset 16 is the format block's length: raised to 18, with two bytes appended, it puts the
    // data at 46.
    Put32(eighteen, 16, 18);
    eighteen.insert(eighteen.end(), {0, 0});
    // The LIST case puts the data after 36 + 8 + 26 + 8 = 78 bytes, and the odd chunk after 36 + 8
    // + 3 + 1 pad + 8 = 56.
    const Case cases[] = {
        {"plain", testing_support::WavFileBytes(audio), 44},
        {"list chunk first", Join({Front(), Chunk("LIST", Bytes(26, 1)), Chunk("data", audio)}),
         36 + 34 + 8},
        {"odd chunk with its pad byte",
         Join({Front(), Chunk("junk", Bytes(3, 1)), Bytes{0}, Chunk("data", audio)}), 36 + 12 + 8},
        {"18-byte format block", Join({eighteen, Chunk("data", audio)}), 46},
    };
    for (const Case& c : cases) {
        const cdg::WavAudioSpan span = Locate(c.file);
        EXPECT_EQ(span.offset, c.offset) << c.name;
        EXPECT_EQ(span.bytes, c.file.size() - c.offset) << c.name;
    }
}

TEST(WavReader, TheDataChunkLengthIsNotTrusted) {
    Bytes file = testing_support::WavFileBytes(Bytes(400, 1));
    // Offset 40 is the data chunk's length; the span still stops at the 400 bytes present.
    Put32(file, 40, 0xFFFFFFF0u);
    EXPECT_EQ(Locate(file).bytes, 400u);
}

TEST(WavReader, RefusesWhatItCannotPlay) {
    Bytes runaway = Join({Front(), Chunk("LIST", Bytes(10, 0))});
    // Offset 40 here is the LIST chunk's length, claiming far more than the file holds.
    Put32(runaway, 40, 0xFFFFFFFFu);
    const std::pair<std::string, Bytes> cases[] = {
        {"mono", Join({Front(1), Chunk("data", Bytes(8))})},
        {"48000 Hz", Join({Front(2, 48000), Chunk("data", Bytes(8))})},
        {"8-bit", Join({Front(2, 44100, 8), Chunk("data", Bytes(8))})},
        {"shorter than its header", Bytes(30, 0)},
        {"no data chunk", Join({Front(), Chunk("LIST", Bytes(10))})},
        {"a chunk longer than the file", runaway},
        {"a half chunk header", Join({Front(), Bytes{'d', 'a', 't'}})},
        {"empty", Bytes{}},
    };
    for (const auto& [name, file] : cases) {
        try {
            Locate(file);
            ADD_FAILURE() << name << " was accepted";
        } catch (const cdg::FileError& error) {
            // Every refusal carries the same message.
            EXPECT_STREQ(error.what(), cdg::WavFormatMessage.data()) << name;
        }
    }
}

TEST(WavReader, MissingFilesAndFoldersDoNotExist) {
    testing_support::TempDir dir;
    // A file that is not there and a folder both count as missing.
    for (const std::string& path : {dir.File("none.wav"), dir.Path().string()}) {
        try {
            cdg::WavFileCheck(path);
            ADD_FAILURE() << path << " was accepted";
        } catch (const cdg::FileError& error) {
            EXPECT_EQ(std::string(error.what()), cdg::WavMissingMessage);
        }
    }
}

TEST(WavReader, ReadsAudioThenZeros) {
    testing_support::TempDir dir;
    const Bytes audio = testing_support::AudioPattern(1000);
    testing_support::WriteBytes(dir.File("a.wav"), testing_support::WavFileBytes(audio));
    cdg::WavSource wav = cdg::WavFileCheck(dir.File("a.wav"));
    // 176400 bytes a second is 44100 frames of two 2-byte samples.
    EXPECT_NEAR(wav.Seconds(), 1000.0 / 176400.0, 1e-12);
    // 588 bytes is 1/300 second, so 1000 bytes give one full block, then 412 bytes and 176 zeros.
    Bytes first(588);
    Bytes second(588);
    wav.ReadNext(first);
    wav.ReadNext(second);
    EXPECT_EQ(first, Bytes(audio.begin(), audio.begin() + 588));
    Bytes expected(audio.begin() + 588, audio.end());
    expected.resize(588, 0);
    EXPECT_EQ(second, expected);
    EXPECT_TRUE(wav.Exhausted());
}

TEST(WavHeader, DescribesTheFinishedFile) {
    // 44 header bytes plus 7056 audio bytes, twelve 588-byte blocks.
    const auto header = cdg::MakeWavHeader(44 + 7056);
    const Bytes expected = {'R', 'I', 'F',  'F',  0xB4, 0x1B, 0,    0,    'W',  'A', 'V',
                            'E', 'f', 'm',  't',  ' ',  16,   0,    0,    0,    1,   0,
                            2,   0,   0x44, 0xAC, 0,    0,    0x10, 0xB1, 0x02, 0,   4,
                            0,   16,  0,    'd',  'a',  't',  'a',  0x90, 0x1B, 0,   0};
    EXPECT_EQ(Bytes(header.begin(), header.end()), expected);
}

}  // namespace
