// Build-time packer of the resource archive (format in ArchiveFormat.h).
//
//   cad_respack pack <output> <root> <TYPE>...
//       Packs every file of <root>/<TYPE>/ for each TYPE into <output>
//       (archive plus trailer). A file's resource name is its name without
//       the last extension ("espace1680.png" -> espace1680, "105.png" -> 105).
//       A missing folder counts as empty. Hidden files and sub-folders are
//       skipped. Two files whose names match without regard to case in one
//       type are an error.
//
//   cad_respack append <packed> <executable>
//       Appends a packed archive to an executable. An archive already at the
//       end of the executable is replaced, so the step can run twice safely.
#include "res/ArchiveFormat.h"
#include "shell/AtomicFile.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <string>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;
using namespace cad::res::format;

namespace {

bool readFile(const fs::path& path, std::vector<uint8_t>& out)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

bool writeFileAtomically(const fs::path& path, const std::vector<uint8_t>& a, const std::vector<uint8_t>& b)
{
    const auto bytes = [](const std::vector<uint8_t>& v) {
        return std::string_view(reinterpret_cast<const char*>(v.data()), v.size());
    };
    std::string error;
    if (!cad::shell::writeFileAtomically(path, {bytes(a), bytes(b)}, &error)) {
        std::cerr << "cad_respack: " << error << "\n";
        return false;
    }
    return true;
}

int pack(const fs::path& output, const fs::path& root, const std::vector<std::string>& types)
{
    std::vector<Input> inputs;
    std::map<std::string, std::string> seenTypes;
    for (const std::string& typeName : types) {
        const auto type = Key::fromName(typeName);
        if (!type) {
            std::cerr << "cad_respack: bad resource type \"" << typeName << "\"\n";
            return 1;
        }
        if (!seenTypes.emplace(type->matchKey(), typeName).second) {
            std::cerr << "cad_respack: type \"" << typeName << "\" given twice\n";
            return 1;
        }
        const fs::path dir = root / typeName;
        std::error_code ec;
        if (!fs::is_directory(dir, ec))
            continue;
        std::vector<fs::path> files;
        for (const auto& item : fs::directory_iterator(dir)) {
            const std::string fileName = item.path().filename().string();
            if (fileName.empty() || fileName[0] == '.' || !item.is_regular_file())
                continue;
            files.push_back(item.path());
        }
        std::sort(files.begin(), files.end());
        std::map<std::string, fs::path> seenNames;
        for (const fs::path& file : files) {
            const std::string stem = file.stem().string();
            const auto name = Key::fromName(stem);
            if (!name) {
                std::cerr << "cad_respack: " << file.string()
                          << ": a resource name must be a text of 1 to 255 bytes or a number "
                             "from 1 to 65535\n";
                return 1;
            }
            const auto [it, fresh] = seenNames.emplace(name->matchKey(), file);
            if (!fresh) {
                std::cerr << "cad_respack: " << file.string() << " and " << it->second.string()
                          << " name the same resource\n";
                return 1;
            }
            Input in{*type, *name, {}};
            if (!readFile(file, in.data)) {
                std::cerr << "cad_respack: cannot read " << file.string() << "\n";
                return 1;
            }
            inputs.push_back(std::move(in));
        }
    }
    const std::vector<uint8_t> archive = buildArchive(inputs);
    if (!writeFileAtomically(output, archive, buildTrailer(archive.size()))) {
        std::cerr << "cad_respack: cannot write " << output.string() << "\n";
        return 1;
    }
    return 0;
}

int append(const fs::path& packed, const fs::path& target)
{
    std::vector<uint8_t> archive;
    if (!readFile(packed, archive) || !locateArchive(archive.data(), archive.size())) {
        std::cerr << "cad_respack: " << packed.string() << " is not a packed archive\n";
        return 1;
    }
    std::vector<uint8_t> program;
    if (!readFile(target, program)) {
        std::cerr << "cad_respack: cannot read " << target.string() << "\n";
        return 1;
    }
    if (const auto old = locateArchive(program.data(), program.size()))
        program.resize(old->offset);
    // The executable keeps its mode: the new file takes the old one's permissions.
    return writeFileAtomically(target, program, archive) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() >= 3 && args[0] == "pack")
        return pack(args[1], args[2], std::vector<std::string>(args.begin() + 3, args.end()));
    if (args.size() == 3 && args[0] == "append")
        return append(args[1], args[2]);
    std::cerr << "usage: cad_respack pack <output> <root> <TYPE>...\n"
                 "       cad_respack append <packed> <executable>\n";
    return 2;
}
