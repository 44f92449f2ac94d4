/*
 * Reads the campaign's XML texts into plain records and builds the names of numbered campaign
 * files. Each reader hands its text to parseRoot with the root name it expects and walks the
 * children of the node it gets back. An empty node has no children, so text that is malformed or
 * has another root simply yields an empty list; only readJobs also tells its caller, through
 * `parsed`. The readers of packs, jobs and devices carry values over from one element to the next,
 * so element order matters there, while console lines start afresh.
 */
#include "game/model/CampaignFiles.h"

#include <cstdio>
#include <cstring>
#include <limits>
#include <pugixml.hpp>

#include "engine/data/TextNumbers.h"

namespace {

constexpr const char* kPacksRoot = "MissionsPacks";
constexpr const char* kJobsRoot = "Jobs";
constexpr const char* kJobElement = "Job";
constexpr const char* kConsoleRoot = "Console";
constexpr const char* kDevicesRoot = "Devices";
constexpr const char* kDeviceElement = "Device";
constexpr const char* kDeviceNameElement = "name";
constexpr const char* kTextAttribute = "text";
constexpr const char* kActionAttribute = "action";

/// The root element of `xmlText` when it parses and carries `rootName`, else an empty node.
pugi::xml_node parseRoot(pugi::xml_document& document, const std::string& xmlText, const char* rootName) {
    if (xmlText.empty() || !document.load_buffer(xmlText.data(), xmlText.size())) return {};
    const pugi::xml_node root = document.document_element();
    return std::strcmp(root.name(), rootName) == 0 ? root : pugi::xml_node();
}

/// A whole decimal number in the signed 32-bit range; anything else reads 0.
int intValue(const pugi::xml_attribute& attribute) {
    int64_t value = 0;
    if (!attribute || !engine::parseInt64(attribute.value(), value)) return 0;
    if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max()) return 0;
    return int(value);
}

int intAttribute(const pugi::xml_node& node, const char* name) { return intValue(node.attribute(name)); }
std::string textAttribute(const pugi::xml_node& node, const char* name) { return node.attribute(name).as_string(); }

/// Fills the fields an element of a Job gives; unknown elements change nothing.
void readJobElement(const pugi::xml_node& element, JOB& job, int& fileCount) {
    const char* name = element.name();
    if (std::strcmp(name, "file") == 0) {
        job.name = textAttribute(element, "name");
        job.icon = intAttribute(element, "icon");
        ++fileCount;
    } else if (std::strcmp(name, "title") == 0) {
        job.title = textAttribute(element, kTextAttribute);
    } else if (std::strcmp(name, "detail") == 0) {
        job.detail = textAttribute(element, kTextAttribute);
    } else if (std::strcmp(name, "reward") == 0) {
        job.reward = intAttribute(element, "bitcoins");
    } else if (std::strcmp(name, "image") == 0) {
        job.image = textAttribute(element, kTextAttribute);
    } else if (std::strcmp(name, "photoName") == 0) {
        job.photoName = textAttribute(element, kTextAttribute);
    }
}

}  // namespace

namespace campaign_files {

// Packs are counted from 0 in code and from 1 in file names: pack 0 gives number 1. The format
// must take exactly one int, and snprintf cuts names longer than 63 characters.
std::string jobsFileName(int pack) {
    char name[64];
    std::snprintf(name, sizeof(name), kJobsFileFormat, pack + 1);
    return name;
}

// Both numbers shift by one, so pack 0 and mission 2 are written as 1 and 3, in that order.
std::string networkFileName(int pack, int mission) {
    char name[96];
    std::snprintf(name, sizeof(name), kNetworkFileFormat, pack + 1, mission + 1);
    return name;
}

}  // namespace campaign_files

std::vector<MISSION_PACK> readMissionPacks(const std::string& xmlText) {
    pugi::xml_document document;
    std::vector<MISSION_PACK> packs;
    MISSION_PACK pack;  // reused from element to element: a missing attribute keeps the previous value
    for (const pugi::xml_node& element : parseRoot(document, xmlText, kPacksRoot).children()) {
        // Text directly under the root is a child node too; without this test it would add another
        // copy of the previous pack.
        if (element.type() != pugi::node_element) continue;
        for (const pugi::xml_attribute& attribute : element.attributes()) {
            if (std::strcmp(attribute.name(), "name") == 0)
                pack.name = attribute.value();
            else if (std::strcmp(attribute.name(), "challenges") == 0)
                pack.challenges = intValue(attribute);
        }
        // If one pack has challenges="5" and the next gives only a name, the second is stored with
        // 5 as well. An unreadable number, however, sets 0.
        packs.push_back(pack);
    }
    return packs;
}

JOBS_FILE readJobs(const std::string& xmlText) {
    pugi::xml_document document;
    JOBS_FILE file;
    const pugi::xml_node root = parseRoot(document, xmlText, kJobsRoot);
    // True for a Jobs root without any Job, which lets a caller tell an empty list from text that
    // could not be used.
    file.parsed = static_cast<bool>(root);
    JOB job;  // reused from Job to Job: a missing element keeps the previous job's value
    for (const pugi::xml_node& element : root.children(kJobElement)) {
        for (const pugi::xml_node& child : element.children())
            if (child.type() == pugi::node_element) readJobElement(child, job, file.fileCount);
        // Pushes a copy, so later changes to `job` leave stored ones alone. After a job with
        // reward 50, a Job without a reward element also gets 50.
        file.jobs.push_back(job);
    }
    return file;
}

std::vector<CONSOLE_INFO> readConsoleScript(const std::string& xmlText) {
    pugi::xml_document document;
    std::vector<CONSOLE_INFO> lines;
    for (const pugi::xml_node& element : parseRoot(document, xmlText, kConsoleRoot).children()) {
        if (element.type() != pugi::node_element) continue;
        CONSOLE_INFO line;  // the delay's default comes back for every line
        for (const pugi::xml_attribute& attribute : element.attributes()) {
            if (std::strcmp(attribute.name(), kTextAttribute) == 0)
                line.text = attribute.value();
            else if (std::strcmp(attribute.name(), "delay") == 0)
                line.delay = intValue(attribute);
        }
        // What counts is the position and name of the attribute, not its value: a line is an
        // action only when "action" is written last. An element without attributes gives a null
        // `last` and so false.
        const pugi::xml_attribute last = element.last_attribute();
        line.action = last && std::strcmp(last.name(), kActionAttribute) == 0;
        lines.push_back(line);
    }
    return lines;
}

std::vector<std::string> readDeviceNames(const std::string& xmlText) {
    pugi::xml_document document;
    std::vector<std::string> names;
    std::string name;  // a device without a name keeps the previous one
    for (const pugi::xml_node& device : parseRoot(document, xmlText, kDevicesRoot).children(kDeviceElement)) {
        for (const pugi::xml_node& element : device.children(kDeviceNameElement))
            name = textAttribute(element, kTextAttribute);
        // One entry is added per Device, named or not, so indices follow the order of the devices.
        // An unnamed first device gives an empty string.
        names.push_back(name);
    }
    return names;
}
