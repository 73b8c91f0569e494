#pragma once

#include <vector>

#include "cdg/Pack.h"

namespace cdg {

// Where written packs go: a track file (PackOutput) or memory (PackCollector).
class PackSink {
public:
    virtual ~PackSink() = default;
    virtual void WritePack(const Pack& pack) = 0;
};

// Keeps the packs in order, for previews, measurements and tests.
class PackCollector final : public PackSink {
public:
    void WritePack(const Pack& pack) override { packs.push_back(pack); }
    std::vector<Pack> packs;
};

}  // namespace cdg
