// MIRABET.CFG: whatever its five lines hold, every setting ends within its buffer, with
// at most 79 characters (the sysop name exactly 31, padded with blanks), and none holds a
// line end.
#include <cstring>
#include <string>

#include "data/casino_config.h"
#include "data/data_state.h"
#include "fuzz_support.h"
#include "support/installed_door.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::start();
    static const data::CasinoConfig defaults{};  // the built-in values
    casino_files().casinoConfig = defaults;
    fuzzing::write_file("MIRABET.CFG", std::string(reinterpret_cast<const char*>(data), size));
    data::read_casino_config(casino_files(), visit_records(), "FUZ01");
    struct Field {
        const char* text;
        size_t size;
        const char* name;
    };
    const Field fields[] = {
        {casino_files().casinoConfig.bbsName, sizeof casino_files().casinoConfig.bbsName,
         "bbsName"},
        {casino_files().casinoConfig.docFilePath, sizeof casino_files().casinoConfig.docFilePath,
         "docFilePath"},
        {casino_files().casinoConfig.bulletinPath, sizeof casino_files().casinoConfig.bulletinPath,
         "bulletinPath"},
        {casino_files().casinoConfig.sysopName, sizeof casino_files().casinoConfig.sysopName,
         "sysopName"},
        {casino_files().casinoConfig.editorPassword,
         sizeof casino_files().casinoConfig.editorPassword, "editorPassword"},
    };
    for (const Field& f : fields) {
        fuzzing::check_terminated(f.text, f.size, f.name);
        FUZZ_CHECK(std::strpbrk(f.text, "\r\n") == nullptr);
    }
    fuzzing::check_padded(casino_files().casinoConfig.sysopName, 31, "sysopName");
    return 0;
}
