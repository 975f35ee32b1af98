// The resource archive reader: a module file of any bytes opens or is refused,
// and every resource its table lists is found whole or reported damaged.
#include "MemFile.h"
#include "res/ArchiveFormat.h"
#include "res/Resources.h"

#include <cstdlib>

using namespace cad::res;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The format layer on the bytes themselves.
    if (const auto span = format::locateArchive(data, size)) {
        if (span->offset > size || span->size > size - span->offset)
            std::abort();
        (void)format::parseTable(data + span->offset, static_cast<size_t>(span->size));
    }

    // A module opened from a file, as the program opens one.
    const cad::fuzz::MemFile file(data, size);
    int error = 0;
    const auto module = Module::open(QString::fromStdString(file.path()), error);
    if (!module)
        return 0;
    for (const format::Entry& e : module->entries()) {
        const ResName type = e.type.isId ? ResName(int(e.type.id)) : ResName(e.type.text);
        const ResName name = e.name.isId ? ResName(int(e.name.id)) : ResName(e.name.text);
        const Lookup found = module->lookup(type, name);
        if (found.status == LookupStatus::Found) {
            // Touch every byte, so that a range past the mapping shows.
            unsigned sum = 0;
            for (size_t i = 0; i < found.size; ++i)
                sum += found.data[i];
            (void)sum;
            const auto copy = module->find(type, name);
            if (!copy || static_cast<size_t>(copy->size()) != found.size)
                std::abort();
        }
    }
    return 0;
}
