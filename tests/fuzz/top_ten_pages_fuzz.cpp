// The top-ten pages drawn from names that come from the player file and other boards: no
// byte of a name reaches a terminal or a browser as a command. With the names (and BBS
// names) of the input, the ANSI page holds exactly the escape sequences, and the HTML page
// exactly the markup, that it holds with plain names, and the ANSI page ends in its SAUCE
// record. The input is the rows' texts, cut at "\n#FILE#\n" (nickname, BBS name, ...).
#include <algorithm>
#include <string>
#include <vector>

#include "data/top_ten_pages.h"
#include "fuzz_support.h"

namespace {

size_t count(const std::string& text, char c) {
    return size_t(std::count(text.begin(), text.end(), c));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<std::string> parts = fuzzing::split_files(data, size, 20);
    data::PageText text;
    text.heading = "Les 10 Meilleurs Gamblers";
    text.date = "Tue Dec 22 12:00:00 2026";
    text.bbsColumn = size % 2 == 1;
    std::vector<data::PageRow> rows, plain;
    for (size_t i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i].empty() && parts[i + 1].empty()) continue;
        const int32_t money = int32_t(1000000 - 1000 * int32_t(i));
        rows.push_back({parts[i], money, parts[i + 1]});
        plain.push_back({"A", money, "B"});
    }

    const std::string ansi = data::top_ten_ansi(text, rows);
    FUZZ_CHECK(count(ansi, '\x1b') == count(data::top_ten_ansi(text, plain), '\x1b'));
    FUZZ_CHECK(ansi.size() >= 129 && ansi[ansi.size() - 129] == '\x1a');
    FUZZ_CHECK(ansi.compare(ansi.size() - 128, 7, "SAUCE00") == 0);

    const std::string html = data::top_ten_html_page(text, rows, "mira.css");
    const std::string plainHtml = data::top_ten_html_page(text, plain, "mira.css");
    for (char c : {'<', '>', '"', '\''}) FUZZ_CHECK(count(html, c) == count(plainHtml, c));

    for (const data::PageRow& row : rows) {
        const std::string escaped = data::html_escape(row.nickname);
        FUZZ_CHECK(escaped.find_first_of("<>\"'") == std::string::npos);
    }
    return 0;
}
