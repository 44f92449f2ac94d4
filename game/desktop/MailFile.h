#pragma once
// The mail file "mails/mails.xml" (read as its language variant): the mails the desktop's mail client
// can show, as plain data.
//
// Under the root "Mails", every child element is one mail, in document order. Its attributes "id",
// "text", "subject", "sender" and "button" (the promotion button's title; it also marks the mail as
// carrying the button) are read in any order; "buttonX", "buttonY" and "url" (where the promotion
// picture and button sit in the reader, and the address the button opens) belong to the button and are
// read only when "button" came earlier in the same element. A value that an element lacks carries over
// from the element before it, except the button itself: every mail starts without one.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace mail_file {
inline constexpr const char* kFileName = "mails/mails.xml";
inline constexpr const char* kRoot = "Mails";
}  // namespace mail_file

struct MAILS_INFO {
    int id = 0;  // its number; the profile's received mails name mails by their place in the file
    std::string text;
    std::string subject;  // also the mail's name in the list
    std::string sender;
    bool hasButton = false;
    std::string buttonText;
    float buttonX = 0.f;  // where the promotion picture and button sit in the reader (read as integers)
    float buttonY = 0.f;
    std::string url;  // what the promotion button opens
};

/// The mails of a mail file, in document order; none when the text is not a mail file.
std::vector<MAILS_INFO> readMails(const std::string& xmlText);

/// The mails the list shows, newest first: the ids held in `slots` from the last slot to the first,
/// leaving out empty slots (-1) and ids that name no mail among the `mailCount` of the file.
std::vector<int> listedMails(const int32_t* slots, int slotCount, size_t mailCount);
