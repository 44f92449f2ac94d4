#pragma once
// The campaign's data files as plain data: the pack list, a pack's jobs file, a console script and the
// device names of a mission's network file. Each reader takes the file's text and never fails: text
// that does not parse, or whose root is not the expected one, gives an empty result (and `parsed`
// false where the caller must tell "nothing there" from "unreadable"). No scene and no profile, so the
// pack window, the jobs list, the consoles and the level world all read the files the same way.

#include <string>
#include <vector>

/// One mission pack; its place in the list is its pack id.
struct MISSION_PACK {
    std::string name;
    int challenges = 0;  // completed challenges needed to unlock the pack
};

/// One mission of a pack; its place in the jobs file is its mission id.
struct JOB {
    std::string name;
    int icon = 0;  // "missionIcon%i.png"
    std::string title;
    std::string detail;
    int reward = 0;
    std::string image;
    std::string photoName;
};

/// What a jobs file holds: its missions, and the number of "file" elements over all of them (the
/// mission count the level world keeps; it equals the number of jobs when each has one "file").
struct JOBS_FILE {
    bool parsed = false;
    std::vector<JOB> jobs;
    int fileCount = 0;
};

/// One line of a console script.
struct CONSOLE_INFO {
    std::string text;
    int delay = 30;       // updates to wait after the line
    bool action = false;  // the line's last attribute is named "action"
};

namespace campaign_files {
inline constexpr const char* kPacksFile = "missionsPacks/missionsPacks.xml";
inline constexpr const char* kJobsFileFormat = "jobs/pack%i/jobs.xml";  // pack id + 1
inline constexpr const char* kNetworkFileFormat = "networks/pack%i/mission%i/network.xml";
inline constexpr int kDefaultConsoleDelay = 30;

/// "jobs/pack%i/jobs.xml" for a 0-based pack.
std::string jobsFileName(int pack);
/// "networks/pack%i/mission%i/network.xml" for a 0-based pack and mission.
std::string networkFileName(int pack, int mission);
}  // namespace campaign_files

/// Root "MissionsPacks"; every child element is a pack with the attributes "name" and "challenges"
/// (0 when unreadable), read in document order. A pack without one of them keeps the previous pack's
/// value (before the first, an empty name and 0).
std::vector<MISSION_PACK> readMissionPacks(const std::string& xmlText);

/// Root "Jobs"; its "Job" children are the missions. Inside a Job, "file" gives name and icon,
/// "title", "detail" and "image" and "photoName" their "text", "reward" its "bitcoins"; a missing
/// attribute reads "" or 0, a missing element keeps the previous job's value.
JOBS_FILE readJobs(const std::string& xmlText);

/// Root "Console"; every child element is a line with "text" and "delay" (30 when absent).
std::vector<CONSOLE_INFO> readConsoleScript(const std::string& xmlText);

/// Root "Devices"; one name per "Device" child, from the "text" of its last "name" element. A device
/// without one keeps the previous device's name (before the first, empty).
std::vector<std::string> readDeviceNames(const std::string& xmlText);
