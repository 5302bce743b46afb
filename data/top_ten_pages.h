// The top ten drawn for BBS menus and web pages: ANSI colour art in CP437 with a SAUCE record,
// and HTML (a fragment, and a full page that links the sysop's own style sheet). Used for the
// door's top ten and for the league's. Texts come in as UTF-8 and every name is escaped for
// its target: no byte of a name reaches a terminal or a browser as a command.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace data {

struct PageRow {
    std::string nickname;  // UTF-8
    int32_t money = 0;
    std::string bbsName;  // UTF-8; shown when the page has a BBS column
};

struct PageText {
    std::string heading;  // "Les 10 Meilleurs Gamblers", ...
    std::string date;     // "Www Mmm dd hh:mm:ss yyyy"
    std::string footer;   // a last line, or empty
    bool bbsColumn = false;
};

// CP437 bytes with CR LF line ends, then Ctrl-Z and a 128-byte SAUCE record (80 columns).
std::string top_ten_ansi(const PageText& text, const std::vector<PageRow>& rows);
// A <div class="mira-top-ten"> with a caption and a table, UTF-8.
std::string top_ten_html_fragment(const PageText& text, const std::vector<PageRow>& rows);
// A whole UTF-8 page around the fragment that links `styleSheet` (a name beside the page).
std::string top_ten_html_page(const PageText& text, const std::vector<PageRow>& rows,
                              const std::string& styleSheet);
// The bulletin's path with its extension, if any, replaced by `extension` (".ANS"): the
// extension is what follows the last dot of the last component, DOS or Linux separators.
std::string bulletin_sibling(const std::string& bulletinPath, const char* extension);
// & < > " ' as entities.
std::string html_escape(const std::string& text);
// The style sheet written once when the sysop has none; never rewritten.
const char* top_ten_default_style();
// Puts top_ten_default_style() at `dosPath` when no file is there: made whole under a
// temporary name and linked into place, so a sheet of the sysop's is never replaced, not
// even by a run racing another.
void write_style_sheet_once(const std::string& dosPath);

// The door's top ten beside its text bulletin `bulletinPath` (a DOS or Linux name): the
// .ANS art and the .HTML page linking the .CSS beside them, which is created when missing
// and never rewritten. Each file is written whole and moved into place; one that cannot be
// written is told to the sysop (sysop_report) and skipped.
void write_top_ten_pages(const std::string& bulletinPath, const PageText& text,
                         const std::vector<PageRow>& rows);

}  // namespace data
