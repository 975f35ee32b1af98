// Whole files as bytes, for tests that check what was written to the byte.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace cad::testing {

// The file's bytes; empty when it cannot be read.
inline std::string readBytes(const std::filesystem::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces the file's content with the bytes.
inline void writeBytes(const std::filesystem::path& p, const std::string& bytes)
{
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

} // namespace cad::testing
