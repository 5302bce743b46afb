/*
 * Draws one list of rows twice, as an ANSI screen and as an HTML page, and writes both beside the
 * bulletin. Names arrive as UTF-8: the ANSI side converts them to CP437 before measuring, so that
 * one byte is one column, and the HTML side escapes them. The file names are all derived from the
 * bulletin's path. The two pages are replaced on each call, while the style sheet is created only
 * when its name is free.
 */
#include "data/top_ten_pages.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <ctime>

#include "platform/cp437_text.h"
#include "platform/dos_file.h"
#include "platform/sysop_report.h"
#include "platform/whole_file.h"

namespace data {

namespace {

constexpr int kInner = 76;  // the frame is 78 columns wide, its inside 76
const char* const kTitle = "C A S I N O   d e   T O L V A N E";

// Colours of the art (ANSI SGR), with the frame in CP437 double lines.
const char* const kFrame = "\x1b[0;36m";
const char* const kTitleColour = "\x1b[1;33m";
const char* const kHeadingColour = "\x1b[1;37m";
const char* const kColumnsColour = "\x1b[0;32m";
const char* const kRowColour = "\x1b[1;37m";
const char* const kMoneyColour = "\x1b[1;32m";
const char* const kBbsColour = "\x1b[0;36m";
const char* const kDateColour = "\x1b[0;37m";

// A zero or negative count gives an empty string. Without the test a negative one would become a
// huge size_t.
std::string repeat(char c, int n) {
    return std::string(size_t(n > 0 ? n : 0), c);
}

// `text` (CP437 bytes) cut or padded to `width`.
std::string fit(const std::string& text, int width) {
    std::string s = text.substr(0, size_t(width));
    return s + repeat(' ', width - int(s.size()));
}

std::string centred(const std::string& text, int width) {
    // Cuts like fit, then splits the blanks; an odd one goes to the right. The 33-character title
    // in 76 columns gets 21 blanks before it and 22 after.
    std::string s = text.substr(0, size_t(width));
    int left = (width - int(s.size())) / 2;
    return repeat(' ', left) + s + repeat(' ', width - left - int(s.size()));
}

// Right-aligned so that the amounts line up: 1500 becomes the dollar sign, five blanks and the
// digits, ten columns in all.
std::string money_text(int32_t money) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "$%9ld", long(money));
    return buffer;
}

// One framed line: the inside is `inside` (already coloured, `visible` columns wide).
std::string framed(const std::string& inside, int visible) {
    // The width has to be passed in because the length of `inside` also counts its colour
    // sequences, which take no column. The frame colour is set again before the right border since
    // `inside` leaves its own colour on.
    return std::string(kFrame) + "\xba" + inside + repeat(' ', kInner - visible) + kFrame +
           "\xba\r\n";
}

// Low byte first, as in put_u32: 80 is written as 0x50 0x00.
void put_u16(std::string& out, unsigned v) {
    out += char(v & 0xFF);
    out += char((v >> 8) & 0xFF);
}

void put_u32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out += char((v >> (8 * i)) & 0xFF);
}

// The SAUCE title: the page's heading, whole words only within the field's 35 bytes (the
// casino's name is the record's group).
std::string sauce_title(const std::string& heading) {
    constexpr size_t kTitleBytes = 35;
    if (heading.size() <= kTitleBytes) return heading;
    // The search starts at index 35, one past the field, so a word that ends exactly on the 35th
    // byte is kept. With no blank, or only one at the very front, the heading is cut at 35 bytes.
    size_t cut = heading.rfind(' ', kTitleBytes);
    return heading.substr(0, cut == std::string::npos || cut == 0 ? kTitleBytes : cut);
}

// The SAUCE record: 128 bytes, "SAUCE00", text fields padded with blanks, little-endian.
std::string sauce(const std::string& title, uint32_t fileSize, unsigned lines) {
    // The fields are appended in the order of the record, so each one's width fixes the offset of
    // the next: 7 + 35 + 20 + 20 + 8 + 4 + 2 + 8 + 2 + 22 = 128. Changing one width shifts
    // everything after it.
    std::string r = "SAUCE00";
    r += fit(title, 35);
    r += fit("miraleague", 20);         // author
    r += fit("Casino de Tolvane", 20);  // group
    std::time_t now = std::time(nullptr);
    std::tm tm = {};
    localtime_r(&now, &tm);
    char date[16];
    // The remainders hold the month and the day to two digits and the year to four, so the date is
    // the 8 characters copied below.
    std::snprintf(date, sizeof date, "%04d%02d%02d", (tm.tm_year + 1900) % 10000,
                  (tm.tm_mon + 1) % 100, tm.tm_mday % 100);
    r += std::string(date, 8);
    put_u32(r, fileSize);
    r += char(1);       // data type: character
    r += char(1);       // file type: ANSi
    put_u16(r, 80);     // columns
    put_u16(r, lines);  // lines
    put_u16(r, 0);
    put_u16(r, 0);
    r += char(0);  // no comment block
    r += char(0);  // flags
    r += std::string(22, '\0');
    return r;
}

}  // namespace

