#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "slicing/PageSettings.h"

namespace tavelin {

struct PageArea;
class TTabela;

// An e-mail page as one RFC 5322 message ready to send (.eml): the subject is the page's
// title, X-Unsent: 1 makes Outlook open it as a draft, and a multipart/alternative holds
// a text/plain part (the alternative texts and links in reading order) and the HTML.
// Without an image address the HTML sits in a multipart/related with every slice as an
// inline part, referred to as cid:; with one, the HTML refers to the hosted images and the
// message carries none. The sender is left to the mail program that sends it.
class EmailMessage {
public:
    // areas as the written page names their files; folder holds those files. date is the
    // Date header's value (Date() for now). Throws TavelinError when a slice cannot be read.
    static std::string Build(const TTabela& grid, const std::vector<PageArea>& areas,
                             const PageSettings& settings, const std::string& caption,
                             const std::filesystem::path& folder, const std::string& date);
    // Build, written atomically to target.
    static void Write(const std::filesystem::path& target, const TTabela& grid,
                      const std::vector<PageArea>& areas, const PageSettings& settings,
                      const std::string& caption, const std::filesystem::path& folder);

    // An RFC 5322 date of a moment in seconds since 1970, in UTC: "Thu, 01 Jan 1970
    // 00:00:00 +0000".
    static std::string Date(std::int64_t secondsSince1970);
    // Base64 in lines of 76 characters, each ended by CRLF.
    static std::string Base64Lines(const std::string& bytes);
    // A header's text: as it is when it is printable ASCII, else RFC 2047 encoded words
    // of whole UTF-8 characters, folded.
    static std::string HeaderText(const std::string& text);
};

} // namespace tavelin
