#pragma once
// The command line's share-code commands: print a design's code, or store the design a
// code holds. Both work on the private data folder and return the process exit status.

#include <string>

namespace petri {

/// Prints the share code of the stored or default design `id`; 0, or 2 with a message.
int ExportDesignCommand(const std::string& id);
/// Stores the design `code` holds as a new design and prints its id; 0, or 2 with a message.
int ImportDesignCommand(const std::string& code);

}  // namespace petri