// Builds the screen line by line, then appends the end mark and the SAUCE record, which needs the
// size and line count of what came before.
std::string top_ten_ansi(const PageText& text, const std::vector<PageRow>& rows) {
    using platform::utf8_to_cp437;
    // Resets the colours, clears the screen and moves the cursor to the top left corner.
    std::string out = "\x1b[0m\x1b[2J\x1b[H";
    unsigned lines = 0;
    // Each call must pass exactly one line with its CR LF, because the count goes into the SAUCE
    // record. Ten rows make 18 lines: 6 above them and 2 below.
    auto line = [&](const std::string& s) {
        out += s;
        ++lines;
    };
    line(std::string(kFrame) + "\xc9" + repeat('\xcd', kInner) + "\xbb\r\n");
    line(framed(std::string(kTitleColour) + centred(kTitle, kInner), kInner));
    line(
        framed(std::string(kHeadingColour) + centred(utf8_to_cp437(text.heading), kInner), kInner));
    line(std::string(kFrame) + "\xcc" + repeat('\xcd', kInner) + "\xb9\r\n");
    // These widths mirror the rows below: 5 for the rank, 32 for the nickname, and 12 for the two
    // blanks and ten columns of money.
    std::string columns = "  #  " + fit("Surnom du joueur", 32) + fit("    Effort", 12);
    if (text.bbsColumn) columns += "  BBS";
    line(framed(std::string(kColumnsColour) + fit(columns, kInner), kInner));
    line(std::string(kFrame) + "\xc7" + repeat('\xc4', kInner) + "\xb6\r\n");
    int rank = 0;
    for (const PageRow& row : rows) {
        char number[8];
        // The remainder keeps the rank to two digits, so the field stays five columns wide and
        // fits the buffer.
        std::snprintf(number, sizeof number, " %2d  ", ++rank % 100);
        std::string inside = std::string(kRowColour) + number +
                             fit(utf8_to_cp437(row.nickname), 32) + kMoneyColour + "  " +
                             money_text(row.money);
        // Rank, nickname, gap and money: 49 columns. Without a BBS column framed() adds the other
        // 27.
        int visible = 5 + 32 + 2 + 10;
        if (text.bbsColumn) {
            // The name gets what is left after the two blanks, 76 - 49 - 2 = 25 columns, so the
            // row is then full.
            inside += std::string(kBbsColour) + "  " +
                      fit(utf8_to_cp437(row.bbsName), kInner - visible - 2);
            visible = kInner;
        }
        line(framed(inside, visible));
    }
    if (rows.empty()) line(framed(std::string(kRowColour) + fit("  (personne)", kInner), kInner));
    line(std::string(kFrame) + "\xc8" + repeat('\xcd', kInner) + "\xbc\r\n");
    std::string bottom = "  Derniere date: " + text.date;
    if (!text.footer.empty()) bottom += "   " + utf8_to_cp437(text.footer);
    line(std::string(kDateColour) + fit(bottom, 78) + "\x1b[0m\r\n");
    // Taken before the Ctrl-Z and the record are added, so the size in the record covers the art
    // alone.
    uint32_t size = uint32_t(out.size());
    out += '\x1a';
    out += sauce(sauce_title(utf8_to_cp437(text.heading)), size, lines);
    return out;
}

namespace {

void write_page(const std::string& dosPath, const std::string& bytes, const char* what) {
    // A non-zero result is the system's error number. It is reported and not passed on, so the
    // caller goes on to the next file.
    if (int err = platform::write_file_whole(dosPath.c_str(), bytes.data(), bytes.size())) {
        platform::sysop_report(platform::ReportKind::kError,
                               std::string("cannot write the ") + what +
                                   " beside the bulletin file (MIRABET.CFG line 3): " +
                                   platform::path_error(dosPath, err));
    }
}

}  // namespace

void write_top_ten_pages(const std::string& bulletinPath, const PageText& text,
                         const std::vector<PageRow>& rows) {
    // The page links the sheet by its bare name, since both lie in the same directory: for
    // "C:\BBS\TOP.TXT" the sheet is "C:\BBS\TOP.CSS" and the link "TOP.CSS".
    const std::string css = bulletin_sibling(bulletinPath, ".CSS");
    size_t at = css.find_last_of("/\\:");
    const std::string cssName = at == std::string::npos ? css : css.substr(at + 1);
    write_page(bulletin_sibling(bulletinPath, ".ANS"), top_ten_ansi(text, rows), "ANSI top ten");
    write_page(bulletin_sibling(bulletinPath, ".HTML"), top_ten_html_page(text, rows, cssName),
               "web page of the top ten");
    write_style_sheet_once(css);
}

