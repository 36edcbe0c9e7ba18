// Path files: the readable text form of a path resource, and the loader that registers
// every path file of the asset folder as a prefab "Paths/Path_<set>/Path<nnn>".
//
// Format (docs/path-format.md):
//     # comment
//     mahjong-drift path 1
//     closed yes
//     anchor 0 0 0
//     out 1 0 0          (optional: explicit control after the anchor above)
//     in -1 0 0          (optional: explicit control before the anchor above)
//     anchor 10 0 5
//
// Every problem is reported as "<file>:<line>: <what>"; reading carries on so that one pass
// shows all of them, and a file with any problem is not used.
#pragma once

#include "engine/BezierPath.h"

#include <string>
#include <vector>

namespace engine {

class World;

// Parses the text of one path file; fileName only labels the problems. True when the text
// had no problem (out is then the path).
bool ParsePathText(const std::string& text, const std::string& fileName, PathPoints& out,
                   std::vector<std::string>& problems);
// Reads and parses one file.
bool LoadPathFile(const std::string& file, PathPoints& out, std::vector<std::string>& problems);

// Scans folder/Path_0, Path_1 and Path_2 for Path<nnn>.path (three or more digits) and
// registers each good file as a prefab that builds an object named "Path<nnn>" carrying a
// BezierPath with the file's points. Returns how many were registered; problems go to w.log.
int RegisterPathResources(World& w, const std::string& folder);

}  // namespace engine
