#include "game/desktop/MailFile.h"

#include <cstdint>
#include <cstring>
#include <limits>
#include <pugixml.hpp>

#include "engine/data/TextNumbers.h"

namespace {

/// A whole decimal number in the signed 32-bit range; anything else reads 0, as in the other data files.
int intValue(const pugi::xml_attribute& attribute) {
    int64_t value = 0;
    if (!engine::parseInt64(attribute.value(), value)) return 0;
    if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max()) return 0;
    return int(value);
}

bool named(const pugi::xml_attribute& attribute, const char* name) { return std::strcmp(attribute.name(), name) == 0; }

/// The promotion button's own values; only a "button" earlier in the element lets them be read.
void readButtonValue(const pugi::xml_attribute& attribute, MAILS_INFO& mail) {
    if (named(attribute, "buttonX")) mail.buttonX = float(intValue(attribute));
    else if (named(attribute, "buttonY")) mail.buttonY = float(intValue(attribute));
    else if (named(attribute, "url")) mail.url = attribute.value();
}

/// Reads one element's attributes over the values carried from the mail before it.
void readMail(const pugi::xml_node& element, MAILS_INFO& mail) {
    bool buttonSeen = false;
    for (const pugi::xml_attribute& attribute : element.attributes()) {
        if (named(attribute, "id")) {
            mail.id = intValue(attribute);
        } else if (named(attribute, "text")) {
            mail.text = attribute.value();
        } else if (named(attribute, "subject")) {
            mail.subject = attribute.value();
        } else if (named(attribute, "sender")) {
            mail.sender = attribute.value();
        } else if (named(attribute, "button")) {
            mail.hasButton = true;
            mail.buttonText = attribute.value();
            buttonSeen = true;
        } else if (buttonSeen) {
            readButtonValue(attribute, mail);
        }
    }
}

}  // namespace

std::vector<MAILS_INFO> readMails(const std::string& xmlText) {
    std::vector<MAILS_INFO> mails;
    pugi::xml_document document;
    if (xmlText.empty() || !document.load_buffer(xmlText.data(), xmlText.size())) return mails;
    const pugi::xml_node root = document.document_element();
    if (std::strcmp(root.name(), mail_file::kRoot) != 0) return mails;
    MAILS_INFO running;
    for (const pugi::xml_node& element : root.children()) {
        if (element.type() != pugi::node_element) continue;
        readMail(element, running);
        mails.push_back(running);
        running.hasButton = false;
    }
    return mails;
}

std::vector<int> listedMails(const int32_t* slots, int slotCount, size_t mailCount) {
    std::vector<int> ids;
    for (int slot = slotCount - 1; slot >= 0; --slot) {
        const int32_t id = slots[slot];
        // A slot of a tampered or older save may name a mail this file does not have.
        if (id < 0 || size_t(id) >= mailCount) continue;
        ids.push_back(int(id));
    }
    return ids;
}