void write_style_sheet_once(const std::string& dosPath) {
    std::string target = platform::resolve_dos_path(dosPath.c_str());
    struct stat st;
    // lstat does not follow links, so a symbolic link counts as a sheet even when its target is
    // missing. This test only saves work; the link() at the end decides, as it fails when the name
    // has been taken meanwhile.
    if (target.empty() || ::lstat(target.c_str(), &st) == 0) return;
    platform::TempFile temp(target);
    const char* style = top_ten_default_style();
    // The text is complete before the file gets its final name. A failure here is silent and
    // leaves no sheet, so a later call tries again.
    if (temp.fd() < 0 || temp.write(style, std::strlen(style)) != 0) return;
    ::fchmod(temp.fd(), 0644);
    ::link(temp.path().c_str(), target.c_str());  // fails, harmlessly, when one is there
}

std::string bulletin_sibling(const std::string& bulletinPath, const char* extension) {
    size_t name = bulletinPath.find_last_of("/\\:");
    name = name == std::string::npos ? 0 : name + 1;
    // The last dot counts only when it lies in the last component. In "/a.b/TOP" it is at index 2
    // and the name starts at 5, so nothing is cut and the result is "/a.b/TOP.ANS".
    size_t dot = bulletinPath.rfind('.');
    std::string stem =
        dot != std::string::npos && dot >= name ? bulletinPath.substr(0, dot) : bulletinPath;
    return stem + extension;
}

std::string html_escape(const std::string& text) {
    std::string out;
    // Going byte by byte is sound for UTF-8: the bytes of a multi-byte character are all 0x80 or
    // above and match none of the cases.
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&#39;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// The heading, names, date and footer go through html_escape; the rank and the money are plain
// numbers and need none.
std::string top_ten_html_fragment(const PageText& text, const std::vector<PageRow>& rows) {
    std::string out = "<div class=\"mira-top-ten\">\n<table>\n<caption>Casino de Tolvane &mdash; " +
                      html_escape(text.heading) +
                      "</caption>\n<thead><tr><th>#</th>"
                      "<th>Surnom du joueur</th><th>Effort</th>";
    if (text.bbsColumn) out += "<th>BBS</th>";
    out += "</tr></thead>\n<tbody>\n";
    int rank = 0;
    for (const PageRow& row : rows) {
        out += "<tr><td class=\"rank\">" + std::to_string(++rank) + "</td><td class=\"nickname\">" +
               html_escape(row.nickname) + "</td><td class=\"money\">$" +
               std::to_string(row.money) + "</td>";
        if (text.bbsColumn) out += "<td class=\"bbs\">" + html_escape(row.bbsName) + "</td>";
        out += "</tr>\n";
    }
    out += "</tbody>\n</table>\n<p class=\"date\">Derniere date: " + html_escape(text.date);
    if (!text.footer.empty()) out += " &mdash; " + html_escape(text.footer);
    out += "</p>\n</div>\n";
    return out;
}

std::string top_ten_html_page(const PageText& text, const std::vector<PageRow>& rows,
                              const std::string& styleSheet) {
    return "<!DOCTYPE html>\n<html lang=\"fr\">\n<head>\n<meta charset=\"utf-8\">\n"
           "<title>Casino de Tolvane &mdash; " +
           html_escape(text.heading) + "</title>\n<link rel=\"stylesheet\" href=\"" +
           html_escape(styleSheet) + "\">\n</head>\n<body>\n" + top_ten_html_fragment(text, rows) +
           "</body>\n</html>\n";
}

// The selectors must match the classes written by top_ten_html_fragment. Sheets already in place
// are not updated, so renaming a class there would leave them without effect on it.
const char* top_ten_default_style() {
    return "/* The top-ten pages of the Casino de Tolvane. This file is yours: the casino\n"
           "   writes it once when it is missing and never again. */\n"
           "body { background: #000; color: #ccc; font-family: monospace; }\n"
           ".mira-top-ten table { border-collapse: collapse; margin: 1em auto; }\n"
           ".mira-top-ten caption { color: #ff5; font-weight: bold; padding: 0.5em; }\n"
           ".mira-top-ten th { color: #5f5; border-bottom: 1px solid #0aa; padding: 0 1em; }\n"
           ".mira-top-ten td { padding: 0 1em; }\n"
           ".mira-top-ten td.money { color: #5f5; text-align: right; }\n"
           ".mira-top-ten td.bbs { color: #0aa; }\n"
           ".mira-top-ten p.date { text-align: center; }\n";
}

}  // namespace data
