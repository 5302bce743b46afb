// The program's own code and read-only data held by a node.
#pragma once

namespace casino {

// Lets go of this process's mappings of the program's read-only segments (code, constants,
// unwind tables): what the start-up touched stops counting as the node's memory, and what
// runs afterwards is mapped again from the system's page cache, a minor fault a page. The
// pages are clean and never written, so nothing is lost; the written segments are left alone.
// The menu's code (first in the code) and the read-only data are kept areas of their own, so
// that what the menu maps again stays within them.
void release_program_pages();

}  // namespace casino
