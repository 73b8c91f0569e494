#include "tests/support/TestFiles.h"

#include <QProcess>
#include <QStringList>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "cdg/WavFile.h"

namespace testing_support {

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "gs-test-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot make a temporary folder");
    }
    path_ = pattern;
}

TempDir::~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

void WriteBytes(const std::string& path, std::span<const std::uint8_t> bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        throw std::runtime_error("cannot write " + path);
    }
}

Bytes ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot read " + path);
    }
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

Bytes Concat(std::span<const cdg::Pack> packs) {
    Bytes bytes;
    for (const cdg::Pack& pack : packs) {
        bytes.insert(bytes.end(), pack.begin(), pack.end());
    }
    return bytes;
}

Bytes AudioPattern(std::size_t audioBytes) {
    Bytes audio(audioBytes);
    for (std::size_t i = 0; i < audioBytes; ++i) {
        audio[i] = static_cast<std::uint8_t>((i * 7 + 1) % 251);
    }
    return audio;
}

Bytes WavFileBytes(std::span<const std::uint8_t> audio) {
    const auto header = cdg::MakeWavHeader(cdg::WavHeaderBytes + audio.size());
    Bytes bytes(header.size() + audio.size());
    std::copy(header.begin(), header.end(), bytes.begin());
    std::copy(audio.begin(), audio.end(), bytes.begin() + cdg::WavHeaderBytes);
    return bytes;
}

ProcessResult Run(const std::string& program, const std::vector<std::string>& args) {
    QStringList arguments;
    for (const std::string& arg : args) {
        arguments << QString::fromStdString(arg);
    }
    QProcess process;
    process.start(QString::fromStdString(program), arguments);
    ProcessResult result;
    if (!process.waitForFinished(600000)) {
        return result;
    }
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.out = process.readAllStandardOutput().toStdString();
    result.err = process.readAllStandardError().toStdString();
    return result;
}

}  // namespace testing_support
