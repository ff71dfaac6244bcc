// Compiles a gettext catalogue (.po) into a C++ table for the core's Tr():
//   PoToCpp INPUT.po OUTPUT.cpp TABLE_NAME
// The program then needs no installed locale. Untranslated and fuzzy entries are left
// out (their texts stay Polish); obsolete ones (#~) are ignored.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// One catalogue entry as it is read: a msgid opens it, the lines below fill it, and the next msgid
// or the end of the input closes it. Form 0 holds a plain msgstr or msgstr[0], form 1 holds
// msgstr[1]. The line is that of the msgid, used to report a repeated text.
struct Entry {
    std::string msgid;
    std::string plural;
    std::map<int, std::string> forms; // msgstr, or msgstr[N]
    bool fuzzy = false;
    int line = 0;
};

// Ends the program with status 1; `where` is a file name or "file:line". All calls in main come
// before the output is written, except the one that reports a failed write.
[[noreturn]] void Fail(const std::string& where, const std::string& what) {
    std::cerr << where << ": " << what << "\n";
    std::exit(1);
}

// The text of one quoted PO string, escapes resolved.
std::string Unquote(const std::string& quoted, const std::string& where) {
    // The first and last quotes bound the text, so a whole line can be passed in, keyword
    // included: msgid "Plik" gives Plik.
    const std::size_t open = quoted.find('"');
    const std::size_t close = quoted.rfind('"');
    if (open == std::string::npos || close == open) {
        Fail(where, "a quoted string was expected");
    }
    std::string out;
    for (std::size_t i = open + 1; i < close; ++i) {
        char c = quoted[i];
        if (c == '\\' && i + 1 < close) {
            c = quoted[++i];
            switch (c) {
            case 'n':
                out += '\n';
                break;
            case 't':
                out += '\t';
                break;
            case 'r':
                out += '\r';
                break;
            case '"':
                out += '"';
                break;
            case '\\':
                out += '\\';
                break;
            default:
                Fail(where, std::string("unknown escape \\") + c);
            }
        } else {
            out += c;
        }
    }
    return out;
}

// Builds a C++ literal in plain ASCII. Other bytes become octal escapes, so the two UTF-8 bytes of
// "ż" come out as \305\274 and a newline as \012.
std::string Literal(const std::string& text) {
    std::string out = "\"";
    // Unsigned, so that bytes from 0x80 up don't turn negative in the comparisons and in the octal
    // output.
    for (const unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c >= 0x20 && c < 0x7F && c != '?') { // '?' would risk trigraphs
            out += static_cast<char>(c);
        } else {
            char octal[8];
            // Always three digits, the most an octal escape can take, so a digit that follows in
            // the text is not read as part of it.
            std::snprintf(octal, sizeof octal, "\\%03o", c);
            out += octal;
        }
    }
    return out + "\"";
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: PoToCpp INPUT.po OUTPUT.cpp TABLE_NAME\n";
        return 2;
    }
    const std::string inputName = argv[1];
    std::ifstream input(inputName);
    if (!input) {
        Fail(inputName, "cannot be read");
    }
    std::vector<Entry> entries;
    Entry current;
    std::string* target = nullptr; // the string that continuation lines add to
    bool pendingFuzzy = false;
    // Keeps the entry only if it has a msgstr, so the call at the first msgid adds nothing. The
    // target must be cleared too, as it may point into the forms just discarded.
    auto finish = [&] {
        if (!current.forms.empty()) {
            entries.push_back(current);
        }
        current = Entry();
        target = nullptr;
    };
    std::string line;
    int number = 0;
    while (std::getline(input, line)) {
        ++number;
        const std::string where = inputName + ":" + std::to_string(number);
        // Has to come before the empty test: a blank line with a CRLF ending would otherwise be
        // refused as unexpected.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (line.empty()) {
            continue;
        }
        if (line.starts_with("#,")) {
            // The flags stand above their msgid, while `current` is still the previous entry, so
            // the mark waits here until that msgid is read.
            pendingFuzzy = line.find("fuzzy") != std::string::npos;
            continue;
        }
        if (line.starts_with("#")) {
            continue; // comments, references, obsolete entries
        }
        if (line.starts_with("\"")) {
            if (!target) {
                Fail(where, "a string with no keyword before it");
            }
            *target += Unquote(line, where);
        } else if (line.starts_with("msgctxt")) {
            Fail(where, "contexts (msgctxt) are not used by this program's catalogues");
        } else if (line.starts_with("msgid_plural")) {
            // Tested before msgid, which is a prefix of this keyword; msgstr[ precedes msgstr
            // below for the same reason.
            current.plural = Unquote(line, where);
            target = &current.plural;
        } else if (line.starts_with("msgid")) {
            finish();
            current.fuzzy = pendingFuzzy;
            pendingFuzzy = false;
            current.line = number;
            current.msgid = Unquote(line, where);
            target = &current.msgid;
        } else if (line.starts_with("msgstr[")) {
            // Skips the seven characters of "msgstr["; atoi then stops at the bracket.
            const int index = std::atoi(line.c_str() + 7);
            if (index < 0 || index > 1) {
                Fail(where, "only two plural forms are supported (English)");
            }
            target = &(current.forms[index] = Unquote(line, where));
        } else if (line.starts_with("msgstr")) {
            target = &(current.forms[0] = Unquote(line, where));
        } else {
            Fail(where, "unexpected line");
        }
    }
    finish();

    std::vector<const Entry*> kept;
    for (const Entry& entry : entries) {
        // One empty form drops the whole entry. This can be judged only now, since a long text
        // often starts as "" and is filled by continuation lines.
        const bool complete = std::all_of(entry.forms.begin(), entry.forms.end(),
                                          [](const auto& form) { return !form.second.empty(); });
        // The entry with an empty msgid is the catalogue's header, not a text to translate.
        if (!entry.msgid.empty() && !entry.fuzzy && complete) {
            kept.push_back(&entry);
        }
    }
    // Sorting puts equal texts side by side, which the check below relies on.
    std::sort(kept.begin(), kept.end(),
              [](const Entry* a, const Entry* b) { return a->msgid < b->msgid; });
    for (std::size_t i = 1; i < kept.size(); ++i) {
        if (kept[i]->msgid == kept[i - 1]->msgid) {
            Fail(inputName + ":" + std::to_string(kept[i]->line), "the same text twice");
        }
    }

    std::ostringstream out;
    const std::string table = argv[3];
    out << "// Generated from " << inputName << " by PoToCpp: edit the catalogue, not this.\n"
        << "#include \"i18n/Catalogue.h\"\n\nnamespace tavelin {\n\n"
        << "const CatalogueEntry " << table << "[] = {\n";
    for (const Entry* entry : kept) {
        out << "    {" << Literal(entry->msgid) << ",\n     {" << Literal(entry->forms.at(0))
            << ", ";
        const auto plural = entry->forms.find(1);
        out << (plural != entry->forms.end() ? Literal(plural->second) : "nullptr") << "}},\n";
    }
    // C++ has no empty arrays, so a blank row stands in while the size written below stays 0.
    if (kept.empty()) {
        out << "    {\"\", {\"\", nullptr}},\n";
    }
    out << "};\n\nconst std::size_t " << table << "Size = " << kept.size() << ";\n\n"
        << "} // namespace tavelin\n";

    const std::string outputName = argv[2];
    std::ofstream output(outputName, std::ios::binary | std::ios::trunc);
    output << out.str();
    // Flushing brings out write errors while they can still be reported; a file that failed to
    // open is caught here as well.
    if (!output.flush()) {
        Fail(outputName, "cannot be written");
    }
    return 0;
}
