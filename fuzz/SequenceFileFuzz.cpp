// Any bytes as a sequence file: it loads or is refused, and whatever it names, the model
// keeps its invariants (each line starts where the one before ends, plus its gap).

#include <cstdlib>

#include "author/tracks/SequenceFile.h"
#include "cdg/BinaryFile.h"
#include "cdg/Refused.h"
#include "fuzz/FuzzFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = fuzzing::FuzzFile("sequence.seq", data, size);
    tracks::SequenceModel sequence;
    try {
        tracks::LoadSequenceFile(sequence, path);
    } catch (const cdg::Refused&) {
    } catch (const cdg::FileError&) {
    }
    std::int64_t end = 0;
    for (const tracks::SequenceLine& line : sequence.Lines()) {
        if (line.startPacks != end + line.gapPacks || line.endPacks < line.startPacks) {
            std::abort();
        }
        end = line.endPacks;
    }
    return 0;
}
