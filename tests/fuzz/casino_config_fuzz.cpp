// MIRABET.CFG: whatever its five lines hold, every setting ends within its buffer, with
// at most 79 characters (the sysop name exactly 31, padded with blanks), and none holds a
// line end.
#include <cstring>
#include <string>

#include "data/casino_config.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::start();
    static const CasinoConfig defaults = casinoConfig;
    casinoConfig = defaults;
    fuzzing::write_file("MIRABET.CFG", std::string(reinterpret_cast<const char*>(data), size));
    read_casino_config("FUZ01");
    struct Field {
        const char* text;
        size_t size;
        const char* name;
    };
    const Field fields[] = {
        {casinoConfig.bbsName, sizeof casinoConfig.bbsName, "bbsName"},
        {casinoConfig.docFilePath, sizeof casinoConfig.docFilePath, "docFilePath"},
        {casinoConfig.bulletinPath, sizeof casinoConfig.bulletinPath, "bulletinPath"},
        {casinoConfig.sysopName, sizeof casinoConfig.sysopName, "sysopName"},
        {casinoConfig.editorPassword, sizeof casinoConfig.editorPassword, "editorPassword"},
    };
    for (const Field& f : fields) {
        fuzzing::check_terminated(f.text, f.size, f.name);
        FUZZ_CHECK(std::strpbrk(f.text, "\r\n") == nullptr);
    }
    fuzzing::check_padded(casinoConfig.sysopName, 31, "sysopName");
    return 0;
}
