/*
 * Turns the e-mail layout into one message in memory and hands it to the atomic writer. Build
 * numbers the slice files first, because the HTML's cid: addresses and the image parts' Content-ID
 * headers both take their names from that one map. It then puts the headers, the text part, the
 * HTML and the images in order, each part's body in base64, so that no content can run into the
 * boundaries or the line length. Title, alternative texts and links are flattened to one line
 * before they are used in the subject or the text part.
 */
#include "slicing/EmailMessage.h"

#include "slicing/EmailPage.h"
#include "slicing/PageArea.h"
#include "slicing/PageText.h"
#include "util/AtomicFile.h"
#include "util/TavelinError.h"

#include <chrono>
#include <fstream>
#include <map>

namespace tavelin {

namespace {

constexpr const char* CRLF = "\r\n";
// Base64 has no "_" and no "=" before its end: no part can hold these lines.
constexpr const char* AlternativeBoundary = "=_tavelin_alternative";
constexpr const char* RelatedBoundary = "=_tavelin_related";

// Every three bytes become four digits of six bits each, and "=" fills a last group that is short:
// "M" (0x4D) gives "TQ==". Empty input gives an empty string.
std::string Base64(const std::string& bytes) {
    static constexpr char Digits[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        // The cast to an unsigned byte comes before the shift: where char is signed, a byte of
        // 0x80 or more would otherwise spread its sign over the higher bits.
        std::uint32_t n = static_cast<std::uint8_t>(bytes[i]) << 16;
        if (i + 1 < bytes.size()) {
            n |= static_cast<std::uint8_t>(bytes[i + 1]) << 8;
        }
        if (i + 2 < bytes.size()) {
            n |= static_cast<std::uint8_t>(bytes[i + 2]);
        }
        out += Digits[(n >> 18) & 63];
        out += Digits[(n >> 12) & 63];
        out += i + 1 < bytes.size() ? Digits[(n >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? Digits[n & 63] : '=';
    }
    return out;
}

// Control characters, tab and line breaks included, count as not plain, as does DEL. An empty text
// is plain.
bool IsPlainAscii(const std::string& text) {
    for (unsigned char ch : text) {
        if (ch < 0x20 || ch >= 0x7F) {
            return false;
        }
    }
    return true;
}

// Tabs and line breaks of a user's text as single spaces, for a header or a line.
std::string OneLine(const std::string& text) {
    std::string line;
    for (char ch : text) {
        line += ch == '\r' || ch == '\n' || ch == '\t' ? ' ' : ch;
    }
    // Only the ends are trimmed; spaces inside stay, so a CRLF within the text becomes two. A text
    // of nothing but blanks comes back empty, which the callers test for.
    const std::size_t first = line.find_first_not_of(' ');
    if (first == std::string::npos) {
        return {};
    }
    return line.substr(first, line.find_last_not_of(' ') - first + 1);
}

const char* MediaType(const std::string& file) {
    const std::size_t dot = file.rfind('.');
    const std::string extension = dot == std::string::npos ? "" : file.substr(dot);
    if (extension == ".png") {
        return "image/png";
    }
    if (extension == ".gif") {
        return "image/gif";
    }
    return "image/jpeg";
}

// The file name parameters of an image part: quoted when plain, else as RFC 2231's
// UTF-8 percent form.
std::string FileNameParameter(const std::string& parameter, const std::string& file) {
    // A quote or backslash would need escaping inside the quotes, so such a name takes the percent
    // form too. In that form "żaba.png" as a file name gives filename*=UTF-8''%C5%BCaba.png.
    if (IsPlainAscii(file) && file.find_first_of("\"\\") == std::string::npos) {
        return parameter + "=\"" + file + "\"";
    }
    std::string encoded;
    static constexpr char Hex[] = "0123456789ABCDEF";
    for (unsigned char ch : file) {
        if ((ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') ||
            ch == '-' || ch == '.' || ch == '_') {
            encoded += static_cast<char>(ch);
        } else {
            encoded += '%';
            encoded += Hex[ch >> 4];
            encoded += Hex[ch & 15];
        }
    }
    return parameter + "*=UTF-8''" + encoded;
}

// Binary mode keeps the slice's bytes from being translated as line ends. A file that opens but is
// empty gives an empty string, not an error.
std::string ReadSlice(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::string bytes;
    if (in.is_open()) {
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    if (!in.is_open() || in.bad()) {
        throw TavelinError("Nie można odczytać pliku " + file.string() + " do wiadomości.");
    }
    return bytes;
}

// The text part: each image area's alternative text and link, in reading order.
std::string PlainText(const std::vector<PageArea>& areas, const std::string& title) {
    std::string text;
    const std::string heading = OneLine(title);
    if (!heading.empty()) {
        text += heading + CRLF + CRLF;
    }
    for (const PageArea& a : areas) {
        if (a.options->NoImage) {
            continue;
        }
        const std::string alt = OneLine(a.options->Texts->AltText);
        const std::string link = OneLine(a.options->Texts->Link);
        if (alt.empty() && link.empty()) {
            continue;
        }
        text += alt;
        if (!link.empty()) {
            // An area with both texts gives "alt <link>", one with a link alone gives "<link>".
            text += (alt.empty() ? "<" : " <") + link + ">";
        }
        text += CRLF;
    }
    return text;
}

// The headers passed in must be whole lines, each ended by CRLF, since the empty line that closes
// the header block follows them directly. The result always ends with CRLF, so the caller can
// append the next boundary at the start of a line.
std::string Part(const std::string& type, const std::string& bytes,
                 const std::string& headers = {}) {
    return "Content-Type: " + type + CRLF + "Content-Transfer-Encoding: base64" + CRLF + headers +
           CRLF + EmailMessage::Base64Lines(bytes);
}

} // namespace

// A line holds 57 bytes: 58 bytes give 80 characters, in lines of 76 and 4.
std::string EmailMessage::Base64Lines(const std::string& bytes) {
    const std::string all = Base64(bytes);
    std::string out;
    for (std::size_t i = 0; i < all.size(); i += 76) {
        out += all.substr(i, 76) + CRLF;
    }
    return out;
}

std::string EmailMessage::HeaderText(const std::string& text) {
    if (IsPlainAscii(text)) {
        return text;
    }
    // Encoded words of at most 75 characters: 45 bytes give 60 of base64 and 12 around.
    std::string out;
    std::size_t i = 0;
    while (i < text.size()) {
        // If 44 ASCII bytes are followed by "ż", the cut at 45 would fall on its second byte, so
        // end steps back to 44 and the next word starts with the whole character. This relies on
        // valid UTF-8, where at most three continuation bytes follow a lead byte.
        std::size_t end = std::min(text.size(), i + 45);
        while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) {
            --end; // never inside a character
        }
        // The space after the line break marks a continued header. Readers drop the white space
        // between neighbouring encoded words, so the text joins up again without a gap.
        if (!out.empty()) {
            out += std::string(CRLF) + " ";
        }
        out += "=?UTF-8?B?" + Base64(text.substr(i, end - i)) + "?=";
        i = end;
    }
    return out;
}

std::string EmailMessage::Date(std::int64_t seconds) {
    // The list starts with Thursday because day 0, 1 January 1970, was one. Fixed English names
    // keep the date independent of the locale.
    static constexpr const char* Days[] = {"Thu", "Fri", "Sat", "Sun", "Mon", "Tue", "Wed"};
    static constexpr const char* Months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                             "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    using namespace std::chrono;
    const sys_seconds moment{std::chrono::seconds(seconds)};
    // Rounding down, not towards zero, keeps the time of day positive before 1970: second -1 is
    // day -1 at 23:59:59, and the weekday below becomes (-1 + 7) % 7 = 6, "Wed".
    const sys_days day = floor<days>(moment);
    const year_month_day date{day};
    const hh_mm_ss time{moment - day};
    const long long weekday = ((day.time_since_epoch().count() % 7) + 7) % 7;
    char text[64];
    std::snprintf(text, sizeof text, "%s, %02u %s %04d %02lld:%02lld:%02lld +0000", Days[weekday],
                  static_cast<unsigned>(date.day()),
                  Months[static_cast<unsigned>(date.month()) - 1], static_cast<int>(date.year()),
                  static_cast<long long>(time.hours().count()),
                  static_cast<long long>(time.minutes().count()),
                  static_cast<long long>(time.seconds().count()));
    return text;
}

std::string EmailMessage::Build(const TTabela& grid, const std::vector<PageArea>& areas,
                                const PageSettings& settings, const std::string& caption,
                                const std::filesystem::path& folder, const std::string& date) {
    const bool hosted = !settings.imageBase.empty();
    // Each file once, in the order the page first shows it.
    std::map<std::string, std::string> ids;
    std::vector<std::string> files;
    for (const PageArea& a : areas) {
        // Areas that share a file share one part and one id. The number is taken after the push,
        // so the first file gets "1.slice@tavelin".
        if (!a.options->NoImage && !ids.count(a.file)) {
            files.push_back(a.file);
            ids[a.file] =
                PageText::Decimal(static_cast<long long>(files.size())) + ".slice@tavelin";
        }
    }
    // The lookup with at() finds every file because EmailPage asks for an address only for areas
    // with an image, the same ones that were numbered above.
    const std::string html =
        hosted ? EmailPage::Build(grid, areas, settings, caption)
               : EmailPage::Build(grid, areas, settings, caption,
                                  [&ids](const PageArea& a) { return "cid:" + ids.at(a.file); });

    std::string message;
    message += "Date: " + date + CRLF;
    message += "Subject: " + HeaderText(OneLine(settings.title)) + CRLF;
    message += std::string("X-Unsent: 1") + CRLF;
    message += std::string("MIME-Version: 1.0") + CRLF;
    message += std::string("Content-Type: multipart/alternative; boundary=\"") +
               AlternativeBoundary + "\"" + CRLF;
    message += CRLF;
    message += std::string("--") + AlternativeBoundary + CRLF;
    // The plain text must come before the HTML: mail programs show the last alternative they can
    // handle.
    message += Part("text/plain; charset=utf-8", PlainText(areas, settings.title));
    message += std::string("--") + AlternativeBoundary + CRLF;
    const std::string htmlPart = Part("text/html; charset=utf-8", html);
    if (hosted) {
        message += htmlPart;
    } else {
        // The HTML goes first inside the related part, since without a start parameter the first
        // part is the root that the others belong to.
        message += std::string("Content-Type: multipart/related; type=\"text/html\"; boundary=\"") +
                   RelatedBoundary + "\"" + CRLF + CRLF;
        message += std::string("--") + RelatedBoundary + CRLF + htmlPart;
        for (const std::string& file : files) {
            message += std::string("--") + RelatedBoundary + CRLF;
            // The Content-ID stands in angle brackets, while the cid: address in the HTML has the
            // same id without them.
            message +=
                Part(std::string(MediaType(file)) + "; " + FileNameParameter("name", file),
                     ReadSlice(folder / file),
                     "Content-ID: <" + ids.at(file) + ">" + CRLF + "Content-Disposition: inline; " +
                         FileNameParameter("filename", file) + CRLF);
        }
        // The inner multipart must be closed before the outer boundary appears again.
        message += std::string("--") + RelatedBoundary + "--" + CRLF;
    }
    message += std::string("--") + AlternativeBoundary + "--" + CRLF;
    return message;
}

// Build runs to its end before writeAll is called, so a slice that cannot be read throws while
// target is still untouched.
void EmailMessage::Write(const std::filesystem::path& target, const TTabela& grid,
                         const std::vector<PageArea>& areas, const PageSettings& settings,
                         const std::string& caption, const std::filesystem::path& folder) {
    const auto now = std::chrono::duration_cast<std::chrono::seconds>(
                         std::chrono::system_clock::now().time_since_epoch())
                         .count();
    AtomicFile::writeAll(target, Build(grid, areas, settings, caption, folder, Date(now)));
}

} // namespace tavelin
