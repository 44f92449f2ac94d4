#pragma once
// The layout reader. Code names layouts by their UI-editor names ("HUD.csb"); the reader answers with our
// own XML file for the same name: "X.csb" is read from "X.layout" in the same relative place, through the
// FileUtils search paths (so "fxTeleport.csb" finds "interfaces/SD/fxTeleport.layout"). The format is
// described in docs/layouts.md.
//
// createNode builds a fresh node tree on each call and applies the layout's placement rules once against
// its own size; a screen that sizes the root to the visible area runs ui::Helper::doLayout(root) again.
// createTimeline gives a fresh, independent timeline on each call; run it on the node tree of the same
// file (node->runAction(timeline)) and play its animations.
//
// Failures never crash and never stop a screen from being built: a missing or malformed file gives an
// empty node (named after the file) and an empty timeline, and --verbose names the file and the fault.
// Nodes of unknown kinds and values that cannot be read are skipped in the same way.

#include <string>

#include "engine/layout/ActionTimeline.h"
#include "engine/scene/Node.h"

namespace engine {

class CSLoader {
public:
    /// Node tree of the layout; an empty node when the file is missing or malformed.
    static Node* createNode(const std::string& name);
    /// Timeline of the layout; an empty timeline (no animations) when missing or malformed.
    static ActionTimeline* createTimeline(const std::string& name);
    /// The same from layout text (for tools and tests); `label` names it in diagnostics.
    static Node* createNodeFromXml(const std::string& xml, const std::string& label = "(text)");
    static ActionTimeline* createTimelineFromXml(const std::string& xml, const std::string& label = "(text)");
    /// Our file for a layout name: "dir/X.csb" -> "dir/X.layout"; other names are kept.
    static std::string layoutFileName(const std::string& name);
    /// Parsed files are kept by full path; drop them (after files changed on disk).
    static void purgeCache();

    /// Nested layouts deeper than this are not loaded (a layout that includes itself stops here).
    static constexpr int kMaxIncludeDepth = 8;
    /// Elements nested deeper than this in one file are skipped.
    static constexpr int kMaxElementDepth = 64;
};

}  // namespace engine
