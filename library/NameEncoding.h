#pragma once
// Member names of zip archives made without the UTF-8 flag: DOS and Windows tools wrote
// them in the OEM code page (CP437), others in the ANSI one (Windows-1252). The name is
// read in the one that gives it more letters that names hold; on a tie the system that
// made the archive decides.

#include <cstdint>
#include <string>
#include <string_view>

namespace library {

enum class EightBitCode { Cp437, Cp1252 };

// True when `bytes` is well-formed UTF-8 (ASCII included).
bool IsValidUtf8(std::string_view bytes);

// UTF-8 text of bytes in one code page.
std::string DecodeEightBit(std::string_view bytes, EightBitCode code);

// The code page a name without the UTF-8 flag is in; `madeBy` is the high byte of the
// "version made by" field (0 MS-DOS, 3 Unix, 11 NTFS, ...).
EightBitCode GuessEightBitCode(std::string_view bytes, std::uint8_t madeBy);

// A stored name as UTF-8: as given when it is well-formed UTF-8 (with the UTF-8 flag or
// without, as many tools wrote it), otherwise decoded from its code page.
std::string DecodeZipName(std::string_view bytes, std::uint8_t madeBy);

}  // namespace library
